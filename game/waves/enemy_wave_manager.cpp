#include "game/waves/enemy_wave_manager.hpp"

#include "engine/core/engine.hpp"

namespace game {

EnemyWaveManager* EnemyWaveManager::GetStaticGameWaveManager(rg::Engine& engine) {
    return engine.shared<EnemyWaveManager>().instance.get();
}

void EnemyWaveManager::StopAtWaypoint(int) {}
void EnemyWaveManager::PauseMovement() {}
void EnemyWaveManager::ResumeMovement() {}
void EnemyWaveManager::WaveOver() {}
void EnemyWaveManager::KilledEnemey() {}
void EnemyWaveManager::GenerateNextWave() {}

}  // namespace game
