#pragma once
/// WeaponSelection: the weapon carousel of the player rig. Its children are the animated
/// weapons (one Gun_Controller each, named and ordered by the wave definitions' gun index:
/// Pistol, SubMachineGun, AssultRifle, GPMAchineGun, BullpupRifle, ShotGun, LightMachineGun,
/// SniperRifle, BoltActionSniperRifle); exactly the selected one is active. The last
/// `lockedIndex` children are withheld; the rest are "available".
///
/// The level flow reaches it through WeaponCarousel (core): the level manager finds it on or
/// beneath "Player" at the level start for the switch buttons and the awards, the wave director
/// forwards its reload request. Every selection stores "lastGunIndex" and rebuilds the level
/// manager's bullet pools from the selected weapon's `bulletPrefab`, so switching is not free
/// and happens only on request. Main thread only.

#include <string>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/ui/ui_assets.hpp"
#include "game/core/weapon_carousel.hpp"

namespace rg {
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class Gun_Controller;

class WeaponSelection : public rg::Behaviour, public WeaponCarousel {
public:
    /// What a deselected weapon's pass leaves on the unlock banner.
    static constexpr std::string_view nextGunName = "Next Gun";

    /// Child index of the shown weapon; -1 (or any index outside the children) shows none.
    int selectedWeapon = -1;
    /// Weapons withheld at the end of the child order; 0 from the level start on.
    int lockedIndex = 8;
    /// Children counted at the level start.
    int gunCount = 0;
    rg::SpriteRef gunSprite;              ///< icon of the shown weapon
    std::string gunName;                  ///< the unlock banner's name
    rg::Ref<rg::Text> weaponAmmoText;     ///< label of the object tagged "Weapon Ammo"
    rg::Ref<rg::Image> weaponIconHolder;  ///< image of the object tagged "weaponicon"
    rg::Ref<Gun_Controller> gun;          ///< a weapon of the carousel; only forwards ReloadGun

    /// The level start: counts the weapons, finds the HUD pieces (a missing one ends the start
    /// with one warning, leaving the first switch to select), makes every weapon available,
    /// restores "lastGunIndex" when stored, and selects.
    void start() override;

    // --- WeaponCarousel ---
    /// One forward or back among the available weapons, wrapping; needs at least one
    /// available (otherwise one warning and nothing changes).
    void NextGun() override;
    void PreviousGun() override;
    /// Drops `lockedIndex` by one while that leaves it above 0 (never reaches 0 this way).
    void UnlockNextGun() override;
    /// Makes weapons 0 to `index` available and withholds the rest.
    void UnlockGunsUntilGun(int index) override;
    /// Selects the last available weapon.
    void SelectBestGun() override;
    /// The `gunIcon` of the child after the selected one, locked or not; empty past the end.
    rg::SpriteRef GetNextGunSprite() override;
    rg::SpriteRef CurrentGunSprite() override { return gunSprite; }
    std::string GunName() override { return gunName; }
    /// Forwards to `gun` (whose ReloadGun does nothing).
    void ReloadGun() override;

    void SelectGun(int g);
    /// `lockedIndex` = g when there are at least g weapons.
    void UnlockToGun(int g);
    rg::SpriteRef GetGunSprite() const { return gunSprite; }
    /// (x mod m + m) mod m, with mod keeping the sign of x: a result in 0 to m - 1 [m >= 1].
    static int mod(int x, int m) { return (x % m + m) % m; }
    /// Stores the selection, shows its weapon and hides the others (see the header comment).
    void SelectWeapon();

    static void describe(rg::TypeBuilder<WeaponSelection>& t);

private:
    /// Moves the selection by `step` among the available weapons and selects.
    void Cycle(int step);
};

}  // namespace game
