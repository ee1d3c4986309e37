#include "game/waves/waypoint_subscription.hpp"

#include <utility>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "game/core/game_manager.hpp"

namespace game {

bool subscribe_to_waypoint_change(rg::Engine& engine, std::function<void(int)> on_waypoint) {
    rg::GameObject* hub = engine.world().find_with_tag("GameManager");
    GameManager* gm = hub ? hub->get<GameManager>() : nullptr;
    if (!gm) return false;
    gm->SubscribeToWayPointChange([handler = std::move(on_waypoint)](rg::GameObject*, int index) { handler(index); });
    return true;
}

}  // namespace game
