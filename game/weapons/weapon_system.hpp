#pragma once
// WeaponSystem: the contract every weapon of the key-driven family keeps (rifle, rocket
// launcher, thrower, flame thrower). The level manager shows the active weapon's rounds through
// the part it knows, AmmoSource (GetRoundsInClip, GetTotalRounds, declared in core); the
// inventory and the player controller drive the trigger. An abstract behaviour with no fields.

#include "game/core/ammo_source.hpp"

namespace game {

class WeaponSystem : public AmmoSource {
public:
    // GetRoundsInClip and GetTotalRounds come from AmmoSource. This family reports through
    // GetTotalRounds the rounds outside the clip as counted at the last refill (the read-out
    // shows "clip/outside").

    /// Arms the trigger for the weapon's next tick (the rifle's next physics step, the others'
    /// next frame). Called by the PlayerController every frame the fire key is held, and once
    /// per Left Shift press on the grenade weapon; a tick consumes and disarms it.
    virtual void PullTrigger() = 0;
    /// Asks for a reload. Only the rifle answers (a timed reload over its reload sound); the
    /// others refill by themselves when a clip runs empty. Called on R and by ReloadGun.
    virtual void Reload() = 0;
    /// Called once in the first frame the fire key is up again after being held. Only the
    /// flame thrower answers (the flame goes out at once).
    virtual void ReleaseTrigger() = 0;
    /// True for the rifle: the weapon the scope key (Space) may act on.
    virtual bool IsGun() { return false; }
};

}  // namespace game
