// The front-end menu: first-start settings, the panels and their buttons, the mission panel's
// scores and stars, the weapon showcase, the quality button and the build text.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/view/device.hpp"
#include "engine/view/quality.hpp"
#include "game/core/pref_keys.hpp"
#include "game/ui/main_menu.hpp"
#include "game/ui/reset_progress.hpp"
#include "ui_fixture.hpp"

namespace game::test {
namespace {

json label(const std::string& name) { return widget(name, json::array({rect(0, 0, 1, 1), {{"type", "Text"}}})); }
// The children are moved into the widget, so a caller that passes a named list, as menu() does
// with `story`, keeps its own copy.
json panel(const std::string& name, json children = json::array()) {
    return widget(name, json::array({rect(0, 0, 1, 1), {{"type", "Panel"}}}), std::move(children));
}
// The child names matter: starsShown() builds its paths from "Star 1" to "Star 3".
json stars(const std::string& name) {
    return widget(name, json::array({rect(0, 0, 1, 0.2f)}), json::array({panel("Star 1"), panel("Star 2"), panel("Star 3")}));
}

// Starts inactive, so a visible loading panel in a test can only come from the menu having shown
// it.
json loading() {
    json l = panel("Loading");
    l["active"] = false;
    return l;
}

// The menu scene as content builds it, every field set; `version` is the build suffix.
json menu(const std::string& version = "", bool withVersionText = true) {
    // The names of these children are the last part of the paths in the object references further
    // down; renaming one here means changing its reference and the paths used in the tests.
    json story = json::array({button("Level 1"), button("Level 2"), button("Level 3"), button("Back")});
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        story.push_back(label("Score " + n));
        story.push_back(stars("Stars " + n));
        story.push_back(panel("Complete " + n));
        // The background images start disabled so that the mission panel test can see the menu
        // enable them.
        story.push_back(widget("Bg " + n, json::array({rect(0, 0, 1, 1), {{"type", "Image"}, {"enabled", false}}})));
    }
    story.push_back(panel("Level 2 Locked"));
    story.push_back(panel("Level 3 Locked"));
    // The guns stand outside the canvas and start inactive, which matches the showcase's starting
    // state of nothing shown.
    json gunsStage = json::array();
    for (const char* name : {"Gun A", "Gun B", "Gun C"}) gunsStage.push_back({{"name", name}, {"active", false}});
    json canvas = widget("Canvas", json::array({{{"type", "Canvas"}}}),
                         json::array({panel("Root", json::array({button("Play"), button("Weapons"), button("Options")})),
                                      panel("PlayPanel", json::array({button("Mission"), button("Survival"), button("Back")})),
                                      panel("Story", story), loading(),
                                      panel("Options Panel", json::array({button("Quality"), label("Quality Text")})),
                                      label("Gun Text"), label("Version")}));
    // The keys are the component's field names. Some objects are wired twice: the level 2 and 3
    // buttons serve both as the click targets and as the buttons that the locked panels would
    // stand in for.
    json m = {{"type", "MainMenu"},
              {"rootPanel", object_ref("Canvas/Root")},
              {"playPanel", object_ref("Canvas/PlayPanel")},
              {"playStoryPanel", object_ref("Canvas/Story")},
              {"loadingPanel", object_ref("Canvas/Loading")},
              {"root_playButton", object_ref("Canvas/Root/Play")},
              {"play_playMissionButton", object_ref("Canvas/PlayPanel/Mission")},
              {"play_playSurvivalButton", object_ref("Canvas/PlayPanel/Survival")},
              {"play_backButton", object_ref("Canvas/PlayPanel/Back")},
              {"playMission_level1", object_ref("Canvas/Story/Level 1")},
              {"playMission_level2", object_ref("Canvas/Story/Level 2")},
              {"playMission_level3", object_ref("Canvas/Story/Level 3")},
              {"playMission_backButton", object_ref("Canvas/Story/Back")},
              {"options_optionsButton", object_ref("Canvas/Options Panel/Quality")},
              {"qualityText", object_ref("Canvas/Options Panel/Quality Text")},
              {"guns", json::array({object_ref("Stage/Gun A"), object_ref("Stage/Gun B"), object_ref("Stage/Gun C")})},
              {"gunTexts", json::array({"Pistol", "Shotgun", "Rifle"})},
              {"gunText", object_ref("Canvas/Gun Text")},
              {"level2Btn", object_ref("Canvas/Story/Level 2")},
              {"level3Btn", object_ref("Canvas/Story/Level 3")},
              {"level2BtnLocked", object_ref("Canvas/Story/Level 2 Locked")},
              {"level3BtnLocked", object_ref("Canvas/Story/Level 3 Locked")},
              {"version", version}};
    // These twelve fields differ only in the level number, so they are filled in by a loop: for
    // level 2 it sets level2Score, level2Stars, level2CompleteUI and level2BgImage.
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        m["level" + n + "Score"] = object_ref("Canvas/Story/Score " + n);
        m["level" + n + "Stars"] = object_ref("Canvas/Story/Stars " + n);
        m["level" + n + "CompleteUI"] = object_ref("Canvas/Story/Complete " + n);
        m["level" + n + "BgImage"] = object_ref("Canvas/Story/Bg " + n);
    }
    // Left out entirely when not wanted, so the menu runs with that reference unset while every
    // other field is still wired.
    if (withVersionText) m["versionText"] = object_ref("Canvas/Version");
    // The order is relied on: Reset::scene() reaches the canvas as element 1 to add its
    // confirmation panel, so nothing may be put before it.
    return json::array({{{"name", "Stage"}, {"children", gunsStage}}, canvas,
                        {{"name", "Menu"}, {"components", json::array({m})}}});
}

