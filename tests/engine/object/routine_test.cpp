/*
 * Checks routines and delayed calls: when they resume and what ends them. A routine runs inside
 * start_routine up to its first wait, after which the engine resumes it during later frames, once
 * the awaited time, condition or other routine is done. Delayed calls run a registered method by
 * name after a span of time. Events carry the frame number, and with frames of 0.1 s the expected
 * numbers can be worked out by hand: a wait of 0.3 s started at frame 0 ends at frame 3.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/routine_scheduler.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"

namespace rg::test {
namespace {

using ::testing::ElementsAre;

/// Records what its routines and delayed calls do, with the frame number of each step.
class Timed : public Behaviour {
public:
    std::vector<std::string> events;
    bool flag = false;

    // Appends the current frame number, so a note made before any frame has run ends in "@0".
    void note(const std::string& what) {
        events.push_back(what + "@" + std::to_string(engine().time().frame_count()));
    }
    Routine Sleep(double seconds) {
        note("begin");
        co_await wait(seconds);
        note("end");
    }
    Routine Unscaled(double seconds) {
        co_await wait_unscaled(seconds);
        note("unscaled");
    }
    Routine Frames() {
        note("f0");
        co_await next_frame();
        note("f1");
        co_await next_frame();
        note("f2");
    }
    Routine WaitFlag() {
        co_await until([this] { return flag; });
        note("flag");
    }
    // Awaits another routine directly. Sleep runs as part of it, and the lines after the wait
    // follow when Sleep ends.
    Routine Outer() {
        note("outer");
        co_await Sleep(0.1);
        note("outer done");
    }
    // Ends without suspending, which covers awaiting a routine that is already over when control
    // returns.
    Routine Instant() {
        note("instant");
        co_return;
    }
    Routine OuterInstant() {
        co_await Instant();
        note("after instant");
    }
    // Switches its own object off while running. The code up to the next co_await still executes,
    // and the routine is then not resumed.
    Routine Deactivator() {
        co_await next_frame();
        game_object().set_active(false);
        note("still running until the next suspension");
        co_await next_frame();
        note("never");
    }
    void Ping() { note("ping"); }

    // Registration is needed only for starting or invoking by string; the other routines are
    // started from code by calling the member function.
    static void describe(TypeBuilder<Timed>& t) {
        t.method("Ping", &Timed::Ping);
        t.routine("Sleep", &Timed::Sleep);
        t.routine("Frames", &Timed::Frames);
    }
};

struct Routines : ::testing::Test {
    Engine engine;
    // Owned by the world; valid until a test destroys the object.
    Timed* timed = nullptr;
    void SetUp() override {
        engine.types().add<Timed>("Timed");
        timed = &engine.world().create("Timer").add<Timed>();
    }
    void frames(int n) { engine.run_frames(n, 0.1); }  // 0.1 s frames keep the numbers readable
};

TEST_F(Routines, RunAtOnceToTheFirstWaitAndResumeAfterScaledSeconds) {
    timed->start_routine(timed->Sleep(0.3));
    EXPECT_THAT(timed->events, ElementsAre("begin@0"));
    frames(2);
    EXPECT_THAT(timed->events, ElementsAre("begin@0"));
    frames(1);
    EXPECT_THAT(timed->events, ElementsAre("begin@0", "end@3"));
}

// Ten frames at time scale zero let the unscaled wait finish at frame 3 while the scaled one does
// not advance. It then needs its full 0.3 s, three more frames, and ends at 13.
TEST_F(Routines, ScaledWaitsHaltAtTimeScaleZeroAndUnscaledOnesDoNot) {
    timed->start_routine(timed->Sleep(0.3));
    timed->start_routine(timed->Unscaled(0.3));
    engine.time().set_time_scale(0.0f);
    frames(10);
    EXPECT_THAT(timed->events, ElementsAre("begin@0", "unscaled@3"));
    engine.time().set_time_scale(1.0f);
    frames(3);
    EXPECT_THAT(timed->events, ElementsAre("begin@0", "unscaled@3", "end@13"));
}

TEST_F(Routines, NextFrameAndZeroWaitsLastOneFrameEach) {
    timed->start_routine(timed->Frames());
    frames(3);
    EXPECT_THAT(timed->events, ElementsAre("f0@0", "f1@1", "f2@2"));
}

// The flag is set between frames 2 and 3, and the routine notices it when the condition is tested
// in frame 3.
TEST_F(Routines, UntilIsTestedOncePerFrame) {
    timed->start_routine(timed->WaitFlag());
    frames(2);
    timed->flag = true;
    frames(1);
    EXPECT_THAT(timed->events, ElementsAre("flag@3"));
}

// No frame is lost in handing back: Outer goes on in the same frame in which Sleep ends, and when
// the inner routine does not wait at all, the outer one completes within start_routine.
TEST_F(Routines, AwaitingAnotherRoutineResumesInTheFrameItEnds) {
    timed->start_routine(timed->Outer());
    frames(1);
    EXPECT_THAT(timed->events, ElementsAre("outer@0", "begin@0", "end@1", "outer done@1"));
    timed->events.clear();
    timed->start_routine(timed->OuterInstant());
    EXPECT_THAT(timed->events, ElementsAre("instant@1", "after instant@1"));
}

TEST_F(Routines, AwaitingAHandleOfARunningRoutine) {
    RoutineHandle sleeper = timed->start_routine(timed->Sleep(0.2));
    // Takes what it needs as parameters and not as captures: a coroutine keeps its parameters in
    // its own frame, while captures stay in the lambda object and would be lost if that went
    // first.
    auto waiter = [](Timed& t, RoutineHandle h) -> Routine {
        co_await h;
        t.note("sleeper over");
    };
    timed->start_routine(waiter(*timed, sleeper));
    frames(2);
    EXPECT_THAT(timed->events, ElementsAre("begin@0", "end@2", "sleeper over@2"));
    EXPECT_FALSE(sleeper.running());
}

TEST_F(Routines, StopByNameAndByHandle) {
    timed->start_routine("nap", timed->Sleep(0.2));
    RoutineHandle other = timed->start_routine(timed->Sleep(0.2));
    timed->start_routine("Sleep", 0.15f);  // by its registered name, with an argument
    // All three are waiting now: one under a name given here, one known by its handle and one
    // started by its registered name.
    EXPECT_EQ(engine.routines().live_count(*timed), 3u);
    timed->stop_routine("nap");
    timed->stop_routine(other);
    frames(2);
    // The single "end" belongs to the 0.15 s sleep, which is due in the second frame; the two
    // stopped ones would have added theirs in that frame as well.
    EXPECT_THAT(timed->events, ElementsAre("begin@0", "begin@0", "begin@0", "end@2"));
}

TEST_F(Routines, DeactivationEndsRoutinesAndDelayedCalls) {
    timed->start_routine(timed->Sleep(0.2));
    timed->invoke("Ping", 0.2);
    // Switching the object back on right away does not bring anything back: deactivation ends the
    // routine and the pending call for good.
    timed->game_object().set_active(false);
    timed->game_object().set_active(true);
    frames(5);
    EXPECT_THAT(timed->events, ElementsAre("begin@0"));
    EXPECT_EQ(engine.routines().live_count(), 0u);
    EXPECT_FALSE(timed->is_invoking("Ping"));
}

TEST_F(Routines, DestructionEndsRoutines) {
    timed->start_routine(timed->Sleep(0.5));
    engine.world().destroy(timed->game_object());
    frames(10);
    EXPECT_EQ(engine.routines().live_count(), 0u);
}

TEST_F(Routines, DeactivatingFromInsideARoutineEndsItAtItsNextWait) {
    timed->start_routine(timed->Deactivator());
    frames(3);
    // The first co_await puts the deactivation in frame 1, and the note after it carries that same
    // number.
    EXPECT_THAT(timed->events, ElementsAre("still running until the next suspension@1"));
    EXPECT_EQ(engine.routines().live_count(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveObjectLogsAndDoesNothing) {
    timed->game_object().set_active(false);
    // The routine object is created but its body is not entered, so there is no "begin" and the
    // handle reports that nothing is running.
    RoutineHandle h = timed->start_routine(timed->Sleep(0.1));
    EXPECT_FALSE(h.running());
    EXPECT_TRUE(timed->events.empty());
    EXPECT_TRUE(engine.log().contains("Routine not started: 'Timer' is not active"));
}

TEST_F(Routines, DelayedCallsRunOnceOrRepeatUntilCancelled) {
    // 0.25 s falls between the second frame (0.2 s) and the third (0.3 s), so the call comes in
    // frame 3.
    timed->invoke("Ping", 0.25);
    frames(2);
    EXPECT_TRUE(timed->is_invoking("Ping"));
    frames(1);
    EXPECT_THAT(timed->events, ElementsAre("ping@3"));
    EXPECT_FALSE(timed->is_invoking());

    timed->events.clear();
    // First delay, then interval. Started at frame 3, it fires after 0.1 s at frame 4 and then
    // each 0.2 s, at 6 and 8.
    timed->invoke_repeating("Ping", 0.1, 0.2);
    frames(5);
    EXPECT_THAT(timed->events, ElementsAre("ping@4", "ping@6", "ping@8"));
    timed->cancel_invoke("Ping");
    frames(5);
    EXPECT_EQ(timed->events.size(), 3u);
}

// A name that matches nothing leaves a log line naming the object, for the delayed call and the
// routine alike, and the engine goes on running.
TEST_F(Routines, UnknownNamesAreLoggedNotFatal) {
    timed->invoke("Nope", 0.0);
    timed->start_routine("Nope");
    frames(1);
    EXPECT_TRUE(engine.log().contains("Delayed call 'Nope': no such method on 'Timer'"));
    EXPECT_TRUE(engine.log().contains("Routine 'Nope' is not declared by Timed on 'Timer'"));
}

}  // namespace
}  // namespace rg::test
