#pragma once
// The autopilot's way past the help overlay: a first start (no "ShownHelp" stored) opens the
// three help pages over a paused level, and a player reads them and presses Next, Next, Play.
// So does the autopilot, through the screen like a player: each press goes down on the shown
// page's button in one frame and lifts in the next, where the interface takes it as a click.

#include <glm/vec2.hpp>

namespace rg {
class Engine;
}

namespace rg::app {

class PlayerControls;

class HelpCloser {
public:
    /// True while it has the help in hand: a help page shows, or a press is still to be lifted.
    /// The autopilot then lets go of the game's controls and leaves them alone.
    bool busy(rg::Engine& engine) const;
    /// One frame while `busy`: presses on the shown page's button, or lifts the last press.
    void step(rg::Engine& engine, PlayerControls& controls);

private:
    bool pressing_ = false;
    glm::vec2 at_{0.0f};
};

}  // namespace rg::app
