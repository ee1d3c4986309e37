/*
 * Connects a component's callback to waypoint events, provided the scene has a game manager.
 */
#include "game/waves/waypoint_subscription.hpp"

#include <utility>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/level_event_types.hpp"
#include "game/core/level_events.hpp"
#include "game/core/tags.hpp"

namespace game {

bool subscribe_to_waypoint_change(rg::Component& subscriber, std::function<void(int)> on_waypoint) {
    rg::Engine& engine = subscriber.engine();
    rg::GameObject* hub = engine.world().find_with_tag(tags::GameManager);
    if (!hub || !hub->get<GameManager>()) return false;
    // The callback is moved into the lambda so that it outlives this call, and subscriber is
    // passed along to bound the subscription's life. The handler gets just the index, not the
    // event.
    engine.shared<LevelEvents>().subscribe<WaypointReached>(
        subscriber, [handler = std::move(on_waypoint)](const WaypointReached& reached) { handler(reached.index); });
    return true;
}

}  // namespace game
