// The shipped front-end menu: it loads as scene 0 with the game installed, opens on its root
// panel, and its buttons lead to the mission cards, the showcase, the options and a mission.

#include <cmath>
#include <string>

#include "engine/object/transform.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/render_data/mesh_renderer.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/ui/text.hpp"
#include "game/core/pref_keys.hpp"
#include "game/ui/main_menu.hpp"
#include "support/game_fixture.hpp"

namespace game::test {
namespace {

/// A shipped scene driven by its buttons, at 50 frames a second.
class ShippedScene : public GameFixture {
protected:
    // Every test here starts from this fixture, and the frame length fixes how many frames a step
    // runs: step(0.5) is 25 frames.
    ShippedScene() : GameFixture({.frame_seconds = 0.02}) {}
    // Looks the object up even when it is switched off, then asks for activity through the whole
    // parent chain, so a widget inside a hidden panel counts as not shown. A path that names
    // nothing also gives false.
    bool shown(const std::string& path) {
        rg::GameObject* o = find_including_inactive(path);
        return o && o->active_in_hierarchy();
    }
    // The frame after the click lets the panel change or scene load it sets off take effect before
    // the caller checks anything. It also advances time by 0.02 s unless the level is paused.
    void click(const std::string& path) {
        component<rg::Button>(path).click();
        frame();
    }
};

using ShippedMenu = ShippedScene;

// One continuous session, in which each panel is left by its Back button before the next is opened
// from the root, so the order of the clicks matters.
TEST_F(ShippedMenu, OpensOnTheRootPanelAndReachesEveryPanel) {
    // Stored before the menu loads: mission 1 then has a result to show on its card, while mission
    // 2, with nothing stored, must stay incomplete.
    engine.prefs().set_int(pref_keys::CompletedLevel(1), 8281);
    load_scene(0);
    ASSERT_EQ(scenes().active_name(), "Menu") << log_text();
    EXPECT_TRUE(shown("Menu Canvas/Root"));
    EXPECT_FALSE(shown("Menu Canvas/Story"));
    EXPECT_FALSE(shown("Menu Canvas/Loading"));
    EXPECT_EQ(component<rg::Text>("Menu Canvas/Version").text, "Build v1");

    click("Menu Canvas/Root/Play");
    EXPECT_TRUE(shown("Menu Canvas/Story"));
    EXPECT_EQ(component<rg::Text>("Menu Canvas/Story/Mission 1/Score").text, "8281");
    EXPECT_TRUE(shown("Menu Canvas/Story/Mission 1/Stars/Star 3"));
    EXPECT_TRUE(shown("Menu Canvas/Story/Mission 1/Complete"));
    EXPECT_FALSE(shown("Menu Canvas/Story/Mission 2/Complete"));
    click("Menu Canvas/Story/Back");

    click("Menu Canvas/Root/Weapons");
    EXPECT_TRUE(shown("Menu Canvas/Weapons Panel"));
    EXPECT_TRUE(shown("Showcase")) << "the 3-D stage comes with the panel";
    // The stage opens with no gun on it. The first Next brings Gun 0, and the second replaces it
    // with Gun 1.
    EXPECT_FALSE(shown("Showcase/Turntable/Gun 0"));
    click("Menu Canvas/Weapons Panel/Next");
    EXPECT_TRUE(shown("Showcase/Turntable/Gun 0"));
    EXPECT_NE(find_including_inactive("Showcase/Turntable/Gun 0/Model")->get_in_children<rg::MeshRenderer>(), nullptr)
        << "the pistol's model, not its icon";
    EXPECT_EQ(component<rg::Text>("Menu Canvas/Weapons Panel/Gun Text").text, "Pistol");
    const float yaw = object("Showcase/Turntable").transform().local_euler_angles().y;
    step(0.5);
    // 25 frames of 0.02 s at 35 degrees a second make 17.5 degrees. One frame is 0.7 degrees, more
    // than the tolerance, so even a single frame too many or too few would fail. The absolute
    // value leaves the direction open.
    EXPECT_NEAR(std::fabs(object("Showcase/Turntable").transform().local_euler_angles().y - yaw), 17.5f, 0.5f)
        << "it turns at 35 degrees a second";
    click("Menu Canvas/Weapons Panel/Next");
    EXPECT_FALSE(shown("Showcase/Turntable/Gun 0"));
    EXPECT_TRUE(shown("Showcase/Turntable/Gun 1"));
    click("Menu Canvas/Weapons Panel/Back");
    EXPECT_TRUE(shown("Menu Canvas/Root"));
    EXPECT_FALSE(shown("Showcase")) << "and goes with it";

    click("Menu Canvas/Root/Options");
    click("Menu Canvas/Options Panel/Quality");
    EXPECT_EQ(component<rg::Text>("Menu Canvas/Options Panel/Quality Text").text, "Medium");
    click("Menu Canvas/Options Panel/Back");

    click("Menu Canvas/Root/Play");
    click("Menu Canvas/Story/Mission 1/Open");
    // The only frame between pressing Open and this check is the one inside click, so the mission
    // must be active by then.
    EXPECT_EQ(scenes().active_index(), 1) << log_text();
}

// The parameter is the scene index of a level; scene 0 is the menu and is tested separately.
class ShippedLevel : public ShippedScene, public ::testing::WithParamInterface<int> {};

// Each level's #GUI: pause, settings with the stored sensitivity, help, resume, and the way back.
TEST_P(ShippedLevel, ThePauseMenuPausesAndLeadsBackToTheMenu) {
    // Without this value the help would open over the level at its start and pause it, and the
    // checks on the pause menu would no longer start from a running level.
    engine.prefs().set_int(pref_keys::ShownHelp, pref_keys::ShownHelpValue);
    // Differs from the default of 25, so a slider that reads 40 must have taken the stored
    // setting.
    engine.prefs().set_float(pref_keys::Sensitivity, 40.0f);
    load_scene(GetParam());
    ASSERT_EQ(scenes().active_index(), GetParam()) << log_text();
    step(0.5);
    click("#GUI/Menu Button");
    EXPECT_TRUE(shown("#GUI/Pause"));
    EXPECT_EQ(engine.time().time_scale(), 0.0f);
    // Checks the component's own enabled flag, not whether the object is visible; the same flag
    // must be set again after resuming.
    EXPECT_FALSE(find_including_inactive("HUD/TouchControls/Fire-Button")->get<rg::TouchButton>()->enabled());
    click("#GUI/Pause/Settings");
    EXPECT_FLOAT_EQ(component<rg::Slider>("#GUI/Pause/Settings Panel/Sensitivity").value(), 40.0f);
    click("#GUI/Pause/Settings Panel/Back");
    click("#GUI/Pause/Help");
    EXPECT_TRUE(shown("#GUI/Help/Page 1"));
    // Opening the help from the pause menu must not let the level run on behind it.
    EXPECT_EQ(engine.time().time_scale(), 0.0f);
    click("#GUI/Help/Page 1/Next");
    click("#GUI/Help/Page 2/Next");
    click("#GUI/Help/Page 3/Next");
    EXPECT_FALSE(shown("#GUI/Help"));
    // Next on the last page resumes play directly and does not return to the pause panel.
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
    EXPECT_TRUE(find_including_inactive("HUD/TouchControls/Fire-Button")->get<rg::TouchButton>()->enabled());
    // Pauses a second time so that the level is left with the time scale at 0, the case the last
    // check is about.
    click("#GUI/Menu Button");
    click("#GUI/Pause/Menu");
    EXPECT_EQ(scenes().active_index(), 0) << log_text();
    frame();
    EXPECT_EQ(engine.time().time_scale(), 1.0f) << "the menu runs again after a paused level";
}

// The first level start ever opens the HUD's help over the paused level; it is stored as shown,
// its pages close it, and no later start shows it again.
TEST_P(ShippedLevel, TheFirstStartEverShowsTheHelpOnce) {
    // ShownHelp is deliberately not stored here, so this load counts as the first start.
    load_scene(GetParam());
    ASSERT_EQ(scenes().active_index(), GetParam()) << log_text();
    step(0.3);
    EXPECT_TRUE(shown("#GUI/Help/Page 1")) << log_text();
    EXPECT_EQ(engine.time().time_scale(), 0.0f);
    // Already stored while page 1 is still open, before a single page has been turned.
    EXPECT_EQ(engine.prefs().get_int(pref_keys::ShownHelp), pref_keys::ShownHelpValue);
    click("#GUI/Help/Page 1/Next");
    click("#GUI/Help/Page 2/Next");
    click("#GUI/Help/Page 3/Next");
    EXPECT_FALSE(shown("#GUI/Help"));
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
    // The preferences outlive the scene, so this second load finds the value the first one stored.
    load_scene(GetParam());
    // Longer than the 0.3 s within which the help came up the first time, so a repeat would be
    // noticed.
    step(0.5);
    EXPECT_FALSE(shown("#GUI/Help")) << "shown once, at the first start only";
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevel, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace game::test
