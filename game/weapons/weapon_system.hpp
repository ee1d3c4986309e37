#pragma once
// WeaponSystem: the contract every weapon of the key-driven family keeps (rifle, rocket
// launcher, thrower, flame thrower). The level manager shows the active weapon's rounds through
// the part it knows, AmmoSource (GetRoundsInClip, GetTotalRounds, declared in core); the
// inventory and the player controller drive the trigger. An abstract behaviour with no fields.

#include "game/core/ammo_source.hpp"

namespace game {

class WeaponSystem : public AmmoSource {
public:
    // GetRoundsInClip and GetTotalRounds: see AmmoSource.
    virtual void PullTrigger() = 0;
    virtual void Reload() = 0;
    virtual void ReleaseTrigger() = 0;
    virtual bool IsGun() { return false; }
};

}  // namespace game
