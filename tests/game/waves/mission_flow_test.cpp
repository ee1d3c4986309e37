/*
 * Plays whole missions in fixed frames: it waits for an announcement, kills the wave's zombies and
 * compares the time of the next event with the time of the kill. Progress is kept in the
 * preferences, "checkpoint1" for the wave to start from and "CompletedLevel_1" for the score, so a
 * test that wants a stored checkpoint must write it before start(). The wave plan counts from 0,
 * while checkpoints and announcements count from 1. Besides the full run, the tests cover waits,
 * damaged checkpoints, the fire button and the progress routines.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/prefs/prefs.hpp"
#include "engine/services/path_follower.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/touch_controls.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/score_controller.hpp"
#include "game/waves/enemy_wave_manager.hpp"
#include "wave_test_support.hpp"

namespace game::test {
namespace {

using ::testing::ElementsAre;

// An event may come one frame late, with half a frame to spare for rounding; two frames late
// fails.
constexpr double kTolerance = 1.5 * kFrame;

/// Plays every wave: kills the wave's zombies once its announcement has gone, and notes when
/// each last kill happened.
std::vector<double> play_all_waves(Mission& mission, int waves) {
    // Entry i holds the last kill of wave i + 1. The checks are EXPECT and not ASSERT because
    // ASSERT can be used only in functions that return void.
    std::vector<double> last_kills;
    for (int w = 0; w < waves; ++w) {
        // With 7 waves, w = 5 gives "Wave 6 of 7" and w = 6 gives "Final Wave".
        const std::string expected = w + 1 < waves ? "Wave " + std::to_string(w + 1) + " of " + std::to_string(waves)
                                                   : std::string("Final Wave");
        EXPECT_TRUE(mission.run_until([&] { return mission.announcement() == expected; })) << expected;
        EXPECT_TRUE(mission.run_until([&] { return mission.announcement().empty(); })) << expected;
        EXPECT_GT(mission.kill_all(), 0) << expected;
        last_kills.push_back(mission.now());
    }
    return last_kills;
}

TEST(MissionFlow, FreshSevenWaveMissionAnnouncesEachWaveCompletesAndLoadsTheNextScene) {
    MissionPlan plan;
    // Index 3 is the fourth wave, so the checkpoint stored further down is 4.
    plan.waves[3].checkPoint = true;
    Mission mission(plan);
    mission.start();
    EXPECT_TRUE(mission.world().find("StoryText")) << "the opening radio message shows from wave 1";

    std::vector<double> kills = play_all_waves(mission, 7);
    EXPECT_EQ(mission.engine.prefs().get_int("checkpoint1", -1), 4);

    ASSERT_TRUE(mission.run_until([&] { return mission.announcement() == "Mission Complete"; }));
    EXPECT_THAT(mission.texts_shown(), ElementsAre("Wave 1 of 7", "Wave 2 of 7", "Wave 3 of 7", "Wave 4 of 7",
                                                   "Wave 5 of 7", "Wave 6 of 7", "Final Wave", "Mission Complete"));
    // Between waves: placed 2 s after the last kill, announced 2 s after that.
    for (int w = 1; w < 7; ++w) {
        const std::string text = w + 1 < 7 ? "Wave " + std::to_string(w + 1) + " of 7" : std::string("Final Wave");
        // kills[w - 1] belongs to the wave before the announced one: for w = 1, "Wave 2 of 7" is
        // measured from kills[0], the end of wave 1.
        EXPECT_NEAR(mission.time_shown(text) - kills[w - 1], 4.0, kTolerance) << text;
    }
    EXPECT_NEAR(mission.time_shown("Mission Complete") - kills[6], 3.5, kTolerance);
    // The reloading flag doubles as a lock: it is already up although no restart was asked for.
    EXPECT_TRUE(mission.engine.shared<GameManager>().reloading) << "no restart once the mission is complete";
    const int score = mission.engine.shared<ScoreController>().score;
    EXPECT_GT(score, 0);
    EXPECT_EQ(mission.engine.prefs().get_int("CompletedLevel_1", -1), score);
    // After the seventh wave the index has moved one past the last, to 8.
    EXPECT_EQ(mission.engine.shared<EnemyWaveManager>().waveIndex(), 8);

    const double complete_at = mission.now();
    ASSERT_TRUE(mission.run_until([&] { return mission.scenes().active_index() == 2; }, 10.0));
    EXPECT_NEAR(mission.now() - complete_at, 5.5, kTolerance);
    // A finished mission drops its checkpoint, so playing it again begins at wave 1.
    EXPECT_FALSE(mission.engine.prefs().has_key("checkpoint1"));
}

TEST(MissionFlow, AQuickKillLeavesTheNextAnnouncementItsFullTimeAndMissionCompleteStays) {
    MissionPlan plan;
    // This replaces the default seven waves with four default ones, each of which brings two
    // zombies.
    plan.waves = std::vector<WavePlan>(4);
    Mission mission(plan);
    mission.start();
    // Returns the time at which the text is first seen. On a timeout it records a failure and
    // still returns the current time, so the checks after it run as well.
    auto appears = [&](const std::string& text) {
        EXPECT_TRUE(mission.run_until([&] { return mission.announcement() == text; })) << text;
        return mission.now();
    };

    appears("Wave 1 of 4");
    ASSERT_TRUE(mission.run_until([&] { return mission.announcement().empty(); }));
    mission.kill_all();

    // Killed 1 s after its announcement: that announcement's hider is still waiting.
    appears("Wave 2 of 4");
    mission.step(1.0);
    ASSERT_EQ(mission.kill_all(), 2);

    const double third = appears("Wave 3 of 4");
    ASSERT_TRUE(mission.run_until([&] { return mission.announcement() != "Wave 3 of 4"; }, 10.0));
    // An announcement takes 1.2 + 3.0 = 4.2 seconds from its appearance until it is hidden. A
    // shorter time here would mean that a hider left over from an earlier wave had removed it.
    EXPECT_NEAR(mission.now() - third, 1.2 + 3.0, kTolerance) << "on screen its full time, then hidden";
    EXPECT_EQ(mission.announcement(), "");
    mission.kill_all();

    // The last wave killed half a second after "Final Wave": its hider falls after the notice.
    appears("Final Wave");
    // The notice comes 3.5 seconds after the kill, 4.0 after "Final Wave", while that text's hider
    // is due at 4.2. The hider therefore runs with the notice already on screen and must leave it
    // alone.
    mission.step(0.5);
    ASSERT_EQ(mission.kill_all(), 2);
    const double complete = appears("Mission Complete");
    // Five seconds is just short of the 5.5 at which the next scene loads, so the notice and the
    // old scene are both still there.
    mission.step(5.0);
    EXPECT_EQ(mission.announcement(), "Mission Complete") << "stays until the next scene loads";
    EXPECT_EQ(mission.scenes().active_index(), 1);
    EXPECT_TRUE(mission.run_until([&] { return mission.scenes().active_index() == 2; }, 2.0));
    EXPECT_NEAR(mission.now() - complete, 5.5, kTolerance);
    EXPECT_THAT(mission.texts_shown(),
                ElementsAre("Wave 1 of 4", "Wave 2 of 4", "Wave 3 of 4", "Final Wave", "Mission Complete"));
}

TEST(MissionFlow, StoredCheckpointStartsAtThatWaveWithoutTheRadioMessage) {
    MissionPlan plan;
    for (int w = 0; w < 7; ++w) {
        // Each wave starts at the waypoint where the one before it stops, so the start waypoint
        // shows which wave was chosen: checkpoint 4 is index 3 and gives waypoint 3.
        plan.waves[w].startWaypoint = w;
        plan.waves[w].stopAtWaypoint = w + 1;
    }
    Mission mission(plan);
    mission.engine.prefs().set_int("checkpoint1", 4);
    mission.start();

    ASSERT_TRUE(mission.run_until([&] { return !mission.announcement().empty(); }));
    EXPECT_EQ(mission.announcement(), "Wave 4 of 7");
    EXPECT_FALSE(mission.world().find("StoryText"));
    auto* follower = mission.world().find("Player")->get<rg::PathFollower>();
    EXPECT_EQ(follower->start_waypoint, 3);
    // The player may already have moved on from the start waypoint by now, so only a lower bound
    // is checked.
    EXPECT_GE(follower->current_waypoint(), 3);
}

// The waits between waves do not apply to the first one: its text and its two zombies are there as
// soon as start() returns.
TEST(MissionFlow, TheFirstWaveOfASceneIsPlacedAndAnnouncedAtOnce) {
    Mission mission;
    mission.start();
    EXPECT_EQ(mission.announcement(), "Wave 1 of 7");
    EXPECT_EQ(mission.living_zombies().size(), 2u);
}

struct DelayCase {
    float levelWaveDelay;
    double placed_after;
    double announced_after;
};

class WaveDelay : public ::testing::TestWithParam<DelayCase> {};

TEST_P(WaveDelay, NextWaveIsPlacedAndAnnouncedAfterTheDesignedWaits) {
    MissionPlan plan;
    plan.levelWaveDelay = GetParam().levelWaveDelay;
    Mission mission(plan);
    mission.start();
    mission.step(4.0);
    ASSERT_EQ(mission.kill_all(), 2);
    const double ended = mission.now();
    mission.frame();  // the zombies' death processing; the wave ends
    ASSERT_TRUE(mission.run_until([&] { return !mission.living_zombies().empty(); }));
    EXPECT_NEAR(mission.now() - ended, GetParam().placed_after, kTolerance);
    // With a delay of 2 the text comes before the zombies, so it may have come and gone by the
    // time this wait begins. The recorded time is accepted in that case, and is what the next
    // check measures.
    ASSERT_TRUE(mission.run_until([&] { return mission.announcement() == "Wave 2 of 7"; }) ||
                mission.time_shown("Wave 2 of 7") > 0);
    EXPECT_NEAR(mission.time_shown("Wave 2 of 7") - ended, GetParam().announced_after, kTolerance);
}

// A delay of 2 moves the placing from 2 to 6 seconds after the kill, while the announcement stays
// at 4. The text thus comes 2 seconds after the zombies in the first case and 2 seconds before
// them in the second.
INSTANTIATE_TEST_SUITE_P(MissionFlow, WaveDelay,
                         ::testing::Values(DelayCase{0.0f, 2.0, 4.0}, DelayCase{2.0f, 6.0, 4.0}));

TEST(MissionFlow, FireButtonIsOffForTheFirstSecondAfterAWaveEnds) {
    Mission mission;
    mission.start();
    auto* fire = mission.world().find("Fire-Button")->get<rg::TouchButton>();
    EXPECT_FALSE(fire->enabled()) << "the level start pauses fire too";
    // The button has to be seen on again before the kill; otherwise the check after it could be
    // met by the pause from the level start.
    mission.step(3.0);
    EXPECT_TRUE(fire->enabled());

    mission.kill_all();
    const double ended = mission.now();
    mission.frame();
    EXPECT_FALSE(fire->enabled());
    ASSERT_TRUE(mission.run_until([&] { return fire->enabled(); }, 3.0));
    EXPECT_NEAR(mission.now() - ended, 1.0, kTolerance);
}

struct DamagedCheckpoint {
    int stored;
};

class StoredCheckpointOutsideTheWaves : public ::testing::TestWithParam<DamagedCheckpoint> {};

TEST_P(StoredCheckpointOutsideTheWaves, StartsAtWaveOneWithOneWarning) {
    Mission mission;
    mission.engine.prefs().set_int("checkpoint1", GetParam().stored);
    mission.start();
    EXPECT_EQ(mission.announcement(), "Wave 1 of 7");
    EXPECT_NE(mission.announcement(), "Mission Complete");
    const std::string warning = "Stored checkpoint " + std::to_string(GetParam().stored) +
                                " (\"checkpoint1\") is outside this mission's waves 1 to 7; starting at wave 1";
    EXPECT_EQ(mission.engine.log().count(warning), 1u);
    // Five seconds is longer than the 4.2 an announcement stays up, so the text must be gone by
    // now.
    mission.step(5.0);
    EXPECT_EQ(mission.announcement(), "");
    // An index past the last wave is also what a finished mission leaves behind, so this makes
    // sure that a stored 8 was not taken for a completed level.
    EXPECT_FALSE(mission.engine.prefs().has_key("CompletedLevel_1"));
}

// 0 and 8 are the nearest values outside 1 to 7; -3 and 1000 lie far out on either side.
INSTANTIATE_TEST_SUITE_P(MissionFlow, StoredCheckpointOutsideTheWaves,
                         ::testing::Values(DamagedCheckpoint{0}, DamagedCheckpoint{8}, DamagedCheckpoint{-3},
                                           DamagedCheckpoint{1000}));

// The upper bound is inclusive: 7 of 7 is accepted and starts at the final wave, with no warning
// of any kind in the log.
TEST(MissionFlow, StoredCheckpointOfTheLastWaveIsStillValid) {
    Mission mission;
    mission.engine.prefs().set_int("checkpoint1", 7);
    mission.start();
    ASSERT_TRUE(mission.run_until([&] { return !mission.announcement().empty(); }));
    EXPECT_EQ(mission.announcement(), "Final Wave");
    EXPECT_EQ(mission.engine.log().count(rg::LogLevel::warning), 0u);
}

TEST(MissionFlow, MissingNextWeaponDisplayIsLoggedAndPlayGoesOn) {
    MissionPlan plan;
    // The null takes away the director's reference to the display. The error must be logged once,
    // and the first wave must still be announced.
    plan.director_overrides = {{"nextWeapon", nullptr}};
    Mission mission(plan);
    mission.start();
    EXPECT_EQ(mission.engine.log().count("'Next Weapon' Slider not set and/or parent slider game object"), 1u);
    EXPECT_EQ(mission.announcement(), "Wave 1 of 7");
}

TEST(MissionFlow, SceneAnimationCanRunTheProgressRoutinesByName) {
    MissionPlan plan;
    plan.extra_objects = json::array({{{"name", "Progress"}, {"components", json::array({{{"type", "Slider"}, {"max_value", 100}}})}},
                                      {{"name", "Upgrade Text"}}});
    plan.director_overrides = {{"progressSlider", {{"object", "Progress"}}}, {"progressText", {{"object", "Upgrade Text"}}}};
    Mission mission(plan);
    mission.start();
    auto* director = EnemyWaveManager::GetStaticGameWaveManager(mission.engine);
    auto* slider = mission.world().find("Progress")->get<rg::Slider>();
    ASSERT_FLOAT_EQ(slider->value(), 0.0f);
    ASSERT_TRUE(director->progressText);
    // The reference is taken through the director because the text is already hidden, and a lookup
    // by name in the world passes over inactive objects.
    rg::GameObject& upgrade_text = *director->progressText;
    EXPECT_FALSE(upgrade_text.active_self()) << "hidden when the level starts";

    director->start_routine("MoveProgressSlider");
    mission.step(0.5);
    // Six steps of 5 reach 30, still under 33.3, so a seventh is taken and the slider stops at 35.
    EXPECT_FLOAT_EQ(slider->value(), 35.0f) << "raised by 5 until at least 33.3 above the start";

    director->start_routine("ActivateNewGun");
    // No frame has run since start_routine, so the routine's first part runs inside that call.
    EXPECT_TRUE(upgrade_text.active_self());
    mission.step(0.6);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_FLOAT_EQ(director->waveProgress, 0.0f);
    mission.step(0.5);  // no upgrade sound: it hides the text straight after the fill starts
    EXPECT_FALSE(upgrade_text.active_self());

    // The previous routine has hidden the text, so it is shown by hand to give this one something
    // to hide. Its argument is the wait in seconds: still visible at 0.9, gone at 1.1.
    upgrade_text.set_active(true);
    director->start_routine("DisableUpgradeText", 1.0f);
    mission.step(0.9);
    EXPECT_TRUE(upgrade_text.active_self());
    mission.step(0.2);
    EXPECT_FALSE(upgrade_text.active_self());
}

}  // namespace
}  // namespace game::test
