#include <gtest/gtest.h>

#include "app/run_stats.hpp"
#include "engine/core/engine.hpp"
#include "game/core/level_event_types.hpp"
#include "game/core/level_events.hpp"
#include "game/core/score_controller.hpp"

namespace rg::app {
namespace {

TEST(RunStats, CountsKillsHeadshotsAndRestartsAndFreezesAtTheMissionsEnd) {
    Engine engine;
    RunStats& stats = RunStats::install(engine);
    auto& events = engine.shared<game::LevelEvents>();
    events.publish(game::EnemyKilled{.wasHeadshot = true});
    events.publish(game::EnemyKilled{});
    events.publish(game::LevelReloadStarting{});
    engine.shared<game::ScoreController>().score = 250;
    engine.run_frames(3, 0.5);
    stats.on_log_line("Mission complete: CompletedLevel_1 = 250");
    // After the end nothing counts: the next scene's play is not the mission's.
    events.publish(game::EnemyKilled{.wasHeadshot = true});
    events.publish(game::LevelReloadStarting{});
    engine.shared<game::ScoreController>().score = 0;
    engine.run_frames(2, 0.5);
    const RunTally t = stats.final_tally();
    EXPECT_TRUE(t.mission_complete);
    EXPECT_EQ(t.kills, 2);
    EXPECT_EQ(t.headshots, 1);
    EXPECT_EQ(t.restarts, 1);
    EXPECT_EQ(t.score, 250);
    EXPECT_DOUBLE_EQ(t.seconds, 1.5);
}

TEST(RunStats, TheSummaryLineNamesTheOutcomeAndTheFigures) {
    struct Case {
        RunTally tally;
        const char* line;
    };
    const Case cases[] = {
        {{.kills = 35, .headshots = 10, .shots = 300, .restarts = 2, .mission_complete = true, .score = 4150,
          .seconds = 412.34},
         "Run summary: scene \"Proving Ground\", mission complete, restarted 2 times, score 4150, kills 35, "
         "headshots 10, shots fired 300, accuracy 11.7%, time 412.3 s"},
        {{.restarts = 1, .seconds = 600.0},
         "Run summary: scene \"Proving Ground\", still playing, restarted 1 time, score 0, kills 0, headshots 0, "
         "shots fired 0, accuracy -, time 600.0 s"},
    };
    for (const Case& c : cases) EXPECT_EQ(summary_line("Proving Ground", c.tally), c.line);
    // A run that plays its scene over and over ends the line with the plays completed.
    EXPECT_EQ(summary_line("Airfield", {.seconds = 10.0}, 3),
              "Run summary: scene \"Airfield\", still playing, restarted 0 times, score 0, kills 0, headshots 0, "
              "shots fired 0, accuracy -, time 10.0 s, plays 3");
}

}  // namespace
}  // namespace rg::app

#include "app/run_clock.hpp"
#include "engine/time/time.hpp"

namespace rg::app {
namespace {

TEST(RunClock, TheWallClockIsTheRunsUnscaledTimeHoweverFastTheFramesRun) {
    // A headless run does a minute of frames in a blink; the grenade's throw gap, timed by the
    // wall clock, must see the minute.
    Engine engine;
    use_run_time_as_wall_clock(engine);
    engine.time().set_time_scale(0.0f);  // a paused game: the wall clock goes on
    engine.run_frames(3600, 1.0 / 60.0);
    EXPECT_NEAR(engine.time().wall_clock(), 60.0, 1e-9);
    EXPECT_EQ(engine.time().wall_clock(), engine.time().unscaled_time());
}

}  // namespace
}  // namespace rg::app
