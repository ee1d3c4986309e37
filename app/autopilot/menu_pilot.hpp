#pragma once
// The autopilot at the front-end menu: it plays the story in order, as a player would, with
// the pointer. From the root panel it taps Play; on the mission cards it taps the first
// mission whose card shows no completion mark. When every card shows its mark, the story is
// done. It taps one button at a time, pressing on one frame and letting go on the next, and
// gives the menu a moment between taps so each panel is up before it is read.

#include <array>
#include <string>

#include <glm/vec2.hpp>

namespace rg {
class Engine;
}
namespace game {
class MainMenu;
}

namespace rg::app {

class PlayerControls;

class MenuPilot {
public:
    enum class Step {
        not_at_menu,  ///< no front-end menu in the scene: the level's own autopilot plays
        working,      ///< at the menu, on its way into the next mission
        story_done,   ///< at the menu, every mission card shows its completion mark
    };

    /// One frame; `dt` in seconds. Works the controls only at the menu.
    Step drive(rg::Engine& engine, PlayerControls& controls, double dt);

    /// The stars each mission card shows (missions 1 to 3), as the menu's star images stand.
    static std::array<int, 3> stars_shown(const game::MainMenu& menu);
    /// Whether each mission card shows its completion mark.
    static std::array<bool, 3> completed_shown(const game::MainMenu& menu);

    /// Seconds the menu is left to settle before the first tap, and between taps.
    static constexpr double settle_seconds = 0.5;

private:
    double waited_ = 0.0;
    bool pressed_ = false;
    glm::vec2 pressed_at_{0.0f};
};

/// "Campaign summary: 3 missions completed, story done; the menu shows stars 3, 2, 3" (or
/// "the menu is not up" when the run ended elsewhere). `completed` counts the missions this
/// run completed.
std::string campaign_line(rg::Engine& engine, int completed, bool story_done);

}  // namespace rg::app
