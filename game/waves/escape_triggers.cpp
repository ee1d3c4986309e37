/*
 * Both behaviours look up the object tagged VIP once, in start. One passes its transform to a
 * zombie as a custom attack waypoint; the other calls StartEscape on its PresidentController, and
 * does nothing if either is absent.
 */
#include "game/waves/escape_triggers.hpp"

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "game/waves/president_controller.hpp"

namespace game {

void TrackPresident::start() {
    if (!zAI) return;
    zAI->attackWaypoint = ZombieAIv2::enumAttackWaypoints::custom;
    rg::GameObject* president = engine().world().find_with_tag(tags::VIP);
    // The mode is already custom here, so without a President the zombie keeps it with a null
    // waypoint.
    zAI->customWaypoint = president ? &president->transform() : nullptr;
}

void TrackPresident::describe(rg::TypeBuilder<TrackPresident>& t) { t.field("zAI", &TrackPresident::zAI); }

void StartEscape::start() {
    rg::GameObject* president = engine().world().find_with_tag(tags::VIP);
    if (!president) return;
    if (auto* controller = president->get<PresidentController>()) controller->StartEscape();
}

}  // namespace game
