#pragma once
/// ZoomState: the class-wide values of the animated weapon controller, `Gun_Controller::Shared`.
/// Declared here in view so that the look behaviours can read the zoom flag without including
/// game/weapons; only Gun_Controller writes it, so `engine.shared<Gun_Controller>()` and
/// `engine.shared<ZoomState>()` are one object. Kept across scene loads.

namespace game {

class Gun_Controller;

class ZoomState {
public:
    /// The active weapon is aiming (false at load). The look turns slower while it is set.
    bool zoomed() const { return zoomed_; }
    /// Strength of the next grenade throw, 0 to 1 (1 at load); the grenade thrower reads it.
    float buttonMultipler() const { return buttonMultipler_; }

private:
    friend class Gun_Controller;
    /// Test seam: the look's tests set the flag without a weapon (tests/game/view).
    friend struct ZoomStateTestAccess;
    bool zoomed_ = false;
    float buttonMultipler_ = 1.0f;
};

}  // namespace game
