#pragma once
// EnemyWave: the root of a hand-made wave template. The wave director clones the template under
// "ActiveWave"; on the clone's first frame the wave stores its checkpoint, tells the director
// where the ride halts and counts its enemies (navigation agents on active objects). Every
// enemy death reported to it counts down; the last one ends the wave. Deaths reach it as
// EnemyKilled level events, to which it subscribes when created: it counts those made while it
// is the first EnemyWave on or beneath the object tagged "ActiveWave".

#include <array>
#include <string_view>
#include <utility>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}

namespace game {

class EnemyWaveManager;

class EnemyWave : public rg::Behaviour {
public:
    /// Carousel order of the nine firearms.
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

    // Set in the level editor.
    /// Waypoint index where the player's ride halts for this wave.
    int stopAtWaypoint = 4;
    /// Waypoint index where the ride starts when the mission is (re)entered at this wave.
    int startWaypoint = 0;
    /// Mission level number (1 to 3), suffix of the "checkpoint" key.
    int levelNumber = 0;
    /// 1-based position in the director's list; stored as the checkpoint value.
    int waveNumber = 0;
    bool checkPoint = false;
    /// When true the wave shows no next-weapon progress.
    bool unlockNextGun = false;
    /// Next-weapon progress of this wave, a fraction of the bar.
    float nextGunProgress = 0.33f;
    enumGunIndex gunIndex = enumGunIndex::None;
    enumGunIndex maxGunState = enumGunIndex::None;

    // Set by the code.
    int enemeySpawnCount = 0;
    rg::Ref<EnemyWaveManager> ewm;

    /// An enemy died: counts against this wave; the last one ends it (WaveOver).
    void KilledEnemey();

    void awake() override;
    void start() override;

    static void describe(rg::TypeBuilder<EnemyWave>& t);
};

constexpr std::array<std::pair<std::string_view, EnemyWave::enumGunIndex>, 10> enum_entries(EnemyWave::enumGunIndex) {
    using G = EnemyWave::enumGunIndex;
    return {{{"None", G::None},
             {"Pistol", G::Pistol},
             {"SubMachineGun", G::SubMachineGun},
             {"AssultRifle", G::AssultRifle},
             {"GPMAchineGun", G::GPMAchineGun},
             {"BullpupRifle", G::BullpupRifle},
             {"ShotGun", G::ShotGun},
             {"LightMachineGun", G::LightMachineGun},
             {"SniperRifle", G::SniperRifle},
             {"BoltActionSniperRifle", G::BoltActionSniperRifle}}};
}

}  // namespace game
