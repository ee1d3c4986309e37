#pragma once
// EnemyWave: the root of a hand-made wave template. Cross-folder API; the owner of game/waves
// completes the class.

#include "engine/object/behaviour.hpp"

namespace game {

class EnemyWave : public rg::Behaviour {
public:
    enum class enumGunIndex {
        None = -1,
        Pistol = 0,
        SubMachineGun = 1,
        AssultRifle = 2,
        GPMAchineGun = 3,
        BullpupRifle = 4,
        ShotGun = 5,
        LightMachineGun = 6,
        SniperRifle = 7,
        BoltActionSniperRifle = 8
    };

    int stopAtWaypoint = 4;
    int startWaypoint = 0;
    int levelNumber = 0;
    int waveNumber = 0;
    bool checkPoint = false;
    bool unlockNextGun = false;
    float nextGunProgress = 0.33f;
    enumGunIndex gunIndex = enumGunIndex::None;
    enumGunIndex maxGunState = enumGunIndex::None;

    /// An enemy died: counts against this wave; the last one ends it.
    void KilledEnemey();
};

}  // namespace game
