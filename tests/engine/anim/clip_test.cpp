/*
 * Plays hand-built clips through a ClipPlayer and checks what they do to transforms, active flags,
 * component floats and recorded method calls. ClipPlayback puts the player at the top of a
 * three-level object tree; a test adds a clip, starts it by name, steps frames and reads the
 * objects back. EventPasses runs a table of cases on a single object and counts how often one
 * event fires across frame jumps, loops and pauses. Property accessors and the call recorder are
 * set up before play, since the frames that follow rely on them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "anim_fixture.hpp"

namespace rg::test {
namespace {

using ::testing::ElementsAre;

class Glow : public Component {
public:
    float intensity = 0.0f;
};

struct ClipPlayback : AnimFixture {
    // Members are initialised in this order, and group and main take the address of the object
    // above them, so a parent must stay declared before its child.
    GameObject& zombie = world.create("Zombie");
    GameObject& group = world.create("Group", &zombie);
    GameObject& main = world.create("Main", &group);

    ClipPlayer& player_with(std::shared_ptr<AnimationClip> c) {
        auto& p = zombie.add<ClipPlayer>();
        p.add_clip(std::move(c));
        return p;
    }
};

TEST_F(ClipPlayback, CurvesMoveTheChildFoundByPathAndLeaveTheRestAlone) {
    auto c = clip("Bob", 1.0f, false);
    c->add_curve("Group/Main", ClipProperty::position_y, AnimationCurve::linear(0, 0, 1, 2));
    c->add_curve("Group/Main", ClipProperty::rotation_y, AnimationCurve::linear(0, 0, 1, 90));
    c->add_curve("Group", ClipProperty::scale_x, AnimationCurve::linear(0, 1, 1, 3));
    main.transform().set_local_position({5, 0, 7});
    player_with(c).play("Bob");
    // Thirty frames of 1/60 s reach 0.5 s, the middle of each line: position y is 2 * 0.5 = 1,
    // rotation y is 90 * 0.5 = 45 and scale x is 1 + 2 * 0.5 = 2.
    frames(30);
    EXPECT_NEAR(main.transform().local_position().y, 1.0f, 1e-4f);
    EXPECT_EQ(main.transform().local_position().x, 5.0f);  // not animated, kept
    EXPECT_EQ(main.transform().local_position().z, 7.0f);
    EXPECT_NEAR(main.transform().local_euler_angles().y, 45.0f, 1e-2f);
    EXPECT_NEAR(group.transform().local_scale().x, 2.0f, 1e-4f);
    EXPECT_EQ(zombie.transform().local_position(), glm::vec3(0.0f));
}

TEST_F(ClipPlayback, OneShotClipHoldsItsLastFrameAndStops) {
    auto c = clip("Rise", 0.5f, false);
    c->add_curve("", ClipProperty::position_y, AnimationCurve::linear(0, 0, 0.5f, 3));
    ClipPlayer& p = player_with(c);
    p.play("Rise");
    frames(60);
    EXPECT_FALSE(p.is_playing());
    EXPECT_FLOAT_EQ(zombie.transform().local_position().y, 3.0f);
}

TEST_F(ClipPlayback, LoopOverrideKeepsAOneShotClipPlayingUntilStopped) {
    auto c = clip("Pulse", 0.5f, false);
    c->add_curve("", ClipProperty::position_y, AnimationCurve::linear(0, 0, 0.5f, 1));
    ClipPlayer& p = player_with(c);
    p.play("Pulse", true);
    frames(45);  // 0.75 s: a quarter into the second pass
    EXPECT_TRUE(p.is_playing());
    EXPECT_NEAR(zombie.transform().local_position().y, 0.5f, 1e-3f);
    p.stop();
    // If the clip still ran, ten more frames would take y to about 0.83. An unchanged 0.5 shows
    // that stop leaves the pose where it was and does not reset it.
    frames(10);
    EXPECT_NEAR(zombie.transform().local_position().y, 0.5f, 1e-3f);
}

TEST_F(ClipPlayback, ActiveCurveHidesAndShowsAChild) {
    auto c = clip("Blink", 1.0f, false);
    // The infinite out-tangent makes a step: the value stays 1 until 0.5 s and is 0 from there on.
    // With a zero tangent it would ease down and already read about 0.26 at the first check, 0.33
    // s in.
    c->add_curve("Group/Main", ClipProperty::active, AnimationCurve({{0, 1, 0, INFINITY}, {0.5f, 0, 0, 0}}));
    player_with(c).play("Blink");
    frames(20);
    EXPECT_TRUE(main.active_self());
    frames(20);
    EXPECT_FALSE(main.active_self());
}

TEST_F(ClipPlayback, ComponentFloatsAreDrivenThroughRegisteredAccessors) {
    engine.types().add<Glow>("Glow");
    engine.shared<FloatProperties>().add<Glow>(
        "Glow", "intensity", [](const Glow& g) { return g.intensity; }, [](Glow& g, float v) { g.intensity = v; });
    Glow& glow = main.add<Glow>();
    auto c = clip("Flash", 1.0f, false);
    c->add_component_curve("Group/Main", "Glow", "intensity", AnimationCurve::linear(0, 0, 1, 10));
    c->add_component_curve("Group/Main", "Glow", "colour", AnimationCurve::constant(1));
    c->add_curve("Group/Missing", ClipProperty::position_x, AnimationCurve::constant(1));
    player_with(c).play("Flash");
    frames(30);
    EXPECT_NEAR(glow.intensity, 5.0f, 1e-3f);
    // Each fault is told once, however many frames it lasts.
    EXPECT_EQ(engine.log().count("ClipPlayer on 'Zombie': Glow.colour is not an animatable property"), 1u);
    EXPECT_EQ(engine.log().count("ClipPlayer on 'Zombie': no child at path 'Group/Missing'"), 1u);
}

TEST_F(ClipPlayback, UnknownClipNameWarnsOnceAndPlaysNothing) {
    ClipPlayer& p = player_with(clip("Known", 1, false));
    p.play("Unknown");
    p.play("Unknown");
    EXPECT_FALSE(p.is_playing());
    EXPECT_EQ(engine.log().count("ClipPlayer on 'Zombie': no clip 'Unknown'"), 1u);
}

TEST_F(ClipPlayback, EventsCallMethodsWithTheirArguments) {
    auto c = clip("Attack", 1.0f, false);
    // Hit and Say share the time 0.4 and ElementsAre compares order, so events at the same time
    // must fire in the order they were added.
    c->add_event(0.2f, "Footstep").add_event(0.4f, "Hit", 25).add_event(0.4f, "Say", std::string("grr"));
    recorder(zombie);
    player_with(c).play("Attack");
    frames(60);
    EXPECT_THAT(calls, ElementsAre("Footstep", "Hit 25", "Say grr"));
}

enum class Pause { none, speed, time_scale };

// One run takes frames steps of frame_seconds, applies the pause, then takes paused_frames more
// steps of the same size. The expected count covers both parts.
struct EventCase {
    const char* name;
    float length;
    bool loop;
    float event_time;
    double frame_seconds;
    int frames;
    Pause pause;
    int paused_frames;
    int expected;
};

struct EventPasses : AnimFixture, ::testing::WithParamInterface<EventCase> {};

TEST_P(EventPasses, EachEventFiresOncePerPassOverItsTime) {
    const EventCase& k = GetParam();
    GameObject& o = world.create("Host");
    recorder(o);
    auto c = clip("Clip", k.length, k.loop);
    c->add_event(k.event_time, "Footstep");
    auto& p = o.add<ClipPlayer>();
    p.add_clip(c);
    p.play("Clip");
    frames(k.frames, k.frame_seconds);
    // Both kinds of pause leave the clip standing at one time while frames go on, so an event
    // exactly at that time must not fire again on each paused frame.
    if (k.pause == Pause::speed) p.speed = 0.0f;
    if (k.pause == Pause::time_scale) engine.time().set_time_scale(0.0f);
    frames(k.paused_frames, k.frame_seconds);
    EXPECT_EQ(static_cast<int>(calls.size()), k.expected);
}

// Eight frames of 0.25 s cover two one-second passes: an event at 0.1 fires at 0.1 and 1.1, a
// start event at 0, 1 and 2, an end event at 1 and 2. One 0.3 s frame over a 0.1 s loop passes
// 0.05 three times. The same frame over a 1e-6 s loop would wrap about 300000 times, so the count
// stops at 256; the 1e-30 s loop expects 256 in total over three frames, not per frame.
INSTANTIATE_TEST_SUITE_P(
    ClipEvents, EventPasses,
    ::testing::Values(EventCase{"FrameLandsExactlyOnTheEvent", 1, false, 0.5f, 1.0 / 60, 30, Pause::none, 0, 1},
                      EventCase{"OneFrameShortOfTheEvent", 1, false, 0.5f, 1.0 / 60, 29, Pause::none, 0, 0},
                      EventCase{"FrameJumpsOverTheEvent", 1, false, 0.5f, 0.3, 2, Pause::none, 0, 1},
                      EventCase{"EventAtTimeZeroFiresOnTheFirstFrame", 1, false, 0.0f, 1.0 / 60, 1, Pause::none, 0, 1},
                      EventCase{"EventAtTimeZeroFiresOnceAfterTheEnd", 1, false, 0.0f, 1.0 / 60, 120, Pause::none, 0, 1},
                      EventCase{"EventAtTheEndOfAOneShotClip", 1, false, 1.0f, 1.0 / 60, 120, Pause::none, 0, 1},
                      EventCase{"EventOnEveryLoopPass", 1, true, 0.1f, 0.25, 8, Pause::none, 0, 2},
                      EventCase{"StartEventOfALoopFiresAtEachWrap", 1, true, 0.0f, 0.25, 8, Pause::none, 0, 3},
                      EventCase{"EndEventOfALoopFiresAtEachWrap", 1, true, 1.0f, 0.25, 8, Pause::none, 0, 2},
                      EventCase{"OneFrameOverSeveralShortLoops", 0.1f, true, 0.05f, 0.3, 1, Pause::none, 0, 3},
                      EventCase{"PausedBySpeedOnTheEvent", 1, false, 0.5f, 1.0 / 60, 30, Pause::speed, 100, 1},
                      EventCase{"PausedBySpeedBeforeTheEvent", 1, false, 0.5f, 1.0 / 60, 29, Pause::speed, 100, 0},
                      EventCase{"PausedByTimeScaleOnTheEvent", 1, true, 0.5f, 1.0 / 60, 30, Pause::time_scale, 100, 1},
                      EventCase{"StartEventWhilePausedFromTheStart", 1, false, 0.0f, 1.0 / 60, 0, Pause::speed, 50, 1},
                      EventCase{"TinyLoopIsCappedPerFrame", 1e-6f, true, 0.0f, 0.3, 1, Pause::none, 0, 256},
                      EventCase{"ImpossiblyShortLoopNeitherHangsNorFloods", 1e-30f, true, 0.0f, 0.3, 3, Pause::none, 0, 256}),
    [](const ::testing::TestParamInfo<EventCase>& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace rg::test
