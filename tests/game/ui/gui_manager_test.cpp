// The HUD: pausing and resuming (time scale, touch buttons, crosshair), the settings page,
// the help overlay opened from the pause menu, the quality cycle, the hand layouts and the
// way back to the front-end menu.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/key.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/view/quality.hpp"
#include "game/core/pref_keys.hpp"
#include "game/ui/gui_manager.hpp"
#include "game/ui/help_controller.hpp"
#include "game/view/crosshair_visibility.hpp"
#include "ui_fixture.hpp"

namespace game::test {
namespace {

// The HUD as a level scene carries it, with every field of the HUD behaviour set.
json hud(bool withLoadingUI = true) {
    // The pause menu is not marked inactive here, unlike Help and Loading below, yet the
    // level_start case expects it hidden once the level runs. Its four buttons are the ones
    // checked together through rootButtons.
    json pause = widget("Menu Panel", json::array({rect(0.3f, 0.2f, 0.7f, 0.8f), {{"type", "Panel"}}}),
                        json::array({button("Resume"), button("Menu"), button("Settings"), button("Help")}));
    // The scene value 50 differs from 25 and 40, the values the sensitivity cases expect, so a
    // slider left untouched when the settings open fails them. The range 1 to 100 also leaves room
    // for the 62.5 and 70 set by hand.
    json slider = widget("Slider", json::array({rect(0.3f, 0.5f, 0.7f, 0.55f), {{"type", "Image"}},
                                                {{"type", "Slider"}, {"min_value", 1}, {"max_value", 100}, {"value", 50}}}));
    json qualityText = widget("Text", json::array({rect(0, 0, 1, 1), {{"type", "Text"}}}));
    json quality = button("Quality");
    // The label has to be a child called "Text", because both the qualityButtonText reference and
    // the quality tests reach it by the path "#GUI/Settings Panel/Quality/Text".
    quality["children"] = json::array({qualityText});
    // Settings is a sibling of the pause menu and not its child, so the two can be active at once:
    // the settings case expects both panels shown with the pause menu's own buttons hidden.
    json settings = widget("Settings Panel", json::array({rect(0.2f, 0.2f, 0.8f, 0.8f), {{"type", "Panel"}}}),
                           json::array({button("Back"), slider, button("Reset"), quality}));
    json pages = json::array();
    for (const char* name : {"Page 1", "Page 2", "Page 3"})
        pages.push_back(widget(name, json::array({rect(0, 0, 1, 1), {{"type", "Panel"}}})));
    // The help overlay and the HUD refer to each other: this controller points back at "#GUI", and
    // the HUD's helpMenu points here. The order of stagesUI is the page order the tests expect.
    json help = widget("Help",
                       json::array({rect(0, 0, 1, 1),
                                    {{"type", "HelpController"},
                                     {"GUIMenu", object_ref("#GUI")},
                                     {"guiManager", object_ref("#GUI")},
                                     {"stagesUI", json::array({object_ref("#GUI/Help/Page 1"), object_ref("#GUI/Help/Page 2"),
                                                               object_ref("#GUI/Help/Page 3")})}}}),
                       pages);
    // Closed at level start, so lookups of Help and its pages must include inactive objects.
    help["active"] = false;
    // This rectangle, 0.5 to 0.6 across and 0.1 to 0.2 up, is what the
    // "none_stored_keeps_the_scene" case expects to find unchanged. Change it there too if it
    // moves.
    json fire = widget("Fire", json::array({rect(0.5f, 0.1f, 0.6f, 0.2f), {{"type", "Image"}}, {{"type", "TouchButton"}}}));
    json jump = widget("Jump", json::array({rect(0.7f, 0.1f, 0.8f, 0.2f), {{"type", "Image"}},
                                            {{"type", "TouchButton"}, {"button", "Jump"}}}));
    json touch = widget("TouchControls", json::array({rect(0, 0, 1, 1), {{"type", "TouchControls"}}}), json::array({fire, jump}));
    json loading = widget("Loading", json::array({rect(0, 0, 1, 1), {{"type", "Panel"}}}));
    // Hidden until the player leaves for the menu, so LeaveForMenu can tell from its visibility
    // whether the HUD showed it.
    loading["active"] = false;

    // The keys must match the field names of the HUD behaviour letter for letter, and the values
    // are full paths from "#GUI". Renaming a widget above therefore means changing its path here
    // and in the tests. Both touch buttons are in disableGUIButtons, which is why the state cases
    // expect Fire and Jump to switch off and on together.
    json gui = {{"type", "GUIManager"},
                {"rootMenu", object_ref("#GUI/Menu Button")},
                {"menuPanel", object_ref("#GUI/Menu Panel")},
                {"menuResume", object_ref("#GUI/Menu Panel/Resume")},
                {"menuMenu", object_ref("#GUI/Menu Panel/Menu")},
                {"settingsButton", object_ref("#GUI/Menu Panel/Settings")},
                {"helpButton", object_ref("#GUI/Menu Panel/Help")},
                {"helpMenu", object_ref("#GUI/Help")},
                {"settingsPanel", object_ref("#GUI/Settings Panel")},
                {"settingsBackButton", object_ref("#GUI/Settings Panel/Back")},
                {"senstivitySlider", object_ref("#GUI/Settings Panel/Slider")},
                {"SensitivityReset", object_ref("#GUI/Settings Panel/Reset")},
                {"qualityButton", object_ref("#GUI/Settings Panel/Quality")},
                {"qualityButtonText", object_ref("#GUI/Settings Panel/Quality/Text")},
                {"leftHandButton", object_ref("#GUI/Left Hand")},
                {"rightHandButton", object_ref("#GUI/Right Hand")},
                {"fireBtb", object_ref("#GUI/TouchControls/Fire")},
                {"disableGUIButtons", json::array({object_ref("#GUI/TouchControls/Fire"), object_ref("#GUI/TouchControls/Jump")})}};
    // Without this key the field stays unset although the Loading object is still in the scene.
    // That lets a test check that leaving works with no panel assigned and leaves the object
    // hidden.
    if (withLoadingUI) gui["loadingUI"] = object_ref("#GUI/Loading");
    // The scene is an array with a single root. The CanvasGroup sits on that root, so its alpha,
    // compared with hudAlpha, applies to the HUD as a whole.
    return json::array({widget("#GUI",
                               json::array({{{"type", "Canvas"}, {"render_mode", "screen overlay"}}, {{"type", "CanvasGroup"}}, gui}),
                               json::array({button("Menu Button"), pause, settings, help, touch, button("Left Hand"),
                                            button("Right Hand"), loading}))});
}

// Drives the HUD as a player would, by clicking buttons found by path, and reads back the visible
// state. The helpers look objects up in the running level, so play(hud()) has to come first. The
// parameterized suites below derive from it to share them.
class Hud : public UiLevel {
public:
    GUIManager& gui() { return component<GUIManager>("#GUI"); }
    void click(const std::string& path) { component<rg::Button>(path).click(); }
    // Tests the whole parent chain, so a button that is active itself counts as hidden while its
    // panel is closed. A path that matches nothing also gives false, so a mistyped path can pass
    // an expectation of hidden.
    bool shown(const std::string& path) {
        rg::GameObject* o = find_including_inactive(path);
        return o && o->active_in_hierarchy();
    }
    // Neither the object nor the component is checked for null, so this needs the scene from
    // hud(). The overlay may be closed when it is called, hence the lookup that includes inactive
    // objects.
    HelpController& help() { return *find_including_inactive("#GUI/Help")->get<HelpController>(); }
    // Reads the component's enabled flag, not visibility: a paused HUD switches the buttons' input
    // off, which says nothing about whether they are drawn.
    bool touchEnabled(const std::string& name) {
        return find_including_inactive("#GUI/TouchControls/" + name)->get<rg::TouchButton>()->enabled();
    }
};

// What the player sees after a run of presses, from a level started at time scale 0.3 with the
// crosshair hidden by the previous level.
struct HudCase {
    // Becomes the test's name suffix, so it must be unique in the suite and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    std::function<void(Hud&)> presses;
    // rootButtons counts only while menuPanel is true, because the test combines the two. Cases
    // with the pause menu closed, such as level_start, pass true here and still expect the buttons
    // hidden.
    bool menuPanel, settingsPanel, rootButtons, helpPage1, helpPage2, helpPage3;
    float timeScale;
    bool touchButtons, crosshairHidden;
    float hudAlpha;
};

class HudStatesTest : public Hud, public ::testing::WithParamInterface<HudCase> {};

// Checks the complete state after every sequence, so a press that sets one thing right but leaves
// another behind, such as a page still open or the crosshair still hidden, fails too.
TEST_P(HudStatesTest, EachPressLeavesTheHudInItsState) {
    const HudCase& c = GetParam();
    // Set before the level starts, together with the hidden crosshair, so that level_start proves
    // the start itself resets both: it expects a time scale of 1 and a visible crosshair with no
    // press at all.
    engine.time().set_time_scale(0.3f);
    engine.shared<CrosshairVisibility>().hideMe = true;
    play(hud());
    c.presses(*this);
    frame();
    EXPECT_EQ(shown("#GUI/Menu Panel"), c.menuPanel);
    EXPECT_EQ(shown("#GUI/Settings Panel"), c.settingsPanel);
    // In the settings case menuPanel is true and rootButtons false, so the panel must be open with
    // all four buttons hidden. After Back both are true and the buttons must return.
    for (const char* root : {"Resume", "Menu", "Settings", "Help"})
        EXPECT_EQ(shown(std::string("#GUI/Menu Panel/") + root), c.menuPanel && c.rootButtons) << root;
    EXPECT_EQ(shown("#GUI/Help/Page 1"), c.helpPage1);
    EXPECT_EQ(shown("#GUI/Help/Page 2"), c.helpPage2);
    EXPECT_EQ(shown("#GUI/Help/Page 3"), c.helpPage3);
    // An exact comparison is sound because the expected values are 0 and 1, which a float holds
    // exactly.
    EXPECT_EQ(engine.time().time_scale(), c.timeScale);
    EXPECT_EQ(touchEnabled("Fire"), c.touchButtons);
    EXPECT_EQ(touchEnabled("Jump"), c.touchButtons);
    EXPECT_EQ(engine.shared<CrosshairVisibility>().hideMe, c.crosshairHidden);
    EXPECT_EQ(component<rg::CanvasGroup>("#GUI").alpha, c.hudAlpha);
}

const auto pause = [](Hud& h) { h.click("#GUI/Menu Button"); };
// Help can only be clicked from the open pause menu, so this goes through pause first. It needs no
// capture, since pause is a namespace-scope object.
const auto openHelp = [](Hud& h) {
    pause(h);
    h.click("#GUI/Menu Panel/Help");
};

// After the presses, the columns run: pause menu, settings, root buttons, help pages 1 to 3, time
// scale, touch buttons, crosshair hidden, HUD alpha. For "paused" that reads menu open, time at 0,
// touch input off, crosshair hidden and HUD opaque; "resumed" must equal "level_start" in every
// column.
INSTANTIATE_TEST_SUITE_P(
    Cases, HudStatesTest,
    ::testing::Values(
        HudCase{"level_start", [](Hud&) {}, false, false, true, false, false, false, 1.0f, true, false, 1.0f},
        HudCase{"paused", pause, true, false, true, false, false, false, 0.0f, false, true, 1.0f},
        HudCase{"resumed", [](Hud& h) { pause(h); h.click("#GUI/Menu Panel/Resume"); },
                false, false, true, false, false, false, 1.0f, true, false, 1.0f},
        HudCase{"settings", [](Hud& h) { pause(h); h.click("#GUI/Menu Panel/Settings"); },
                true, true, false, false, false, false, 0.0f, false, true, 1.0f},
        HudCase{"settings_back",
                [](Hud& h) {
                    pause(h);
                    h.click("#GUI/Menu Panel/Settings");
                    h.click("#GUI/Settings Panel/Back");
                },
                true, false, true, false, false, false, 0.0f, false, true, 1.0f},
        // Help closes the pause menu and pauses again itself, fading the HUD instead of the crosshair.
        HudCase{"help_from_pause", openHelp, false, false, true, true, false, false, 0.0f, false, false, 0.0f},
        HudCase{"help_page_2", [](Hud& h) { openHelp(h); h.help().ClickShowStep2(); },
                false, false, true, false, true, false, 0.0f, false, false, 0.0f},
        HudCase{"help_page_3",
                [](Hud& h) {
                    openHelp(h);
                    h.help().ClickShowStep2();
                    h.help().ClickShowStep3();
                },
                false, false, true, false, false, true, 0.0f, false, false, 0.0f},
        HudCase{"help_closed",
                [](Hud& h) {
                    // Closes from page 2, not page 1, to show that closing works from a later page
                    // and undoes all of it: time runs at 1, touch input is back and the HUD is
                    // opaque again.
                    openHelp(h);
                    h.help().ClickShowStep2();
                    h.help().ClickCloseHelp();
                },
                false, false, true, false, false, false, 1.0f, true, false, 1.0f},
        HudCase{"help_reopened_starts_at_page_1",
                [](Hud& h) {
                    // The first visit ends on page 3, so a controller that kept its page would
                    // reopen there. The second visit must show page 1 and hide page 3.
                    openHelp(h);
                    h.help().ClickShowStep2();
                    h.help().ClickShowStep3();
                    h.help().ClickCloseHelp();
                    openHelp(h);
                },
                false, false, true, true, false, false, 0.0f, false, false, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hud, PausedGameTimeStandsStillAndResumesAtFullSpeed) {
    play(hud());
    click("#GUI/Menu Button");
    // Taken after the pause click, so any game time that passed while the level started does not
    // count.
    const double before = engine.time().time();
    step(0.5);
    // Equality is exact because at time scale 0 nothing may be added at all. After resuming, a
    // small tolerance covers the rounding of summed frame times.
    EXPECT_EQ(engine.time().time(), before);
    click("#GUI/Menu Panel/Resume");
    step(0.5);
    EXPECT_NEAR(engine.time().time() - before, 0.5, 1e-6);
    EXPECT_FALSE(find_including_inactive("#GUI/Help")->active_self());
}

// What is stored before the settings open, and the slider value that must then be seen.
struct SensitivityCase {
    const char* name;
    std::function<void(rg::Prefs&)> before;  // what was stored before the settings opened
    float shown;
};

class SettingsShows : public Hud, public ::testing::WithParamInterface<SensitivityCase> {};

TEST_P(SettingsShows, TheStoredSensitivityWithoutStoringItAgain) {
    play(hud());
    // Runs after the level has started, so the HUD has to read the preference when the settings
    // open. A value cached at level start would miss the stored 40.
    GetParam().before(engine.prefs());
    // Remembers whether the key existed, so that in "nothing_stored" merely looking at the
    // settings must not create it.
    const bool stored = engine.prefs().has_key(pref_keys::Sensitivity);
    click("#GUI/Menu Button");
    click("#GUI/Menu Panel/Settings");
    frame();
    EXPECT_FLOAT_EQ(component<rg::Slider>("#GUI/Settings Panel/Slider").value(), GetParam().shown);
    EXPECT_EQ(engine.prefs().has_key(pref_keys::Sensitivity), stored);
    // A slider change is logged under this text, as the next test shows. Its absence means opening
    // the page set the slider without passing through the change handling, which would store the
    // value again. It also covers the cases where the key already existed.
    EXPECT_EQ(log_text().find("senstivitySlider.value"), std::string::npos) << log_text();
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsShows,
                         ::testing::Values(SensitivityCase{"nothing_stored", [](rg::Prefs&) {}, 25.0f},
                                           // as the front-end menu stores it at first start
                                           SensitivityCase{"stored_by_the_menu",
                                                           [](rg::Prefs& p) { p.set_float(pref_keys::Sensitivity, 25.0f); }, 25.0f},
                                           SensitivityCase{"stored_40",
                                                           [](rg::Prefs& p) { p.set_float(pref_keys::Sensitivity, 40.0f); }, 40.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the quiet opening above: a change made on the slider itself must reach both
// the preferences and the log at once, with no frame in between.
TEST_F(Hud, MovingTheSliderStoresAndLogsEachValue) {
    play(hud());
    click("#GUI/Menu Button");
    click("#GUI/Menu Panel/Settings");
    component<rg::Slider>("#GUI/Settings Panel/Slider").set_value(62.5f);
    EXPECT_FLOAT_EQ(engine.prefs().get_float(pref_keys::Sensitivity), 62.5f);
    EXPECT_NE(log_text().find("senstivitySlider.value = 62.5"), std::string::npos) << log_text();
}

TEST_F(Hud, ResetStores25AndShowsItWithoutAnEcho) {
    play(hud());
    click("#GUI/Menu Button");
    click("#GUI/Menu Panel/Settings");
    auto& slider = component<rg::Slider>("#GUI/Settings Panel/Slider");
    // Moves away from 25 first, otherwise the reset would have nothing to change and the test
    // would prove little.
    slider.set_value(70.0f);
    // Copied after the move to 70, so that change's own log line is already in it and only what
    // the reset adds can make a difference.
    const std::string before = log_text();
    click("#GUI/Settings Panel/Reset");
    EXPECT_FLOAT_EQ(engine.prefs().get_float(pref_keys::Sensitivity), 25.0f);
    EXPECT_FLOAT_EQ(slider.value(), 25.0f);
    // The slider's change event would have logged the value a second time.
    EXPECT_EQ(log_text(), before);
}

// One start situation and a run of presses. levels and stored are read with the same index, so
// they must have equal length.
struct QualityCase {
    const char* name;
    int engineLevel;   // the engine's level when the level starts
    int changedTo;     // set elsewhere after the start (-1: untouched)
    std::vector<int> levels;  // the engine's level after each press
    std::vector<bool> stored; // whether that press stored "QualitySetting"
};

class QualityButton : public Hud, public ::testing::WithParamInterface<QualityCase> {};

TEST_P(QualityButton, CyclesThreeLevelsAndStoresOnlyAChange) {
    const QualityCase& c = GetParam();
    rg::Quality& quality = engine.shared<rg::Quality>();
    // Must come before play(), because the HUD takes its starting level and label from the engine
    // when the level starts.
    quality.set_level(c.engineLevel, true, engine.log());
    play(hud());
    EXPECT_EQ(find_including_inactive("#GUI/Settings Panel/Quality/Text")->get<rg::Text>()->text, quality.names()[c.engineLevel]);
    // Changes the engine behind the HUD's back: the HUD still counts from the level it saw at the
    // start, which is what "pick_already_in_force" relies on.
    if (c.changedTo >= 0) quality.set_level(c.changedTo, true, engine.log());
    click("#GUI/Menu Button");
    click("#GUI/Menu Panel/Settings");
    for (std::size_t i = 0; i < c.levels.size(); ++i) {
        // Cleared before every press, so the key's presence afterwards tells about this press and
        // not an earlier one.
        engine.prefs().delete_key(pref_keys::QualitySetting);
        click("#GUI/Settings Panel/Quality");
        EXPECT_EQ(quality.level(), c.levels[i]) << "press " << i + 1;
        EXPECT_EQ(engine.prefs().has_key(pref_keys::QualitySetting), c.stored[i]) << "press " << i + 1;
        // The stored number and the label are compared only when the press made a change. A press
        // that picks the level already in force must leave the key absent.
        if (c.stored[i]) {
            EXPECT_EQ(engine.prefs().get_int(pref_keys::QualitySetting), c.levels[i]);
            EXPECT_EQ(find_including_inactive("#GUI/Settings Panel/Quality/Text")->get<rg::Text>()->text, quality.names()[c.levels[i]]);
        }
    }
}

// The pick goes up by one and wraps after 2: from 0 the presses give 1, 2, 0, 1. In the last case
// the HUD stands at 0 while the engine is at 1, so the first press picks 1 and stores nothing, and
// the second picks 2 and stores it.
INSTANTIATE_TEST_SUITE_P(Cases, QualityButton,
                         ::testing::Values(QualityCase{"from_0", 0, -1, {1, 2, 0, 1}, {true, true, true, true}},
                                           QualityCase{"from_2", 2, -1, {0, 1}, {true, true}},
                                           // the front end moved the engine to 1: the HUD's next pick is 1, already in force
                                           QualityCase{"pick_already_in_force", 0, 1, {1, 2}, {false, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct HandCase {
    const char* name;
    // A pointer to the HUD method under test, called directly instead of through a button click,
    // so the same checks serve both hands.
    void (GUIManager::*operation)();
    int stored;
    bool leftYellow;
    // Corners of the fire button as anchor fractions, so 1.0 is the right or top edge of the
    // parent rectangle.
    glm::vec2 min, max;
};

class HandLayout : public Hud, public ::testing::WithParamInterface<HandCase> {};

TEST_P(HandLayout, MovesTheFireButtonAndMarksTheChosenHand) {
    const HandCase& c = GetParam();
    play(hud());
    (gui().*c.operation)();
    const rg::Color yellow{1.0f, 0.92f, 0.016f, 1.0f};
    const rg::Color white = rg::Color::white();
    // The fallback -1 keeps a missing key apart from the right hand's stored 0.
    EXPECT_EQ(engine.prefs().get_int(pref_keys::LeftHandMode, -1), c.stored);
    EXPECT_EQ(component<rg::Button>("#GUI/Left Hand").normal_color, c.leftYellow ? yellow : white);
    EXPECT_EQ(component<rg::Button>("#GUI/Right Hand").normal_color, c.leftYellow ? white : yellow);
    const auto& box = component<rg::RectTransform>("#GUI/TouchControls/Fire");
    EXPECT_NEAR(box.anchor_min.x, c.min.x, 1e-6f);
    EXPECT_NEAR(box.anchor_min.y, c.min.y, 1e-6f);
    EXPECT_NEAR(box.anchor_max.x, c.max.x, 1e-6f);
    EXPECT_NEAR(box.anchor_max.y, c.max.y, 1e-6f);
    EXPECT_LE(box.anchor_max.x, 1.0f) << "the fire button must end within the screen";
    // Left gives 0.234 - 0.0266 and right 0.9834 - 0.776, both 0.2074. The tolerance is wider than
    // for the single anchors because subtracting two floats adds their rounding errors.
    EXPECT_NEAR(box.anchor_max.x - box.anchor_min.x, 0.2074f, 1e-5f) << "both layouts have the same width";
}

INSTANTIATE_TEST_SUITE_P(Cases, HandLayout,
                         ::testing::Values(HandCase{"left", &GUIManager::SetLHMode, 1, true, {0.0266f, 0.0366f}, {0.234f, 0.402f}},
                                           HandCase{"right", &GUIManager::SetRHMode, 0, false, {0.776f, 0.03219485f},
                                                    {0.9834f, 0.3973334f}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LeaveCase {
    const char* name;
    // Whether the HUD's loadingUI field is assigned; it is also the expected visibility of the
    // Loading panel after the click.
    bool withLoadingUI;
};

class LeaveForMenu : public Hud, public ::testing::WithParamInterface<LeaveCase> {};

// The level stays paused behind the loading panel; the menu, once it starts, runs again.
TEST_P(LeaveForMenu, LoadsTheFrontEndKeepingTheTimeScaleUntilTheMenuStarts) {
    play(hud(GetParam().withLoadingUI));
    click("#GUI/Menu Button");
    click("#GUI/Menu Panel/Menu");
    // Checked before the next frame, while the level and its "#GUI" still exist. The frame below
    // brings in the front end, scene index 0.
    EXPECT_EQ(shown("#GUI/Loading"), GetParam().withLoadingUI);
    EXPECT_EQ(engine.time().time_scale(), 0.0f) << "leaving keeps the paused level still";
    frame();
    EXPECT_EQ(scenes().active_index(), 0) << log_text();
    EXPECT_EQ(engine.time().time_scale(), 1.0f) << "the menu runs again";
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaveForMenu,
                         ::testing::Values(LeaveCase{"with_loading_ui", true}, LeaveCase{"without_loading_ui", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Escape (and the Android back key, which arrives as Escape) from each state.
struct BackKeyCase {
    const char* name;
    std::function<void(Hud&)> before;
    // help stands for the overlay object as a whole, whichever page is open.
    bool menuPanel, settingsPanel, help;
    float timeScale;
};

class BackKey : public Hud, public ::testing::WithParamInterface<BackKeyCase> {};

// Compares both panels, the overlay and the time scale, so a key press that closed a screen but
// left time at the wrong speed would fail.
TEST_P(BackKey, StepsBackOneScreen) {
    const BackKeyCase& c = GetParam();
    play(hud());
    c.before(*this);
    press(rg::Key::escape);
    EXPECT_EQ(shown("#GUI/Menu Panel"), c.menuPanel);
    EXPECT_EQ(shown("#GUI/Settings Panel"), c.settingsPanel);
    EXPECT_EQ(shown("#GUI/Help"), c.help);
    EXPECT_EQ(engine.time().time_scale(), c.timeScale);
}

// One press goes one step: from settings to the pause menu with time still at 0, and from the
// pause menu to the game at 1. While playing, the same key opens the pause menu.
INSTANTIATE_TEST_SUITE_P(
    Cases, BackKey,
    ::testing::Values(BackKeyCase{"playing_pauses", [](Hud&) {}, true, false, false, 0.0f},
                      BackKeyCase{"paused_resumes", pause, false, false, false, 1.0f},
                      BackKeyCase{"settings_back_to_the_pause_menu",
                                  [](Hud& h) {
                                      pause(h);
                                      h.click("#GUI/Menu Panel/Settings");
                                  },
                                  true, false, false, 0.0f},
                      // help has its own buttons; the key leaves it open and paused
                      BackKeyCase{"help_stays", openHelp, false, false, true, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hud, ComingBackToTheWindowOpensThePauseMenu) {
    play(hud());
    // Losing focus must not open the menu by itself; the expectation after the short wait checks
    // that before focus returns.
    frame_with({rg::FocusEvent{false}});
    step(0.2);
    EXPECT_FALSE(shown("#GUI/Menu Panel"));
    // With the scale back at 1, the 0 expected at the end can only come from the pause menu
    // opening on return.
    engine.time().set_time_scale(1.0f);  // as the background pause gives it back
    frame_with({rg::FocusEvent{true}});
    EXPECT_TRUE(shown("#GUI/Menu Panel"));
    EXPECT_EQ(engine.time().time_scale(), 0.0f);
    EXPECT_FALSE(touchEnabled("Fire"));
}

struct StoredHandCase {
    const char* name;
    // Empty means the key is not written at all, which differs from a stored 0: the first keeps
    // the scene's layout, the second applies the right-hand one.
    std::optional<int> stored;
    glm::vec2 min, max;
};

class StoredHand : public Hud, public ::testing::WithParamInterface<StoredHandCase> {};

TEST_P(StoredHand, TheLevelStartsWithTheStoredLayout) {
    // Written before play(), since the layout has to be applied by the level start alone; no hand
    // method is called in this test.
    if (GetParam().stored) engine.prefs().set_int(pref_keys::LeftHandMode, *GetParam().stored);
    play(hud());
    const auto& box = component<rg::RectTransform>("#GUI/TouchControls/Fire");
    EXPECT_NEAR(box.anchor_min.x, GetParam().min.x, 1e-6f);
    EXPECT_NEAR(box.anchor_min.y, GetParam().min.y, 1e-6f);
    EXPECT_NEAR(box.anchor_max.x, GetParam().max.x, 1e-6f);
    EXPECT_NEAR(box.anchor_max.y, GetParam().max.y, 1e-6f);
}

// The left and right corners repeat those of the HandLayout cases, so a stored choice must restore
// exactly what choosing that hand produced. The first case expects the Fire rectangle from hud().
INSTANTIATE_TEST_SUITE_P(Cases, StoredHand,
                         ::testing::Values(StoredHandCase{"none_stored_keeps_the_scene", std::nullopt, {0.5f, 0.1f}, {0.6f, 0.2f}},
                                           StoredHandCase{"left", 1, {0.0266f, 0.0366f}, {0.234f, 0.402f}},
                                           StoredHandCase{"right", 0, {0.776f, 0.03219485f}, {0.9834f, 0.3973334f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
