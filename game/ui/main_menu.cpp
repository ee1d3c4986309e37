/*
 * Runs the front-end menu: settings are prepared in `awake`, panels and mission results in
 * `start`, and from then on button clicks drive it. Navigation clicks swap panels, while mission
 * and survival clicks put up the loading panel and start an asynchronous scene load. Stored
 * preferences are the link to earlier sessions: `UnlockStory` reads the mission scores from them
 * and the quality methods read and write the graphics level. Weapon and quality browsing each keep
 * an index that wraps round with `mod`.
 */
#include "game/ui/main_menu.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/view/device.hpp"
#include "engine/view/quality.hpp"
#include "game/core/pref_keys.hpp"
#include "game/view/default_sensitivity.hpp"

namespace game {

namespace {

// An unset reference is skipped, so a scene may leave out panels and the callers need no checks of
// their own.
void show(const rg::Ref<rg::GameObject>& object, bool shown) {
    if (rg::GameObject* o = object.get()) o->set_active(shown);
}

void set_text(const rg::Ref<rg::Text>& label, std::string text) {
    if (rg::Text* t = label.get()) t->text = std::move(text);
}

// Without a `SceneManager` system in the engine this does nothing.
void load_scene(rg::Engine& engine, int index) {
    if (auto* scenes = engine.system<rg::SceneManager>()) scenes->load_async(index);
}

}  // namespace

void MainMenu::awake() {
    rg::Prefs& prefs = engine().prefs();
    // Written only when the key is absent, so a sensitivity the player has already stored survives
    // each return to the menu.
    if (!prefs.has_key(pref_keys::Sensitivity))
        prefs.set_float(pref_keys::Sensitivity, engine().shared<DefaultSensitivity>().defaultSensitivity());
    // The order matters: the first call chooses `qualityIndex_`, the second applies it.
    SetDefaultQuality();
    SetQuality();
}

// A stored choice wins over the memory test. Otherwise the larger limit is tested first, since
// 6000 MB would pass both: 4000 MB gives 2, 3000 MB gives 1, and 1500 MB leaves the index at its
// initial 0.
void MainMenu::SetDefaultQuality() {
    rg::Prefs& prefs = engine().prefs();
    if (prefs.has_key(pref_keys::QualitySetting)) {
        qualityIndex_ = prefs.get_int(pref_keys::QualitySetting);
        return;
    }
    const int memory = engine().shared<rg::Device>().system_memory_mb;
    if (memory >= highQualityMemoryMb) qualityIndex_ = 2;
    else if (memory >= mediumQualityMemoryMb) qualityIndex_ = 1;
}

void MainMenu::SetQuality() {
    rg::Quality& quality = engine().shared<rg::Quality>();
    // Returns before the write below as well, so the preference is stored only when the level
    // really changes.
    if (qualityIndex_ == quality.level()) return;
    quality.set_level(qualityIndex_, true, engine().log());
    engine().prefs().set_int(pref_keys::QualitySetting, qualityIndex_);
}

void MainMenu::start() {
    engine().time().set_time_scale(1.0f);
    SetupMenu();
}

void MainMenu::SetupMenu() {
    show(rootPanel, true);
    show(playPanel, false);
    show(playStoryPanel, false);

    // Subscribes one handler to a button's click, skipping unset buttons. `operation` is captured
    // by value because the handler outlives this call; taking the menu as an argument lets each
    // lambda stay free of captures and fix its own mission number.
    const auto wire = [this](const rg::Ref<rg::Button>& button, auto operation) {
        if (rg::Button* b = button.get()) b->on_click.subscribe(*this, [this, operation] { operation(*this); });
    };
    wire(root_playButton, [](MainMenu& m) { m.Root_PlayClick(); });
    wire(play_playMissionButton, [](MainMenu& m) { m.Play_PlayMissionClick(); });
    wire(play_playSurvivalButton, [](MainMenu& m) { m.Play_PlaySurvivalClick(); });
    wire(play_backButton, [](MainMenu& m) { m.Play_BackClick(); });
    wire(playMission_level1, [](MainMenu& m) { m.Play_MissionClick(1); });
    wire(playMission_level2, [](MainMenu& m) { m.Play_MissionClick(2); });
    wire(playMission_level3, [](MainMenu& m) { m.Play_MissionClick(3); });
    wire(playMission_backButton, [](MainMenu& m) { m.PlayMission_BackClick(); });

    // A `version` of ".2" gives "Build v1.2".
    if (versionText) set_text(versionText, "Build v1" + version);
    UnlockStory();
}

// Works in two passes: everything is first put in the "not completed" state, then missions with a
// stored score are filled in. `ResetProgress` calls this again after deleting the scores, and
// without the first pass the old stars and numbers would stay on screen.
void MainMenu::UnlockStory() {
    // Pointers to the members let one loop serve all three missions; entry 0 belongs to mission 1.
    const rg::Ref<rg::GameObject>* stars[3] = {&level1Stars, &level2Stars, &level3Stars};
    const rg::Ref<rg::GameObject>* complete[3] = {&level1CompleteUI, &level2CompleteUI, &level3CompleteUI};
    const rg::Ref<rg::Text>* scores[3] = {&level1Score, &level2Score, &level3Score};
    const rg::Ref<rg::Image>* backgrounds[3] = {&level1BgImage, &level2BgImage, &level3BgImage};
    for (int i = 0; i < 3; ++i) {
        loadStars(stars[i]->get(), 0);
        show(*complete[i], false);
        set_text(*scores[i], "");
    }
    // Every mission is open; the locked buttons stay hidden.
    show(level2Btn, true);
    show(level3Btn, true);
    show(level2BtnLocked, false);
    show(level3BtnLocked, false);
    for (const auto* background : backgrounds)
        if (rg::Image* image = background->get()) image->set_enabled(true);

    const rg::Prefs& prefs = engine().prefs();
    for (int i = 0; i < 3; ++i) {
        // Keys count missions from 1, the arrays from 0.
        const std::string key = pref_keys::CompletedLevel(i + 1);
        // The presence of the key marks completion, not its value: a stored score of 0 still shows
        // the mission as complete, with one star.
        if (!prefs.has_key(key)) continue;
        const int score = prefs.get_int(key);
        show(*complete[i], true);
        set_text(*scores[i], std::to_string(score));
        loadStars(stars[i]->get(), CalStars(score, twoStarLimits[i], threeStarLimits[i]));
    }
}

void MainMenu::loadStars(rg::GameObject* stars, int count) {
    if (!stars) return;
    const rg::Transform& parent = stars->transform();
    // With three children and a count of 2, children 0 and 1 are on and child 2 is off; a count of
    // 0 hides them all. The index is cast so that the comparison is between signed numbers.
    for (std::size_t i = 0; i < parent.child_count(); ++i)
        parent.child(i).game_object().set_active(static_cast<int>(i) < count);
}

int MainMenu::CalStars(int score, int twoStars, int threeStars) {
    // Both limits are exclusive and the higher goes first. For mission 1 (7500 and 8280), 7500
    // gives 1 star, 7501 and 8280 give 2, and 8281 gives 3.
    if (score > threeStars) return 3;
    if (score > twoStars) return 2;
    return 1;
}

// Goes straight to the mission panel; `playPanel` is not on this path.
void MainMenu::Root_PlayClick() {
    show(rootPanel, false);
    show(playStoryPanel, true);
}

void MainMenu::Play_PlayMissionClick() {
    show(playPanel, false);
    show(playStoryPanel, true);
}

void MainMenu::Play_PlaySurvivalClick() {
    // The panel goes up before the load is requested, so the player sees it while the scene loads
    // in the background.
    showLoadingPanel();
    load_scene(engine(), survivalScene);
}

void MainMenu::Play_BackClick() {
    show(playPanel, false);
    show(rootPanel, true);
}

void MainMenu::PlayMission_BackClick() {
    show(playStoryPanel, false);
    show(rootPanel, true);
}

void MainMenu::Play_MissionClick(int level) {
    showLoadingPanel();
    // The mission number is used directly as the scene index, without a range check, so callers
    // pass 1 to 3.
    load_scene(engine(), level);
}

// Hides all three panels because the mission and survival buttons sit on different ones and both
// come through here.
void MainMenu::showLoadingPanel() {
    show(rootPanel, false);
    show(playPanel, false);
    show(playStoryPanel, false);
    show(loadingPanel, true);
}

void MainMenu::Options_OptionsClick() {
    rg::Quality& quality = engine().shared<rg::Quality>();
    const std::vector<std::string> names = quality.names();
    // An empty list would make `mod` divide by zero.
    if (names.empty()) return;
    // With three quality names, repeated clicks from 0 select 1, 2 and then 0 again.
    qualityLevel_ = mod(qualityLevel_ + 1, static_cast<int>(names.size()));
    quality.set_level(qualityLevel_, true, engine().log());
    set_text(qualityText, names[static_cast<std::size_t>(qualityLevel_)]);
}

// Leaves `gunIndex_` alone, so the next `SetWeapon` continues from the weapon last selected.
void MainMenu::clearGuns() {
    for (const rg::Ref<rg::GameObject>& gun : guns) show(gun, false);
}

void MainMenu::SetWeapon(int direction) {
    if (guns.empty()) return;
    // -1 means that no weapon has been selected yet, so there is none to hide.
    if (gunIndex_ >= 0) show(guns[static_cast<std::size_t>(gunIndex_)], false);
    // From -1 a step of 1 gives 0. With four guns, a step of 1 from 3 wraps to 0, and a step of -1
    // from 0 gives `mod(-1, 4)`, which is 3.
    gunIndex_ = mod(gunIndex_ + direction, static_cast<int>(guns.size()));
    const auto index = static_cast<std::size_t>(gunIndex_);
    // The scene fills `guns` and `gunTexts` separately, so their lengths can differ. A weapon
    // without a caption is still shown, with the label emptied so that the previous weapon's
    // caption does not remain.
    if (index < gunTexts.size()) {
        set_text(gunText, gunTexts[index]);
    } else {
        set_text(gunText, "");
        engine().log().warning("MainMenu on \"" + game_object().name() + "\": gunTexts has no caption for weapon " +
                               std::to_string(gunIndex_) + " (" + std::to_string(gunTexts.size()) + " captions for " +
                               std::to_string(guns.size()) + " weapons)");
    }
    show(guns[index], true);
}

// Binds names to members for the type registry. The strings are separate from the identifiers, so
// renaming a member does not rename its entry.
void MainMenu::describe(rg::TypeBuilder<MainMenu>& t) {
    t.field("rootPanel", &MainMenu::rootPanel);
    t.field("playPanel", &MainMenu::playPanel);
    t.field("playStoryPanel", &MainMenu::playStoryPanel);
    t.field("loadingPanel", &MainMenu::loadingPanel);
    t.field("weaponsStage", &MainMenu::weaponsStage);
    t.field("root_playButton", &MainMenu::root_playButton);
    t.field("root_weaponButton", &MainMenu::root_weaponButton);
    t.field("root_optionsButton", &MainMenu::root_optionsButton);
    t.field("weapons_backButton", &MainMenu::weapons_backButton);
    t.field("options_backButton", &MainMenu::options_backButton);
    t.field("play_playMissionButton", &MainMenu::play_playMissionButton);
    t.field("play_playSurvivalButton", &MainMenu::play_playSurvivalButton);
    t.field("play_backButton", &MainMenu::play_backButton);
    t.field("playMission_level1", &MainMenu::playMission_level1);
    t.field("playMission_level2", &MainMenu::playMission_level2);
    t.field("playMission_level3", &MainMenu::playMission_level3);
    t.field("playMission_backButton", &MainMenu::playMission_backButton);
    t.field("options_optionsButton", &MainMenu::options_optionsButton);
    t.field("qualityText", &MainMenu::qualityText);
    t.field("weaponsNextButton", &MainMenu::weaponsNextButton);
    t.field("weaponsPreviousButton", &MainMenu::weaponsPreviousButton);
    t.field("guns", &MainMenu::guns);
    t.field("gunTexts", &MainMenu::gunTexts);
    t.field("gunText", &MainMenu::gunText);
    t.field("level1Score", &MainMenu::level1Score);
    t.field("level2Score", &MainMenu::level2Score);
    t.field("level3Score", &MainMenu::level3Score);
    t.field("level1Stars", &MainMenu::level1Stars);
    t.field("level2Stars", &MainMenu::level2Stars);
    t.field("level3Stars", &MainMenu::level3Stars);
    t.field("level1CompleteUI", &MainMenu::level1CompleteUI);
    t.field("level2CompleteUI", &MainMenu::level2CompleteUI);
    t.field("level3CompleteUI", &MainMenu::level3CompleteUI);
    t.field("level1BgImage", &MainMenu::level1BgImage);
    t.field("level2BgImage", &MainMenu::level2BgImage);
    t.field("level3BgImage", &MainMenu::level3BgImage);
    t.field("level2Btn", &MainMenu::level2Btn);
    t.field("level3Btn", &MainMenu::level3Btn);
    t.field("level2BtnLocked", &MainMenu::level2BtnLocked);
    t.field("level3BtnLocked", &MainMenu::level3BtnLocked);
    t.field("version", &MainMenu::version);
    t.field("versionText", &MainMenu::versionText);
    t.method("Root_PlayClick", &MainMenu::Root_PlayClick);
    t.method("Play_PlayMissionClick", &MainMenu::Play_PlayMissionClick);
    t.method("Play_PlaySurvivalClick", &MainMenu::Play_PlaySurvivalClick);
    t.method("Play_BackClick", &MainMenu::Play_BackClick);
    t.method("PlayMission_BackClick", &MainMenu::PlayMission_BackClick);
    t.method("Play_MissionClick", &MainMenu::Play_MissionClick);
    // `SetupMenu` wires no button to the weapon and options clicks; registering them here makes
    // them available by name.
    t.method("Weapons_NextClick", &MainMenu::Weapons_NextClick);
    t.method("Weapons_PreviousClick", &MainMenu::Weapons_PreviousClick);
    t.method("Options_OptionsClick", &MainMenu::Options_OptionsClick);
    t.method("clearGuns", &MainMenu::clearGuns);
}

}  // namespace game
