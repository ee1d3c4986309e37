/*
 * Feeds frame lengths to a bare Time by hand and checks the scaled and unscaled clocks, the count
 * of fixed steps due and the replaceable wall clock. No engine is involved, so begin_frame is the
 * one thing that moves game time.
 */
#include <gtest/gtest.h>

#include "engine/time/time.hpp"

namespace rg::test {
namespace {

TEST(Time, ScaledTimeFollowsTheScaleAndUnscaledTimeDoesNot) {
    Time t;
    t.begin_frame(0.25);
    t.set_time_scale(0.0f);
    t.begin_frame(0.25);
    EXPECT_FLOAT_EQ(t.delta_time(), 0.0f);
    // The scale applies from the next begin_frame on. The three frames add 0.25, 0 and 0.2 scaled
    // seconds, but 0.25, 0.25 and 0.1 unscaled.
    t.set_time_scale(2.0f);
    t.begin_frame(0.1);
    EXPECT_DOUBLE_EQ(t.time(), 0.25 + 0.2);
    EXPECT_DOUBLE_EQ(t.unscaled_time(), 0.6);
    EXPECT_FLOAT_EQ(t.unscaled_delta_time(), 0.1f);
    EXPECT_EQ(t.frame_count(), 3u);
    t.set_time_scale(-1.0f);
    EXPECT_EQ(t.time_scale(), 0.0f);
}

TEST(Time, FixedStepsAreDueEveryTwentyMillisecondsOfScaledTime) {
    Time t;
    int steps = 0;
    for (int i = 0; i < 60; ++i) {  // one second at 60 fps
        t.begin_frame(1.0 / 60.0);
        // A frame is shorter than a step, so some frames owe none and the remainder must carry
        // over to reach 50.
        steps += t.fixed_steps_due();
    }
    EXPECT_EQ(steps, 50);
    t.set_time_scale(0.0f);
    t.begin_frame(1.0);
    EXPECT_EQ(t.fixed_steps_due(), 0);
}

TEST(Time, LongHitchesAreClippedSoTheyDoNotRunAStormOfFixedSteps) {
    Time t;
    t.begin_frame(5.0);
    EXPECT_DOUBLE_EQ(t.delta_time(), static_cast<float>(Time::max_frame_time));
    EXPECT_EQ(t.fixed_steps_due(), 16);
    EXPECT_DOUBLE_EQ(t.unscaled_time(), 5.0);
}

TEST(Time, InsideAFixedStepDeltaTimeIsTheStep) {
    Time t;
    t.begin_frame(0.05);
    t.enter_fixed_step();
    EXPECT_FLOAT_EQ(t.delta_time(), 0.02f);
    t.leave_fixed_step();
    EXPECT_FLOAT_EQ(t.delta_time(), 0.05f);
}

TEST(Time, TheWallClockIsInjectable) {
    Time t;
    double now = 100.0;
    t.set_wall_clock([&] { return now; });
    EXPECT_DOUBLE_EQ(t.wall_clock(), 100.0);
    now = 101.5;
    EXPECT_DOUBLE_EQ(t.wall_clock(), 101.5);
}

}  // namespace
}  // namespace rg::test
