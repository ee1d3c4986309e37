/*
 * Collects the zombies once, then on the trigger gives the chosen ones a new target and a smaller
 * radius. Zombies added below this object later are not in the list.
 */
#include "game/enemies/swarm_to_attack.hpp"

#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/enemies/zombie_ai.hpp"

namespace game {

void SwarmToAttack::start() {
    zombies.clear();
    for (ZombieAI* zombie : game_object().get_all_in_children<ZombieAI>()) zombies.emplace_back(zombie);
}

void SwarmToAttack::TriggerSwarm() {
    for (const rg::Ref<ZombieAI>& ref : zombies) {
        ZombieAI* zombie = ref.get();
        // The null test must come before the name is read. The search is case-sensitive and
        // matches anywhere: "zombie_switch2" qualifies, "Switch" does not.
        if (!zombie || zombie->game_object().name().find("switch") == std::string::npos) continue;
        zombie->attackWaypoint = ZombieAI::enumAttackWaypoints::custom;
        zombie->updateWaypointPositionContinusly = true;
        zombie->customWaypoint = targetToSwarm;
        // A zombie without an agent still gets the new target.
        if (auto* agent = zombie->game_object().get<rg::NavMeshAgent>()) agent->radius = kSwarmRadius;
    }
}

void SwarmToAttack::describe(rg::TypeBuilder<SwarmToAttack>& t) {
    t.field("targetToSwarm", &SwarmToAttack::targetToSwarm);
    t.method("TriggerSwarm", &SwarmToAttack::TriggerSwarm);
}

}  // namespace game
