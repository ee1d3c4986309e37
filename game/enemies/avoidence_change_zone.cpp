/*
 * Changes the navigation agent found three parents above an entering spine collider; the previous
 * radius is not remembered.
 */
#include "game/enemies/avoidence_change_zone.hpp"

#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/object_names.hpp"

namespace game {

void AvoidenceChangeZone::on_trigger_enter(rg::Collider& other) {
    const rg::GameObject& spine = other.game_object();
    if (spine.name() != object_names::Bip001Spine) return;
    const rg::GameObject* root = spine.parent();
    // The line above has climbed one level, so this climbs two more; a shorter hierarchy ends in
    // null.
    for (int level = 1; root && level < 3; ++level) root = root->parent();
    if (!root) return;
    if (rg::NavMeshAgent* agent = root->get<rg::NavMeshAgent>()) agent->radius = kNarrowRadius;
}

void AvoidenceChangeZone::describe(rg::TypeBuilder<AvoidenceChangeZone>&) {}

}  // namespace game
