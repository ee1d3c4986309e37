/*
 * Adds each behaviour type to the registry under a name given as a string, separate from its C++
 * name; renaming a class leaves the registered name as it was.
 */
#include "game/enemies/register_enemies_types.hpp"

#include "engine/reflect/type_registry.hpp"
#include "game/enemies/agent_link_mover.hpp"
#include "game/enemies/avoidence_change_zone.hpp"
#include "game/enemies/barrier.hpp"
#include "game/enemies/blood_spatter.hpp"
#include "game/enemies/critical_object_explosion.hpp"
#include "game/enemies/destructible_object.hpp"
#include "game/enemies/explode_warhead.hpp"
#include "game/enemies/swarm_to_attack.hpp"
#include "game/enemies/weapon_damage.hpp"
#include "game/enemies/zombie_ai.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "game/enemies/zombie_base.hpp"
#include "game/enemies/zombie_jumper.hpp"

namespace game {

void register_enemies_types(rg::TypeRegistry& types) {
    // The zombies' shared part first: both kinds inherit its description.
    types.add<ZombieBase>("ZombieBase");
    types.add<ZombieAIv2>("ZombieAIv2");
    // This type's describe begins by inheriting ZombieBase, so moving the entry above the base
    // would refer to a description not yet added.
    types.add<ZombieAI>("ZombieAI");
    types.add<ZombieJumper>("ZombieJumper");
    // WeaponDamage inherits no other description, so its place in the list does not depend on the
    // zombies.
    types.add<WeaponDamage>("WeaponDamage");
    types.add<Barrier>("Barrier");
    types.add<AgentLinkMover>("AgentLinkMover");
    types.add<CriticalObjectExplosion>("CriticalObjectExplosion");
    types.add<DestructibleObject>("DestructibleObject");
    types.add<ExplodeWarhead>("ExplodeWarhead");
    types.add<AvoidenceChangeZone>("AvoidenceChangeZone");
    types.add<BloodSpatter>("BloodSpatter");
    types.add<SwarmToAttack>("SwarmToAttack");
}

}  // namespace game
