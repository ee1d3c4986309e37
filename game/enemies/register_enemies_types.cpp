#include "game/enemies/register_enemies_types.hpp"

#include "engine/reflect/type_registry.hpp"
#include "game/enemies/barrier.hpp"
#include "game/enemies/weapon_damage.hpp"
#include "game/enemies/zombie_ai.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "game/enemies/zombie_jumper.hpp"

namespace game {

void register_enemies_types(rg::TypeRegistry& types) {
    types.add<ZombieAIv2>("ZombieAIv2");
    types.add<ZombieAI>("ZombieAI");
    types.add<ZombieJumper>("ZombieJumper");
    types.add<WeaponDamage>("WeaponDamage");
    types.add<Barrier>("Barrier");
}

}  // namespace game
