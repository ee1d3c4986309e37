// A scripted walk through the shipped front end and the first mission, played by mouse and by
// touch from the same files a windowed run takes (--input): at each step the right screen is up.

#include <filesystem>
#include <string>

#include "engine/input/input.hpp"
#include "engine/input/input_script.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/time/time.hpp"
#include "game/core/pref_keys.hpp"
#include "support/game_fixture.hpp"

namespace game::test {
namespace {

class ShippedWalk : public GameFixture, public ::testing::WithParamInterface<const char*> {
protected:
    ShippedWalk() : GameFixture({.frame_seconds = 1.0 / 60.0}) {
        // A returning player's walk (the first start's help has its own test).
        engine.prefs().set_int(pref_keys::ShownHelp, pref_keys::ShownHelpValue);
        const std::filesystem::path file = std::filesystem::path(RG_UI_SCRIPTS_DIR) / GetParam();
        auto loaded = rg::InputScript::load(file);
        if (!loaded.script) throw rg::test::HarnessError(loaded.error);
        script_ = std::move(*loaded.script);
        engine.set_input_feed([this](rg::Input& input) { script_.feed(input, engine.time().unscaled_time()); });
    }
    bool shown(const std::string& path) {
        rg::GameObject* o = find_including_inactive(path);
        return o && o->active_in_hierarchy();
    }
    // Runs until frame `n` of the whole run (the first frame is 1).
    void until_frame(int n) { step_frames(n - static_cast<int>(engine.time().frame_count())); }

    rg::InputScript script_;
};

TEST_P(ShippedWalk, MenuMissionPauseSettingsResumeMenu) {
    load_scene(0);
    until_frame(50);
    EXPECT_TRUE(shown("Menu Canvas/Story")) << "the mission cards after Play";
    until_frame(150);
    ASSERT_EQ(scenes().active_index(), 1) << log_text();
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
    until_frame(190);
    EXPECT_TRUE(shown("#GUI/Pause"));
    EXPECT_EQ(engine.time().time_scale(), 0.0f);
    until_frame(220);
    EXPECT_TRUE(shown("#GUI/Pause/Settings Panel"));
    until_frame(260);
    EXPECT_NEAR(engine.prefs().get_float(pref_keys::Sensitivity), 72.1f, 0.1f) << "the slider's new value is stored";
    until_frame(320);
    EXPECT_FALSE(shown("#GUI/Pause"));
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
    until_frame(450);
    EXPECT_EQ(scenes().active_index(), 0);
    EXPECT_TRUE(shown("Menu Canvas/Root"));
    EXPECT_EQ(engine.time().time_scale(), 1.0f) << "the menu runs again after the paused level";
    until_frame(490);
    EXPECT_TRUE(engine.input().quit_requested());
}

INSTANTIATE_TEST_SUITE_P(Inputs, ShippedWalk, ::testing::Values("menu_walk_mouse.json", "menu_walk_touch.json"),
                         [](const auto& info) { return std::string(info.param).substr(10, 5); });

}  // namespace
}  // namespace game::test
