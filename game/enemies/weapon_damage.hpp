#pragma once
// WeaponDamage: the damage data carried by every projectile (bullet, shotgun pellet) and every
// flame. Zombies read it when they are hit. When created it is scaled for the wave in play
// (early waves hit harder); shotgun pellets that fly past their effective range weaken every
// frame down to a floor of 1.

#include <array>
#include <utility>

#include <glm/vec3.hpp>

#include "engine/object/behaviour.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class WeaponDamage : public rg::Behaviour {
public:
    enum class goreEnum { High = 0, Medium = 1, Low = 2 };
    enum class weaponTypeEnum { Bullet = 0, ShotgunShell = 1, Flamethrower = 2 };

    /// Waves before this index scale damage by kEarlyWaveFactor, later ones by kLateWaveFactor.
    static constexpr int kEarlyWaveCount = 3;
    static constexpr float kEarlyWaveFactor = 1.15f;
    static constexpr float kLateWaveFactor = 1.05f;
    /// Damage points a pellet beyond its range loses per second of game time.
    static constexpr float kFallOffPerSecond = 350.0f;
    /// Lowest damage a weakened pellet keeps.
    static constexpr float kDamageFloor = 1.0f;

    // --- set in the level editor ---
    /// Gore level of the impact; becomes Low for shotgun pellets beyond range.
    goreEnum impactGoreLevel = goreEnum::High;
    weaponTypeEnum weaponType = weaponTypeEnum::Bullet;
    /// Distance from the muzzle beyond which shotgun pellets weaken, metres.
    float effectiveRange = 0.0f;
    /// Health taken by a headshot.
    float headDamage = 0.0f;
    /// Health taken by a body hit (and per flame contact).
    float bodyDamage = 0.0f;
    /// Half-width of the uniform random addition to body damage.
    float damageRandomFactor = 0.0f;

    // --- state ---
    /// Where the projectile left the weapon (world, metres).
    glm::vec3 exitPoint{0.0f};

    /// Arrives as the by-name message "SetExitPoint" from the firing weapon.
    void SetExitPoint(glm::vec3 point) { exitPoint = point; }

    /// Scales the damage once by the wave director's class-wide waveIndex.
    void awake() override;
    /// The shotgun fall-off.
    void update() override;

    static void describe(rg::TypeBuilder<WeaponDamage>& t);
};

inline auto enum_entries(WeaponDamage::goreEnum) {
    using E = WeaponDamage::goreEnum;
    return std::array<std::pair<const char*, E>, 3>{{{"High", E::High}, {"Medium", E::Medium}, {"Low", E::Low}}};
}

inline auto enum_entries(WeaponDamage::weaponTypeEnum) {
    using E = WeaponDamage::weaponTypeEnum;
    return std::array<std::pair<const char*, E>, 3>{
        {{"Bullet", E::Bullet}, {"ShotgunShell", E::ShotgunShell}, {"Flamethrower", E::Flamethrower}}};
}

}  // namespace game
