#include "game/enemies/register_enemies_types.hpp"

#include "engine/reflect/type_registry.hpp"
#include "game/enemies/zombie_ai.hpp"
#include "game/enemies/zombie_ai_v2.hpp"

namespace game {

void register_enemies_types(rg::TypeRegistry& types) {
    types.add<ZombieAIv2>("ZombieAIv2");
    types.add<ZombieAI>("ZombieAI");
}

}  // namespace game