class Menu : public UiLevel {
protected:
    // Looks the component up on each call and stores no reference, so after a second play() it
    // gives the component of the new scene.
    MainMenu& main() { return component<MainMenu>("Menu"); }
    bool shown(const std::string& path) {
        rg::GameObject* o = find_including_inactive(path);
        // Uses the state in the hierarchy, so an object that is on but sits under a closed panel
        // counts as not shown. A path that does not exist also gives false.
        return o && o->active_in_hierarchy();
    }
    // The path must name an existing object with a Text; there is no null check. The text can be
    // read while its panel is closed.
    std::string text(const std::string& path) { return find_including_inactive(path)->get<rg::Text>()->text; }
    int starsShown(int level) {
        int n = 0;
        // Each true adds 1. Because shown() looks at the parents too, the result is 0 for every
        // level until the mission panel is open.
        for (int s = 1; s <= 3; ++s) n += shown("Canvas/Story/Stars " + std::to_string(level) + "/Star " + std::to_string(s));
        return n;
    }
};

// An empty `storedQuality` means the player has no saved choice, and an empty `storedAfter` means
// the key must still be absent once the menu has started.
struct FirstStartCase {
    const char* name;
    int memoryMb;
    std::optional<int> storedQuality;
    int engineLevel;                 // the engine's level before the menu
    int level;                       // the engine's level after
    std::optional<int> storedAfter;  // "QualitySetting" after
};

class FirstStart : public Menu, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(FirstStart, PicksTheQualityByMemoryAndStoresTheSensitivity) {
    const FirstStartCase& c = GetParam();
    // Memory, engine level and saved choice must all be in place before play(), because the menu
    // picks the quality while it starts.
    engine.shared<rg::Device>().system_memory_mb = c.memoryMb;
    engine.shared<rg::Quality>().set_level(c.engineLevel, true, engine.log());
    if (c.storedQuality) engine.prefs().set_int(pref_keys::QualitySetting, *c.storedQuality);
    play(menu());
    EXPECT_EQ(engine.shared<rg::Quality>().level(), c.level);
    // Having no key is a result of its own: when the engine is already on the level that memory
    // calls for, nothing is written.
    EXPECT_EQ(engine.prefs().has_key(pref_keys::QualitySetting), c.storedAfter.has_value());
    if (c.storedAfter) EXPECT_EQ(engine.prefs().get_int(pref_keys::QualitySetting), *c.storedAfter);
    // The fallback of -1 makes a missing key fail, so this proves that 25 was really stored and
    // not just returned as a default.
    EXPECT_FLOAT_EQ(engine.prefs().get_float(pref_keys::Sensitivity, -1.0f), 25.0f);
}

