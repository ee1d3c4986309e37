#pragma once
// WeaponSystem: the contract every weapon of the key-driven family keeps (rifle, rocket
// launcher, thrower, flame thrower). The level manager shows the active weapon's rounds; the
// inventory and the player controller drive the trigger. An abstract behaviour with no fields.

#include "engine/object/behaviour.hpp"

namespace game {

class WeaponSystem : public rg::Behaviour {
public:
    virtual int GetRoundsInClip() = 0;
    virtual int GetTotalRounds() = 0;
    virtual void PullTrigger() = 0;
    virtual void Reload() = 0;
    virtual void ReleaseTrigger() = 0;
    virtual bool IsGun() { return false; }
};

}  // namespace game
