#pragma once
/// AmmoSource: what the level manager reads of the active weapon for its ammunition read-out.
/// The weapon contract WeaponSystem (game/weapons) extends it, so a weapon is handed to
/// GameManager::SetWeapon as it is, and core never includes the weapons folder.

#include "engine/object/behaviour.hpp"

namespace game {

class AmmoSource : public rg::Behaviour {
public:
    /// Rounds left in the clip, 0 or more. Read once a frame by the level manager's update.
    virtual int GetRoundsInClip() = 0;
    /// Rounds left outside the clip (the reserve), 0 or more: the read-out shows
    /// "clip/reserve". Read with GetRoundsInClip.
    virtual int GetTotalRounds() = 0;
};

}  // namespace game
