/*
 * Runs Animator on small state machines built in code and checks, frame by frame, which state
 * plays, what pose results and where root motion goes. A test adds transitions, layers or clips to
 * the shared controller, calls start() to attach an Animator, then sets parameters and advances
 * frames. The tests count frames of 1/60 s, so changing the default frame length in the fixture
 * would upset most expected numbers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "anim_fixture.hpp"
#include "engine/content/instantiate.hpp"

namespace rg::test {
namespace {

/// Takes root motion itself, as a character controller would.
class MoveReceiver : public Behaviour, public RootMotionReceiver {
public:
    int calls = 0;
    glm::vec3 last_delta{0.0f};
    // Records the motion but leaves the object where it is, so a position that stays put shows
    // that the animator did not move it itself.
    void on_animator_move(Animator& animator) override {
        ++calls;
        last_delta = animator.delta_position();
    }
};

/// Each state holds position.y at its own value, so the height tells which state plays.
struct AnimatorStates : AnimFixture {
    GameObject& zombie = world.create("Zombie");
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    // The add_parameter results are the handles that conditions take, while the Animator's setters
    // use the names. The controller has to be declared above them because these initialisers call
    // it.
    int walk = controller->add_parameter("Walk", ParameterType::boolean);
    int attack = controller->add_parameter("Attack", ParameterType::trigger);
    int speed = controller->add_parameter("Speed", ParameterType::floating);
    int mode = controller->add_parameter("Mode", ParameterType::integer);
    AnimatorLayer& base = controller->add_layer("Base");

    // Idle goes in first, which makes it both the default state and states[0], the entry several
    // tests below alter directly. Attack is the only clip that does not loop.
    AnimatorStates() {
        base.add_state("Idle", holding("Idle", 0.0f, 1.0f, true));
        base.add_state("Walk", holding("Walk", 1.0f, 1.0f, true));
        base.add_state("Attack", holding("Attack", 2.0f, 0.5f, false));
        base.add_state("Run", holding("Run", 3.0f, 1.0f, true));
        base.add_state("Crawl", holding("Crawl", 4.0f, 1.0f, true));
    }
    static ClipHandle holding(std::string name, float y, float length, bool loop) {
        auto c = clip(std::move(name), length, loop);
        c->add_curve("", ClipProperty::position_y, AnimationCurve::constant(y));
        return c;
    }
    // Call it after the controller has been set up; the tests make their transitions, layers and
    // clip changes first and touch only the Animator afterwards.
    Animator& start() {
        Animator& a = zombie.add<Animator>();
        a.set_controller(controller);
        return a;
    }
    float height() const { return zombie.transform().local_position().y; }
};

TEST_F(AnimatorStates, StartsInTheDefaultStateAndFollowsABoolBothWays) {
    base.add_transition("Idle", "Walk").when(walk, ConditionTest::is_true);
    base.add_transition("Walk", "Idle").when(walk, ConditionTest::is_false);
    Animator& a = start();
    frame();
    EXPECT_TRUE(a.is_in_state(0, "Idle"));
    a.set_bool("Walk", true);
    frame();
    EXPECT_EQ(a.current_state_name(0), "Walk");
    // The transition has no fade, so the pose is already entirely Walk's on the frame that
    // switches.
    EXPECT_FLOAT_EQ(height(), 1.0f);
    frames(10);
    EXPECT_TRUE(a.get_bool("Walk"));  // a bool stays set, unlike a trigger
    a.set_bool("Walk", false);
    frame();
    EXPECT_EQ(a.current_state_name(0), "Idle");
}

TEST_F(AnimatorStates, TriggerIsConsumedByTheTransitionThatUsesItOnce) {
    base.add_transition("any", "Attack").when(attack, ConditionTest::is_set);
    // No fade and an exit time of 1: Attack plays to its end, 30 frames for its 0.5 s, before Idle
    // follows.
    base.add_transition("Attack", "Idle", 0.0f, 1.0f);
    Animator& a = start();
    frame();
    a.set_trigger("Attack");
    a.set_trigger("Attack");  // twice before the frame is still one attack
    frame();
    EXPECT_TRUE(a.is_in_state(0, "Attack"));
    frames(40);  // the 0.5 s attack ends and goes back to idle for good
    EXPECT_TRUE(a.is_in_state(0, "Idle"));
    // A trigger still set after its first use would start Attack again in these frames through the
    // "any" transition.
    frames(40);
    EXPECT_TRUE(a.is_in_state(0, "Idle"));
}

TEST_F(AnimatorStates, ResetTriggerCancelsAPendingTrigger) {
    base.add_transition("Idle", "Attack").when(attack, ConditionTest::is_set);
    Animator& a = start();
    a.set_trigger("Attack");
    a.reset_trigger("Attack");
    frames(5);
    EXPECT_TRUE(a.is_in_state(0, "Idle"));
}

// Idle lasts 1 s, so 29 frames reach 0.483 of it, just short of 0.5; the 30th gets there and Walk
// starts from time 0.
TEST_F(AnimatorStates, ExitTimeWaitsForTheFractionOfTheClip) {
    base.add_transition("Idle", "Walk", 0.0f, 0.5f);
    Animator& a = start();
    frames(29);
    EXPECT_TRUE(a.is_in_state(0, "Idle"));
    EXPECT_NEAR(a.normalized_time(0), 29.0 / 60.0, 1e-5);
    frame();
    EXPECT_TRUE(a.is_in_state(0, "Walk"));
    EXPECT_NEAR(a.normalized_time(0), 0.0, 1e-9);
}

TEST_F(AnimatorStates, FloatAndIntConditionsCompareWithTheirThresholds) {
    base.add_transition("Idle", "Run").when(speed, ConditionTest::greater, 0.5f);
    base.add_transition("Run", "Idle").when(speed, ConditionTest::less, 0.1f);
    // Thresholds are given as floats even for an integer parameter; 1 fails this test and 2 passes
    // it.
    base.add_transition("Idle", "Crawl").when(mode, ConditionTest::equals, 2.0f);
    Animator& a = start();
    a.set_float("Speed", 0.5f);  // not above 0.5
    frame();
    EXPECT_TRUE(a.is_in_state(0, "Idle"));
    a.set_float("Speed", 0.6f);
    frame();
    EXPECT_TRUE(a.is_in_state(0, "Run"));
    a.set_float("Speed", 0.3f);  // between the thresholds: stays
    frame();
    EXPECT_TRUE(a.is_in_state(0, "Run"));
    a.set_float("Speed", 0.0f);
    frame();
    EXPECT_TRUE(a.is_in_state(0, "Idle"));
    a.set_integer("Mode", 1);
    frame();
    EXPECT_TRUE(a.is_in_state(0, "Idle"));
    a.set_integer("Mode", 2);
    frame();
    EXPECT_TRUE(a.is_in_state(0, "Crawl"));
    EXPECT_EQ(a.get_integer("Mode"), 2);
}

TEST_F(AnimatorStates, AnyStateTransitionLeavesWhateverPlaysButDoesNotReenterItsTarget) {
    base.add_transition("Idle", "Walk").when(walk, ConditionTest::is_true);
    base.add_transition("any", "Crawl").when(mode, ConditionTest::equals, 3.0f);
    Animator& a = start();
    a.set_bool("Walk", true);
    frame();
    ASSERT_TRUE(a.is_in_state(0, "Walk"));
    a.set_integer("Mode", 3);
    // The first frame enters Crawl at time 0 and the second plays 1/60 s. Mode stays 3, so the
    // condition holds throughout; with the 30 frames below Crawl reaches 31/60, about 0.517, which
    // it could not if it were entered again.
    frames(2);
    EXPECT_TRUE(a.is_in_state(0, "Crawl"));
    frames(30);
    EXPECT_TRUE(a.is_in_state(0, "Crawl"));
    EXPECT_GT(a.normalized_time(0), 0.5);  // not restarted every frame
}

TEST_F(AnimatorStates, CrossFadeBlendsThePosesOverItsDuration) {
    base.add_transition("Idle", "Walk", 0.5f).when(walk, ConditionTest::is_true);
    Animator& a = start();
    frame();
    a.set_bool("Walk", true);
    frame();  // the fade begins at Walk's time 0
    EXPECT_TRUE(a.in_transition(0));
    // During a fade the state reported is the one being entered, even while its weight is still 0.
    EXPECT_TRUE(a.is_in_state(0, "Walk"));
    EXPECT_NEAR(height(), 0.0f, 1e-5f);
    // 0.25 s of a 0.5 s fade gives both poses weight 0.5, so the height is halfway between Idle's
    // 0 and Walk's 1.
    frames(15);  // a quarter second: halfway
    EXPECT_NEAR(height(), 0.5f, 1e-3f);
    frames(15);
    EXPECT_FALSE(a.in_transition(0));
    EXPECT_NEAR(height(), 1.0f, 1e-5f);
}

TEST_F(AnimatorStates, HigherLayerOverridesWhatItAnimatesByItsWeight) {
    auto arms = clip("Arms", 1.0f, true);
    arms->add_curve("", ClipProperty::position_y, AnimationCurve::constant(10.0f));
    arms->add_curve("", ClipProperty::position_x, AnimationCurve::constant(4.0f));
    AnimatorLayer& upper = controller->add_layer("Upper", 0.5f);
    upper.add_state("Arms", arms);
    // Set before the animator starts, so 2 is the rest value. Idle has no curve for x, and the
    // upper layer therefore blends from this. Blending from the previous frame's result instead
    // would give 3, then 3.5, then 3.75.
    zombie.transform().set_local_position({2.0f, 0.0f, 0.0f});
    Animator& a = start();
    frames(10);  // repeated frames must not creep towards the layer's values
    EXPECT_FLOAT_EQ(height(), 5.0f);                                // halfway from Idle's 0 to 10
    EXPECT_FLOAT_EQ(zombie.transform().local_position().x, 3.0f);  // halfway from rest 2 to 4
    a.set_layer_weight(1, 1.0f);
    frame();
    EXPECT_FLOAT_EQ(height(), 10.0f);
    a.set_layer_weight(1, 0.0f);
    frame();
    EXPECT_FLOAT_EQ(height(), 0.0f);
    EXPECT_EQ(a.layer_weight(0), 1.0f);
}

TEST_F(AnimatorStates, PlayJumpsToAStateAndUnknownNamesWarnOnce) {
    Animator& a = start();
    a.play("Run");
    frame();
    EXPECT_TRUE(a.is_in_state(0, "Run"));
    a.play("Fly");
    // Asking for the same missing state twice must leave a single log entry, or a script calling
    // play() each frame would flood the log.
    a.play("Fly");
    EXPECT_EQ(engine.log().count("Animator on 'Zombie': no state 'Fly' in layer 0"), 1u);
}

TEST_F(AnimatorStates, UnknownOrMistypedParametersWarnOncePerNameAndChangeNothing) {
    base.add_transition("Idle", "Walk").when(walk, ConditionTest::is_true);
    Animator& a = start();
    a.set_bool("Run", true);
    a.set_bool("Run", true);
    EXPECT_FALSE(a.get_bool("Run"));
    a.set_float("Walk", 1.0f);
    // This is the wrong type for Walk as well, but the name has already been warned about by
    // set_float, so the list below has no third entry.
    a.set_trigger("Walk");
    frame();
    EXPECT_TRUE(a.is_in_state(0, "Idle"));
    EXPECT_EQ(engine.log().texts(LogLevel::warning),
              (std::vector<std::string>{"Animator on 'Zombie': no parameter 'Run'",
                                        "Animator on 'Zombie': parameter 'Walk' is a bool, not a float"}));
}

TEST_F(AnimatorStates, DisabledAnimatorAndZeroSpeedHoldStill) {
    base.add_transition("Idle", "Walk", 0.0f, 0.5f);
    Animator& a = start();
    a.set_enabled(false);
    frames(60);
    EXPECT_EQ(a.normalized_time(0), 0.0);
    a.set_enabled(true);
    a.speed = 0.0f;
    frames(60);
    EXPECT_TRUE(a.is_in_state(0, "Idle"));
    // Neither the disabled frames nor those at speed 0 advanced Idle, so it starts from 0 here: 15
    // frames at double speed make 0.5 s of clip time.
    a.speed = 2.0f;
    frames(15);  // twice as fast: exit time 0.5 after a quarter second
    EXPECT_TRUE(a.is_in_state(0, "Walk"));
}

TEST_F(AnimatorStates, SpeedParameterScalesItsState) {
    // Takes the parameter's handle, not its name. At 0.5, the 30 frames below advance the 1 s clip
    // by 0.25 s.
    controller->layers[0].states[0].speed_parameter = speed;
    Animator& a = start();
    a.set_float("Speed", 0.5f);
    frames(30);
    EXPECT_NEAR(a.normalized_time(0), 0.25, 1e-5);
}

TEST_F(AnimatorStates, StateEventsReachTheObjectsBehaviours) {
    auto stomp = clip("Stomp", 1.0f, true);
    stomp->add_event(0.25f, "Hit", 7);
    controller->layers[0].states[0].clip = stomp;
    recorder(zombie);
    start();
    // 1.5 s of a looping 1 s clip passes the event twice, at 0.25 s and again at 1.25 s.
    frames(90);
    EXPECT_EQ(calls, (std::vector<std::string>{"Hit 7", "Hit 7"}));
}

// Replaces Idle's clip with one that carries the object 1.2 units along its own Z per 1 s pass,
// which is 0.02 units a frame.
struct RootMotionCase : AnimatorStates {
    std::shared_ptr<AnimationClip> stride = clip("Stride", 1.0f, true);
    RootMotionCase() {
        stride->root_motion.position_z = AnimationCurve::linear(0, 0, 1, 1.2f);
        controller->layers[0].states[0].clip = stride;
    }
};

TEST_F(RootMotionCase, DeltaIsReportedPerFrameInWorldSpaceAndApplied) {
    zombie.transform().set_euler_angles({0.0f, 90.0f, 0.0f});  // facing +X
    Animator& a = start();
    frame();
    EXPECT_NEAR(a.delta_position().x, 0.02f, 1e-5f);
    EXPECT_NEAR(a.delta_position().z, 0.0f, 1e-5f);
    // With the first frame this makes 2 s, so 2 x 1.2 = 2.4 units. At each wrap the curve falls
    // from 1.2 back to 0; taken as a plain difference, that would pull the object backwards.
    frames(119);  // two whole passes, across the wraps
    EXPECT_NEAR(zombie.transform().position().x, 2.4f, 1e-3f);
    EXPECT_NEAR(zombie.transform().position().z, 0.0f, 1e-3f);
}

TEST_F(RootMotionCase, TurnIsReportedPerFrameAndApplied) {
    // Without the forward curve only the turn is left, so the position must stay exactly at the
    // origin.
    stride->root_motion.position_z.reset();
    stride->root_motion.rotation_y = AnimationCurve::linear(0, 0, 1, 60.0f);
    zombie.transform().set_euler_angles({0.0f, 90.0f, 0.0f});
    Animator& a = start();
    frame();
    EXPECT_NEAR(glm::degrees(glm::angle(a.delta_rotation())), 1.0f, 1e-3f);
    // 90 frames in all at 60 degrees a second turn the object by 90 degrees, from 90 to 180.
    frames(89);  // a pass and a half
    EXPECT_NEAR(zombie.transform().euler_angles().y, 180.0f, 1e-2f);
    EXPECT_EQ(zombie.transform().position(), glm::vec3(0.0f));
}

TEST_F(RootMotionCase, NotAppliedWhenTurnedOff) {
    Animator& a = start();
    a.apply_root_motion = false;
    frames(30);
    // Turning the option off stops the object from moving, but the step is still worked out and
    // can be read.
    EXPECT_NEAR(a.delta_position().z, 0.02f, 1e-5f);
    EXPECT_EQ(zombie.transform().position(), glm::vec3(0.0f));
}

TEST_F(RootMotionCase, OnAnimatorMoveReceiverTakesTheMotionInstead) {
    engine.types().add<MoveReceiver>("MoveReceiver");
    MoveReceiver& mover = zombie.add<MoveReceiver>();
    start();
    frames(30);
    EXPECT_EQ(mover.calls, 30);
    EXPECT_NEAR(mover.last_delta.z, 0.02f, 1e-5f);
    EXPECT_EQ(zombie.transform().position(), glm::vec3(0.0f));
}

/// Writes its name into a shared list each time it takes root motion.
class NamedReceiver : public Behaviour, public RootMotionReceiver {
public:
    std::vector<std::string>* calls = nullptr;
    std::string name;
    void on_animator_move(Animator&) override { calls->push_back(name); }
};

TEST_F(RootMotionCase, EveryReceiverTakesTheMotionInComponentOrderEnabledOrNot) {
    auto& first = zombie.add<NamedReceiver>();
    first.calls = &calls;
    first.name = "first";
    // Disabling a receiver does not stop it from taking the motion, and it keeps its place ahead
    // of the one added after the animator.
    first.set_enabled(false);
    start();
    auto& second = zombie.add<NamedReceiver>();
    second.calls = &calls;
    second.name = "second";
    frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "first", "second"}));
    EXPECT_EQ(zombie.transform().position(), glm::vec3(0.0f));
}

TEST_F(RootMotionCase, AReceiverAddedLaterTakesTheMotionAndGivesItBackWhenDestroyed) {
    start();
    frames(10);
    ASSERT_NEAR(zombie.transform().position().z, 0.2f, 1e-4f);
    MoveReceiver& mover = zombie.add<MoveReceiver>();
    frames(10);
    EXPECT_EQ(mover.calls, 10);
    EXPECT_NEAR(zombie.transform().position().z, 0.2f, 1e-4f);
    world.destroy(mover);
    // Ten frames of 0.02 bring z from 0.2 to 0.4. Had the destroyed receiver still taken the first
    // of them, the result would be 0.38.
    frames(10);  // going from the first of them on: the animator moves the object again
    EXPECT_NEAR(zombie.transform().position().z, 0.4f, 1e-4f);
}

TEST_F(RootMotionCase, AReceiverInTheSlotOfADestroyedComponentIsFound) {
    start();
    EventRecorder& other = recorder(zombie);
    frame();
    world.destroy(other);
    frame();  // gone at the end of this frame: the component list is as long as before
    // The new component brings the count back to what it was with the recorder, so noticing a
    // change of length alone would miss it. The two frames before it moved the object by 0.04,
    // where it then stays.
    MoveReceiver& mover = zombie.add<MoveReceiver>();
    frames(5);
    EXPECT_EQ(mover.calls, 5);
    EXPECT_NEAR(zombie.transform().position().z, 0.04f, 1e-4f);
}

TEST_F(RootMotionCase, NoReceiverIsCalledOnTheFrameThePoseSwitchesTheObjectOff) {
    // The infinite slope holds the value at 1 until the key at 0.25 s, where it drops to 0. The
    // pose is applied before receivers are called, so the 15th frame switches the object off and
    // makes no call.
    stride->add_curve("", ClipProperty::active, AnimationCurve({{0, 1, 0, INFINITY}, {0.25f, 0, 0, 0}}));
    MoveReceiver& mover = zombie.add<MoveReceiver>();
    start();
    frames(20);
    EXPECT_FALSE(zombie.active_self());
    EXPECT_EQ(mover.calls, 14);  // the 15th frame reaches 0.25 s
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

TEST_F(AnimatorStates, CloneSharesTheControllerAndRunsItsOwnStates) {
    base.add_transition("Idle", "Walk").when(walk, ConditionTest::is_true);
    Animator& original = start();
    frame();
    GameObject& copy = instantiate(zombie);
    Animator* cloned = copy.get<Animator>();
    ASSERT_NE(cloned, nullptr);
    // The controller is the same object for both, yet parameter values and the current state
    // belong to each Animator, so setting Walk on the copy leaves the original in Idle.
    EXPECT_EQ(cloned->controller(), original.controller());
    cloned->set_bool("Walk", true);
    frame();
    EXPECT_TRUE(cloned->is_in_state(0, "Walk"));
    EXPECT_TRUE(original.is_in_state(0, "Idle"));
    EXPECT_FLOAT_EQ(copy.transform().local_position().y, 1.0f);
}

// Builds a bare engine because the fixture would add the system. Two components of different types
// ask for it, and only the first is named in the log.
TEST(AnimationSetup, AnimatorsWithoutTheSystemSayItOnce) {
    Engine engine;
    register_anim_types(engine.types());
    engine.world().create("A").add<Animator>();
    engine.world().create("B").add<ClipPlayer>();
    EXPECT_EQ(engine.log().texts(LogLevel::warning),
              std::vector<std::string>{"Animator on 'A': no AnimationSystem, so nothing animates (add one at start-up)"});
}

}  // namespace
}  // namespace rg::test
