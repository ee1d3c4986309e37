#pragma once
// The autopilot's hands: the player's own controls and nothing else. Everything the autopilot
// does to the game goes through this interface, so a test can put a double in its place and
// see that only buttons were pressed and the view turned.

#include <string_view>

#include <glm/vec2.hpp>

namespace rg {
class Input;
}

namespace rg::app {

class PlayerControls {
public:
    virtual ~PlayerControls() = default;
    /// Holds (`held` true) or lets go of a virtual button of the touch-control layer:
    /// "Fire1" (fire), "Fire2" (aim down the sights), "Fire3" (grenade), "Reload".
    virtual void hold(std::string_view button, bool held) = 0;
    /// Moves the look axes by `units` ("Mouse X", "Mouse Y") this frame.
    virtual void look(glm::vec2 units) = 0;
    /// Presses (`down` true) or lets go of the pointer at `at`, screen pixels from the
    /// bottom-left corner as the interface lays out its widgets: a tap on a menu button.
    virtual void point(glm::vec2 at, bool down) = 0;
};

/// The controls as a desktop player works them: the touch-control layer's default key map
/// (left mouse Fire1, right mouse Fire2, G Fire3, R Reload) and a locked pointer's motion for
/// the look axes, and the left button at a place for presses on the screen, applied to `Input`
/// as device events, so a recording of the run holds them.
class DeviceControls final : public PlayerControls {
public:
    /// `pointer` is where the (locked) pointer rests, pixels: presses land there.
    DeviceControls(rg::Input& input, glm::vec2 pointer) : input_(input), pointer_(pointer) {}
    void hold(std::string_view button, bool held) override;
    void look(glm::vec2 units) override;
    void point(glm::vec2 at, bool down) override;

private:
    rg::Input& input_;
    glm::vec2 pointer_;
};

}  // namespace rg::app