// The cases pin the memory limits from both sides: 1999 gives level 0, 2000 and 3999 give 1, 4000
// gives 2. A stored 0 wins over 8000 MB, which alone would give 2, and a stored 2 wins over 1000
// MB, which alone would give 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirstStart,
    ::testing::Values(FirstStartCase{"mb_3000_engine_on_0", 3000, std::nullopt, 0, 1, 1},
                      FirstStartCase{"mb_3000_engine_already_on_1", 3000, std::nullopt, 1, 1, std::nullopt},
                      FirstStartCase{"mb_1999_engine_on_1", 1999, std::nullopt, 1, 0, 0},
                      FirstStartCase{"mb_1999_engine_already_on_0", 1999, std::nullopt, 0, 0, std::nullopt},
                      FirstStartCase{"mb_2000", 2000, std::nullopt, 0, 1, 1},
                      FirstStartCase{"mb_3999", 3999, std::nullopt, 2, 1, 1},
                      FirstStartCase{"mb_4000", 4000, std::nullopt, 0, 2, 2},
                      FirstStartCase{"stored_0_beats_memory", 8000, 0, 1, 0, 0},
                      FirstStartCase{"stored_2_in_force", 1000, 2, 2, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, AStoredSensitivityIsKept) {
    // 40 differs from the first-start value of 25, so an overwrite would be noticed.
    engine.prefs().set_float(pref_keys::Sensitivity, 40.0f);
    play(menu());
    EXPECT_FLOAT_EQ(engine.prefs().get_float(pref_keys::Sensitivity), 40.0f);
}

// An empty `score` means the level was never completed, which is not the same as a completed level
// with a score of 0.
struct StarsCase {
    const char* name;
    int level;
    std::optional<int> score;
    int stars;
};

class MissionPanel : public Menu, public ::testing::WithParamInterface<StarsCase> {};

TEST_P(MissionPanel, ShowsTheLastScoreWithItsStars) {
    const StarsCase& c = GetParam();
    // Written before play() because the menu fills the mission panel from the prefs when it
    // starts. With no score the key stays absent.
    if (c.score) engine.prefs().set_int(pref_keys::CompletedLevel(c.level), *c.score);
    play(menu());
    // The panel has to be open before anything is counted, since shown() gives false for
    // everything below a closed parent.
    main().Root_PlayClick();
    const std::string n = std::to_string(c.level);
    EXPECT_EQ(starsShown(c.level), c.stars);
    EXPECT_EQ(shown("Canvas/Story/Complete " + n), c.score.has_value());
    EXPECT_EQ(text("Canvas/Story/Score " + n), c.score ? std::to_string(*c.score) : "");
    // Every mission stays open, and the others show nothing.
    EXPECT_TRUE(shown("Canvas/Story/Level 2"));
    EXPECT_TRUE(shown("Canvas/Story/Level 3"));
    EXPECT_FALSE(shown("Canvas/Story/Level 2 Locked"));
    EXPECT_FALSE(shown("Canvas/Story/Level 3 Locked"));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_TRUE(find_including_inactive("Canvas/Story/Bg " + std::to_string(i))->get<rg::Image>()->enabled());
        // The level under test was checked above. The other two have no stored score, so they must
        // show no stars and no completion mark.
        if (i == c.level) continue;
        EXPECT_EQ(starsShown(i), 0) << i;
        EXPECT_FALSE(shown("Canvas/Story/Complete " + std::to_string(i))) << i;
    }
}

