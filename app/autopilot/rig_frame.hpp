#pragma once
// The body the player rides: the look turns the view against it, and it may turn under him
// (the helicopter wheeling between halts). A player's sense of "ahead" and of how far a mouse
// move turned the view is measured against it, not against the world.

namespace rg {
class Engine;
}

namespace rg::app {

/// Yaw (degrees, as in View: about world up from +z towards +x) of the object carrying the
/// look behaviour (MouseLookParentHelicopter in the helicopter, else MouseLookParent on foot),
/// which the look itself never turns; 0 when the scene has no active look.
float rig_yaw(rg::Engine& engine);

}  // namespace rg::app
