#pragma once
/// WeaponAwards: the level manager's part that awards weapons through the carousel and shows
/// the weapon-unlocked notice. Owned by GameManager, whose AwardNextGun and
/// AwardNextGunAndPrevious come here. Each award that reaches a carousel publishes
/// WeaponAwarded; without a carousel nothing happens.

namespace game {

class GameManager;

class WeaponAwards {
public:
    explicit WeaponAwards(GameManager& manager) : manager_(manager) {}
    WeaponAwards(const WeaponAwards&) = delete;
    WeaponAwards& operator=(const WeaponAwards&) = delete;

    /// See GameManager::AwardNextGun.
    void AwardNext();
    /// See GameManager::AwardNextGunAndPrevious.
    void AwardUntil(int gunIndex, bool showUI);

private:
    GameManager& manager_;
};

}  // namespace game
