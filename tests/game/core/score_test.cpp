// The score read-out and the kill popups, as the enemies drive them when zombies die.

#include <gtest/gtest.h>

#include "core_fixture.hpp"
#include "engine/anim/clip_player.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/text.hpp"
#include "game/core/score_controller.hpp"

namespace game::test {
namespace {

// Scores kills and headshots through the controllers' static calls, then compares the read-out
// text, the engine-wide total and the popups' playing state. The fixture writes a half-second
// popup clip, then loads a scene whose popup objects refer to it. Popups and points are separate
// calls, so a test can see one without the other. A level load with the read-out present starts
// the total from zero.
const std::string popupClip =
    R"({"clip": "anim/test/Popup", "length": 0.5, "curves": [{"property": "scale.x", "keys": [[0, 1], [0.5, 2]]}]})";

// The text starts as "Score: 999", so reading "Score: 0" later proves that it was rewritten at the
// level start. The sounds have play_on_awake off, so one that is playing was started by a popup.
const std::string scoreLevel =
    R"({"name": "Score Text", "components": [{"type": "Text", "text": "Score: 999"}, {"type": "ScoreController"}]},
       {"name": "Kill Points", "components": [{"type": "ClipPlayer", "clips": ["anim/test/Popup"]},
          {"type": "AudioSource", "clip": "sounds/gunshot", "play_on_awake": false},
          {"type": "KillPointController", "popupClip": "anim/test/Popup"}]},
       {"name": "Headshot Points", "components": [{"type": "ClipPlayer", "clips": ["anim/test/Popup"]},
          {"type": "AudioSource", "clip": "sounds/gunshot", "play_on_awake": false},
          {"type": "HeadshotPointController", "popupClip": "anim/test/Popup"}]},)" +
    manager_object();

struct Score : CoreFixture {
    void SetUp() override {
        // The clip file has to exist before the level loads, because the scene's ClipPlayers name
        // it.
        write_content("anim/test/Popup.clip.json", popupClip);
        load_level(scoreLevel);
    }
    std::string readOut() { return find_including_inactive("Score Text")->get<rg::Text>()->text; }
    // Both the animation and the sound must be running; either one alone counts as not played.
    bool popupPlayed(const char* name) {
        rg::GameObject* popup = find_including_inactive(name);
        return popup->get<rg::ClipPlayer>()->is_playing() && popup->get<rg::AudioSource>()->is_playing();
    }
    /// What a dying zombie does.
    void kill(bool headshot) {
        if (headshot) HeadshotPointController::ShowHeadshotKillPoints(engine);
        else KillPointController::ShowKillPoints(engine);
        ScoreController::IncreaseScore(engine, headshot ? ScoreController::headshotPoints : ScoreController::killPoints);
    }
};

TEST_F(Score, StartsAtZeroAtTheLevelStart) {
    EXPECT_EQ(readOut(), "Score: 0");
    EXPECT_EQ(ScoreController::GetScore(engine), 0);
}

TEST_F(Score, ThreeKillsAndOneHeadshotMake450) {
    kill(false);
    kill(true);
    kill(false);
    kill(false);
    // Three kills at 100 and one headshot at 150: 300 + 150 = 450.
    EXPECT_EQ(readOut(), "Score: 450");
    EXPECT_EQ(ScoreController::GetScore(engine), 450);
}

TEST_F(Score, ARestartCountsFromZeroAgain) {
    kill(false);
    kill(true);
    manager()->ReloadLevel();
    step(1.7);
    ASSERT_EQ(engine.log().count(levelLoaded), 2u);
    EXPECT_EQ(ScoreController::GetScore(engine), 0);
    EXPECT_EQ(readOut(), "Score: 0");
}

TEST_F(Score, EachKillPlaysItsPopupWithItsSound) {
    kill(false);
    EXPECT_TRUE(popupPlayed("Kill Points"));
    EXPECT_FALSE(popupPlayed("Headshot Points"));
    // Outlasts the 0.5 s popup clip, so the first popup's animation is over before the headshot.
    step(0.6);
    kill(true);
    EXPECT_TRUE(popupPlayed("Headshot Points"));
}

TEST_F(Score, DuringTheRestartFadeAKillScoresWithoutItsPopupButAHeadshotStillShowsOne) {
    manager()->ReloadLevel();
    // No frame has run since ReloadLevel, so the old scene and its popups are still there while
    // the restart is pending.
    kill(false);
    EXPECT_FALSE(popupPlayed("Kill Points"));
    EXPECT_EQ(ScoreController::GetScore(engine), 100);
    kill(true);
    EXPECT_TRUE(popupPlayed("Headshot Points"));
    EXPECT_EQ(readOut(), "Score: 250");
}

TEST_F(Score, WithoutTheHudTheScoreStillCounts) {
    // Replaces the scene that SetUp loaded, where the total was set to 0; the 100 expected below
    // therefore builds on that zero.
    load_level(manager_object());
    ScoreController::IncreaseScore(engine, 100);
    KillPointController::ShowKillPoints(engine);  // the popup of the earlier scene is gone: skipped
    HeadshotPointController::ShowHeadshotKillPoints(engine);
    EXPECT_EQ(ScoreController::GetScore(engine), 100) << "class-wide: nothing reset it in a level without the read-out";
}

TEST(LifeManager, ShowsLivesAsXAndTheNumber) {
    rg::Engine engine;
    // This test has no fixture, so it registers the game's types itself before it adds a
    // LifeManager.
    game::register_game_types(engine.types());
    rg::GameObject& hud = engine.world().create("Lives");
    auto& text = hud.add<rg::Text>();
    auto& lives = hud.add<LifeManager>();
    lives.lifesText = &text;
    lives.SetLife(3);
    EXPECT_EQ(text.text, "x 3");
    lives.TriggerAnimationSequence();  // no animation or sound set: skipped
    lives.PlayLifeLostFX();
}

}  // namespace
}  // namespace game::test
