/*
 * Turns button names, look units and taps into mouse and key events, applied to the Input at once.
 * No held state is kept here, so the caller has to match each press with a release.
 */
#include "app/autopilot/player_controls.hpp"

#include "engine/input/input.hpp"

namespace rg::app {

// A name other than these four does nothing.
void DeviceControls::hold(std::string_view button, bool held) {
    if (button == "Fire1") {
        input_.apply(rg::MouseButtonEvent{rg::MouseButton::left, held, pointer_});
    } else if (button == "Fire2") {
        input_.apply(rg::MouseButtonEvent{rg::MouseButton::right, held, pointer_});
    } else if (button == "Fire3") {
        input_.apply(rg::KeyEvent{rg::Key::g, held});
    } else if (button == "Reload") {
        input_.apply(rg::KeyEvent{rg::Key::r, held});
    }
}

void DeviceControls::look(glm::vec2 units) {
    if (units == glm::vec2(0.0f)) return;
    // A locked pointer moves without going anywhere; its motion is what turns the view.
    input_.apply(rg::MouseMotionEvent{pointer_, units * rg::Input::pixels_per_mouse_axis_unit});
}

// Uses the given place and leaves the resting `pointer_` as it was.
void DeviceControls::point(glm::vec2 at, bool down) {
    input_.apply(rg::MouseButtonEvent{rg::MouseButton::left, down, at});
}

}  // namespace rg::app
