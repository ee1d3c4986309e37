// The autopilot at the shipped front-end menu: it taps its way into the first mission whose
// card has no completion mark, and calls the story done when every card has one.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/autopilot/menu_pilot.hpp"
#include "app/autopilot/player_controls.hpp"
#include "engine/input/input.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/pref_keys.hpp"
#include "support/game_fixture.hpp"

namespace rg::app {
namespace {

struct MenuPilotAtTheMenu : game::test::GameFixture {
    MenuPilotAtTheMenu() : GameFixture({.frame_seconds = 1.0 / 60.0}) {}

    /// Runs the pilot from the menu until a scene other than the menu is up, the story is
    /// done, or `seconds` have passed; returns the last step and counts the taps.
    MenuPilot::Step play(double seconds) {
        scenes().load(0);
        engine.set_input_feed([&](Input& input) {
            DeviceControls device(input, {640.0f, 360.0f});
            TapCounter counter{device, taps};
            last = pilot.drive(engine, counter, 1.0 / 60.0);
        });
        for (int frame = 0; frame < seconds * 60; ++frame) {
            step_frames(1);
            if (last == MenuPilot::Step::story_done) break;
            if (scenes().active_index() > 0) break;
        }
        return last;
    }

    struct TapCounter final : PlayerControls {
        PlayerControls& real;
        int& taps;
        TapCounter(PlayerControls& r, int& t) : real(r), taps(t) {}
        void hold(std::string_view button, bool held) override { real.hold(button, held); }
        void look(glm::vec2 units) override { real.look(units); }
        void point(glm::vec2 at, bool down) override {
            if (down) ++taps;
            real.point(at, down);
        }
    };

    MenuPilot pilot;
    MenuPilot::Step last = MenuPilot::Step::not_at_menu;
    int taps = 0;
};

TEST_F(MenuPilotAtTheMenu, TapsIntoTheFirstMissionWithoutItsCompletionMark) {
    struct Case {
        std::vector<int> completed;  ///< missions stored as complete before the menu comes up
        int expected_scene;          ///< build index the taps lead to; -1: the story is done
    };
    const Case cases[] = {
        {{}, 1},
        {{1}, 2},
        {{1, 2}, 3},
        {{2}, 1},
        {{1, 2, 3}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.completed));
        engine.prefs().delete_all();
        for (int level : c.completed) engine.prefs().set_int(game::pref_keys::CompletedLevel(level), 9000);
        taps = 0;
        last = MenuPilot::Step::not_at_menu;
        pilot = MenuPilot{};
        const MenuPilot::Step step = play(10.0);
        if (c.expected_scene < 0) {
            EXPECT_EQ(step, MenuPilot::Step::story_done);
            EXPECT_EQ(taps, 0) << "nothing left to play, nothing tapped";
            EXPECT_EQ(scenes().active_index(), 0);
            continue;
        }
        // Loading goes on behind the loading panel; give it the frames it needs.
        for (int frame = 0; frame < 600 && scenes().active_index() == 0; ++frame) step_frames(1);
        EXPECT_EQ(scenes().active_index(), c.expected_scene) << log_text();
        EXPECT_EQ(taps, 2) << "Play, then the mission card";
    }
}

TEST_F(MenuPilotAtTheMenu, LeavesTheControlsAloneOutsideTheMenu) {
    scenes().load(1);
    step_frames(2);
    struct Untouched final : PlayerControls {
        int uses = 0;
        void hold(std::string_view, bool) override { ++uses; }
        void look(glm::vec2) override { ++uses; }
        void point(glm::vec2, bool) override { ++uses; }
    } controls;
    for (int frame = 0; frame < 120; ++frame) EXPECT_EQ(pilot.drive(engine, controls, 1.0 / 60.0), MenuPilot::Step::not_at_menu);
    EXPECT_EQ(controls.uses, 0);
}

}  // namespace
}  // namespace rg::app
