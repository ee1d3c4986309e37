#pragma once
/// WaveProgress: the wave director's class-wide values, `engine.shared<EnemyWaveManager>()`.
/// It is declared here, in core, so that every folder can read the wave index without
/// including game/waves (the level manager, weapon damage and the countdown all do); only
/// EnemyWaveManager writes it. `EnemyWaveManager::Shared` is this type, so
/// `engine.shared<EnemyWaveManager>()` and `engine.shared<WaveProgress>()` are one object.

#include "engine/object/ref.hpp"

namespace game {

class EnemyWaveManager;

class WaveProgress {
public:
    /// 1-based number of the mission wave most recently started (one past the last wave once
    /// the mission is complete); 0 before the first wave of the program run. Kept across scene
    /// loads. Survival never changes it.
    int waveIndex() const { return waveIndex_; }
    /// The single wave director (set when it is created), or empty. Use
    /// EnemyWaveManager::GetStaticGameWaveManager, which needs the director's header.
    const rg::Ref<EnemyWaveManager>& instance() const { return instance_; }

private:
    friend class EnemyWaveManager;
    rg::Ref<EnemyWaveManager> instance_;
    int waveIndex_ = 0;
};

}  // namespace game