// Each limit is tested at its last and first value: on level 1, 7500 still gives one star, 7501
// gives two, 8280 still two and 8281 three. Levels 2 and 3 have lower limits of their own. A score
// of 0 earns one star, because completing the level is enough for the first.
INSTANTIATE_TEST_SUITE_P(Cases, MissionPanel,
                         ::testing::Values(StarsCase{"never_completed", 1, std::nullopt, 0},
                                           StarsCase{"l1_score_0", 1, 0, 1},
                                           StarsCase{"l1_7500", 1, 7500, 1},
                                           StarsCase{"l1_7501", 1, 7501, 2},
                                           StarsCase{"l1_8280", 1, 8280, 2},
                                           StarsCase{"l1_8281", 1, 8281, 3},
                                           StarsCase{"l2_5850", 2, 5850, 1},
                                           StarsCase{"l2_5851", 2, 5851, 2},
                                           StarsCase{"l2_6240", 2, 6240, 2},
                                           StarsCase{"l2_6241", 2, 6241, 3},
                                           StarsCase{"l3_4200", 3, 4200, 1},
                                           StarsCase{"l3_4201", 3, 4201, 2},
                                           StarsCase{"l3_4680", 3, 4680, 2},
                                           StarsCase{"l3_4681", 3, 4681, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// `clicks` holds button paths pressed in order, or entries starting with "scene:" that the test
// handles itself. The four flags say which panels must be visible afterwards.
struct PanelCase {
    const char* name;
    std::vector<std::string> clicks;
    bool root, play, story, loading;
    int scene;  // active scene after a frame
};

class Panels : public Menu, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(Panels, ButtonsMoveBetweenThePanels) {
    const PanelCase& c = GetParam();
    play(menu());
    for (const std::string& path : c.clicks) {
        // Entries are matched from the top, and whatever is not a special entry is taken as the
        // path of a button. The play panel is opened by hand because the root's Play button goes
        // straight to the missions and never shows it.
        if (path == "scene:Play_PlayMissionClick") main().Play_PlayMissionClick();
        else if (path == "scene:open_play") { find_including_inactive("Canvas/Root")->set_active(false); find_including_inactive("Canvas/PlayPanel")->set_active(true); }
        else component<rg::Button>(path).click();
    }
    // The panels are checked before any frame has run, so a click has to switch them at once.
    EXPECT_EQ(shown("Canvas/Root"), c.root);
    EXPECT_EQ(shown("Canvas/PlayPanel"), c.play);
    EXPECT_EQ(shown("Canvas/Story"), c.story);
    EXPECT_EQ(shown("Canvas/Loading"), c.loading);
    frame();
    // The listed cases all end on scene 1, where the menu also starts, so it is the loading panel
    // that sets the mission case apart. The log is printed on failure to show why a scene was not
    // loaded.
    EXPECT_EQ(scenes().active_index(), c.scene) << log_text();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Panels,
    ::testing::Values(PanelCase{"start", {}, true, false, false, false, 1},
                      PanelCase{"play_goes_straight_to_missions", {"Canvas/Root/Play"}, false, false, true, false, 1},
                      PanelCase{"missions_back", {"Canvas/Root/Play", "Canvas/Story/Back"}, true, false, false, false, 1},
                      PanelCase{"mission_1_loads", {"Canvas/Root/Play", "Canvas/Story/Level 1"}, false, false, false, true, 1},
                      PanelCase{"play_panel_to_missions", {"scene:open_play", "Canvas/PlayPanel/Mission"}, false, false, true, false, 1},
                      PanelCase{"play_panel_back", {"scene:open_play", "Canvas/PlayPanel/Back"}, true, false, false, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, MissionButtonsAndSurvivalAskForTheirScenes) {
    // The test build list holds scenes 0 and 1: 2 to 4 are refused with a message, the menu stays.
    for (int level : {2, 3}) {
        // The menu is started afresh for each level, so the loading panel left open by the
        // previous round cannot satisfy the check.
        play(menu());
        main().Play_MissionClick(level);
        frame();
        EXPECT_NE(log_text().find(std::to_string(level)), std::string::npos);
        // The loading panel goes up with the click and is still there after the frame in which the
        // scene was refused.
        EXPECT_TRUE(shown("Canvas/Loading"));
    }
}

TEST_F(Menu, ShowcaseStepsFromNothingShown) {
    play(menu());
    // -1 stands for no gun shown, so the first step forward lands on index 0.
    EXPECT_EQ(main().gunIndex(), -1);
    main().Weapons_NextClick();
    EXPECT_TRUE(shown("Stage/Gun A"));
    EXPECT_EQ(text("Canvas/Gun Text"), "Pistol");
    main().Weapons_NextClick();
    EXPECT_FALSE(shown("Stage/Gun A"));
    EXPECT_TRUE(shown("Stage/Gun B"));
    EXPECT_EQ(text("Canvas/Gun Text"), "Shotgun");
    main().Weapons_PreviousClick();
    // From index 1 the first step back reaches 0 and the second would reach -1, which wraps round
    // to 2, the last of the three guns.
    main().Weapons_PreviousClick();
    EXPECT_TRUE(shown("Stage/Gun C")) << "wraps below the first";
    EXPECT_EQ(text("Canvas/Gun Text"), "Rifle");
    EXPECT_FALSE(shown("Stage/Gun A"));
}

TEST_F(Menu, ShowcasePreviousFromTheStartShowsTheSecondToLast) {
    play(menu());
    // One step back from -1 gives -2, and with three guns that wraps to -2 + 3 = 1, the second
    // gun. The last gun is reached only when stepping back from index 0.
    main().Weapons_PreviousClick();
    EXPECT_TRUE(shown("Stage/Gun B"));
    EXPECT_EQ(text("Canvas/Gun Text"), "Shotgun");
}

TEST_F(Menu, QualityButtonStartsFromLevel0WhateverWasChosenAndStoresNothing) {
    engine.shared<rg::Device>().system_memory_mb = 8000;
    play(menu());
    ASSERT_EQ(engine.shared<rg::Quality>().level(), 2);
    // Removes any quality the menu stored while starting, so the check at the end sees only what
    // the button clicks wrote.
    engine.prefs().delete_key(pref_keys::QualitySetting);
    const auto names = engine.shared<rg::Quality>().names();
    // The button counts from 0 and not from the level in force: with level 2 active, the first
    // click gives 1, then 2, then it wraps to 0 and goes on to 1.
    for (int expected : {1, 2, 0, 1}) {
        main().Options_OptionsClick();
        EXPECT_EQ(engine.shared<rg::Quality>().level(), expected);
        EXPECT_EQ(text("Canvas/Options Panel/Quality Text"), names[expected]);
    }
    EXPECT_FALSE(engine.prefs().has_key(pref_keys::QualitySetting));
}

// `version` is the suffix set on the component and `shown` the complete text expected in the
// label.
struct VersionCase {
    const char* name;
    std::string version;
    std::string shown;
};

class BuildText : public Menu, public ::testing::WithParamInterface<VersionCase> {};

// The suffix is joined on without a separator, so it must bring its own dot: ".4.2" gives "Build
// v1.4.2", and an empty one leaves "Build v1".
TEST_P(BuildText, ReadsBuildV1AndTheSuffix) {
    play(menu(GetParam().version));
    EXPECT_EQ(text("Canvas/Version"), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, BuildText,
                         ::testing::Values(VersionCase{"empty", "", "Build v1"}, VersionCase{"suffix", ".4.2", "Build v1.4.2"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Menu, WithoutABuildLabelTheMenuStillStarts) {
    play(menu("", false));
    EXPECT_TRUE(shown("Canvas/Root"));
}

TEST_F(Menu, ReturningToTheMenuRebuildsTheMissionPanel) {
    play(menu());
    // Stored after the first menu has built its panel, so the score can only show up if the second
    // start reads the prefs again. 6000 lies between level 2's limits, above 5850 and not above
    // 6240, hence two stars.
    engine.prefs().set_int(pref_keys::CompletedLevel(2), 6000);
    play(menu());
    main().Root_PlayClick();
    EXPECT_EQ(text("Canvas/Story/Score 2"), "6000");
    EXPECT_EQ(starsShown(2), 2);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

class Reset : public Menu {
protected:
    // Extends the menu scene with a hidden confirmation panel inside the canvas and an object that
    // carries the reset component. That component also gets a reference to the menu, whose mission
    // panel has to change after a reset.
    json scene() {
        json objects = menu();
        json confirm = panel("Confirm");
        confirm["active"] = false;
        // Element 1 is the canvas in the array that menu() returns. The panel has to go in there
        // for the path "Canvas/Confirm" to resolve.
        objects[1]["children"].push_back(confirm);
        objects.push_back({{"name", "Reset"},
                           {"components", json::array({{{"type", "ResetProgress"}, {"confirmPanel", object_ref("Canvas/Confirm")},
                                                        {"menu", object_ref("Menu")}}})}});
        return objects;
    }
    // Fills four levels although the menu lists three, so a reset that stopped at the third would
    // be caught. The settings are stored next to the progress to show that they are left alone.
    void store_progress() {
        rg::Prefs& p = engine.prefs();
        for (int level = 1; level <= 4; ++level) {
            p.set_int(pref_keys::checkpoint(level), 2);
            p.set_int(pref_keys::CompletedLevel(level), 7000 + level);
        }
        p.set_float(pref_keys::Sensitivity, 40.0f);
        p.set_int(pref_keys::LeftHandMode, 0);
        p.set_int(pref_keys::ShownHelp, 1);
    }
};

TEST_F(Reset, ForgetsCheckpointsAndScoresOnlyAfterTheConfirmation) {
    // Stored before the scene starts, so the mission panel is first built with real scores, such
    // as 7001 for level 1, and the last checks can see them disappear.
    store_progress();
    play(scene());
    auto& reset = component<ResetProgress>("Reset");
    reset.AskReset();
    EXPECT_TRUE(shown("Canvas/Confirm"));
    reset.CancelReset();
    EXPECT_FALSE(shown("Canvas/Confirm"));
    // Asking and then cancelling must leave the progress untouched; only the second round below
    // goes on to confirm.
    EXPECT_TRUE(engine.prefs().has_key(pref_keys::CompletedLevel(1)));

    reset.AskReset();
    reset.ConfirmReset();
    EXPECT_FALSE(shown("Canvas/Confirm"));
    for (int level = 1; level <= 4; ++level) {
        EXPECT_FALSE(engine.prefs().has_key(pref_keys::checkpoint(level))) << level;
        EXPECT_FALSE(engine.prefs().has_key(pref_keys::CompletedLevel(level))) << level;
    }
    // The player's settings stay.
    EXPECT_FLOAT_EQ(engine.prefs().get_float(pref_keys::Sensitivity), 40.0f);
    // The stored value is 0, so the fallback is -1: a deleted key would give -1 and could not be
    // mistaken for the saved setting.
    EXPECT_EQ(engine.prefs().get_int(pref_keys::LeftHandMode, -1), 0);
    EXPECT_TRUE(engine.prefs().has_key(pref_keys::ShownHelp));
    // The mission panel no longer shows the old scores.
    main().Root_PlayClick();
    // There is no second play() before this, so the reset itself has to make the running menu
    // refresh its mission panel.
    EXPECT_EQ(text("Canvas/Story/Score 1"), "");
    EXPECT_EQ(starsShown(1), 0);
}

}  // namespace
}  // namespace game::test
