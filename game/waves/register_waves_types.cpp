#include "game/waves/register_waves_types.hpp"

#include "engine/reflect/type_registry.hpp"
#include "game/waves/enemy_wave.hpp"
#include "game/waves/enemy_wave_manager.hpp"

namespace game {

void register_waves_types(rg::TypeRegistry& types) {
    types.add<EnemyWaveManager>("EnemyWaveManager");
    types.add<EnemyWave>("EnemyWave");
}

}  // namespace game
