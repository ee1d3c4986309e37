#include "game/waves/enemy_wave.hpp"

namespace game {

void EnemyWave::KilledEnemey() {}

}  // namespace game
