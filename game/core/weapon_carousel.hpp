#pragma once
// WeaponCarousel: what the level flow asks of the animated-weapon carousel beneath the object
// tagged "Player" (switching, awards, the next-weapon icon, the reload at a wave start). The
// carousel behaviour (WeaponSelection, game/weapons) implements it beside rg::Behaviour; the
// level manager keeps it as a ContractRef<WeaponCarousel> found at the level start, the wave
// director looks it up with get_in_children<WeaponCarousel>(), and both skip their step when
// there is none. Called on the main thread, from the level flow's own steps only.

#include <string>

#include "engine/ui/ui_assets.hpp"

namespace game {

class WeaponCarousel {
public:
    virtual ~WeaponCarousel() = default;
    virtual void NextGun() = 0;
    virtual void PreviousGun() = 0;
    virtual void UnlockNextGun() = 0;
    virtual void UnlockGunsUntilGun(int index) = 0;
    virtual void SelectBestGun() = 0;
    /// Icon of the weapon after the selected one; an empty sprite when there is none.
    virtual rg::SpriteRef GetNextGunSprite() = 0;
    /// Icon of the selected weapon.
    virtual rg::SpriteRef CurrentGunSprite() = 0;
    /// The name shown on the unlock banner.
    virtual std::string GunName() = 0;
    virtual void ReloadGun() = 0;
};

}  // namespace game
