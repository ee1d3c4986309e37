#pragma once
// EnemyWaveManager: the wave director, on the same object as GameManager. Cross-folder API;
// the owner of game/waves completes the class.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace game {

class EnemyWaveManager : public rg::Behaviour {
public:
    struct Shared {
        rg::Ref<EnemyWaveManager> instance;
        /// 1-based number of the mission wave most recently started.
        int waveIndex = 0;
    };
    static EnemyWaveManager* GetStaticGameWaveManager(rg::Engine& engine);

    int startWave = 1;

    void StopAtWaypoint(int waypoint);
    void PauseMovement();
    void ResumeMovement();
    void WaveOver();
    /// Survival: an enemy died while no "ActiveWave" object exists.
    void KilledEnemey();
    void GenerateNextWave();
    void AtWaypoint() {}
};

}  // namespace game
