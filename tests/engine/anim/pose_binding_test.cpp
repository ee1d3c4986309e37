// Clips drive the bones their paths name, bound once per animated object: through layer blends
// and cross-fades, across state changes that play a clip again, and while the hierarchy under
// the object changes. Faults in the clips are told once each, however often they are played.

#include <gtest/gtest.h>

#include "anim_fixture.hpp"

namespace rg::test {
namespace {

class Glow : public Component {
public:
    float intensity = 0.0f;
};

/// A small skeleton: Zombie/Hips, Hips/Spine, Hips/Spine/Arm, Hips/Leg.
struct Skeleton : AnimFixture {
    GameObject& zombie = world.create("Zombie");
    GameObject& hips = world.create("Hips", &zombie);
    GameObject& spine = world.create("Spine", &hips);
    GameObject& arm = world.create("Arm", &spine);
    GameObject& leg = world.create("Leg", &hips);

    static float pitch(const GameObject& o) {
        float x = o.transform().local_euler_angles().x;
        return x > 180.0f ? x - 360.0f : x;
    }
};

/// Walk and Attack share the hips and the arm; only Walk moves the leg, only Attack the spine.
/// An upper layer at half weight lifts the hips and pushes the arm forward.
struct LayeredSkeleton : Skeleton {
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    int attack = controller->add_parameter("Attack", ParameterType::trigger);
    int walk = controller->add_parameter("Walk", ParameterType::trigger);

    LayeredSkeleton() {
        auto walk_clip = clip("Walk", 1.0f, true);
        walk_clip->add_curve("Hips", ClipProperty::position_y, AnimationCurve::constant(2.0f));
        walk_clip->add_curve("Hips/Leg", ClipProperty::rotation_x, AnimationCurve::constant(30.0f));
        walk_clip->add_curve("Hips/Spine/Arm", ClipProperty::rotation_x, AnimationCurve::constant(20.0f));
        auto attack_clip = clip("Attack", 1.0f, true);
        attack_clip->add_curve("Hips/Spine/Arm", ClipProperty::rotation_x, AnimationCurve::constant(60.0f));
        attack_clip->add_curve("Hips", ClipProperty::position_y, AnimationCurve::constant(4.0f));
        attack_clip->add_curve("Hips/Spine", ClipProperty::rotation_x, AnimationCurve::constant(20.0f));
        auto lift = clip("Lift", 1.0f, true);
        lift->add_curve("Hips", ClipProperty::position_y, AnimationCurve::constant(10.0f));
        lift->add_curve("Hips/Spine/Arm", ClipProperty::position_z, AnimationCurve::constant(1.0f));

        AnimatorLayer& base = controller->add_layer("Base");
        base.add_state("Walk", walk_clip);
        base.add_state("Attack", attack_clip);
        base.add_transition("any", "Attack", 0.5f).when(attack, ConditionTest::is_set);
        base.add_transition("any", "Walk").when(walk, ConditionTest::is_set);
        controller->add_layer("Upper", 0.5f).add_state("Lift", lift);
    }
    Animator& start() {
        Animator& a = zombie.add<Animator>();
        a.set_controller(controller);
        return a;
    }
    void expect_pose(const char* when, float hips_y, float arm_pitch, float arm_z, float spine_pitch, float leg_pitch) {
        SCOPED_TRACE(when);
        EXPECT_NEAR(hips.transform().local_position().y, hips_y, 1e-3f);
        EXPECT_NEAR(pitch(arm), arm_pitch, 1e-2f);
        EXPECT_NEAR(arm.transform().local_position().z, arm_z, 1e-4f);
        EXPECT_NEAR(pitch(spine), spine_pitch, 1e-2f);
        EXPECT_NEAR(pitch(leg), leg_pitch, 1e-2f);
    }
};

TEST_F(LayeredSkeleton, EachBoneGetsItsOwnCurvesThroughLayersAndCrossFades) {
    Animator& a = start();
    frames(2);
    // The upper layer holds the hips halfway from Walk's 2 to 10, the arm halfway from rest to 1.
    expect_pose("walking", 6.0f, 20.0f, 0.5f, 0.0f, 30.0f);

    a.set_trigger("Attack");
    frame();  // the fade starts at weight 0
    frames(15);
    // Halfway through the fade: shared bones halfway, the spine halfway from its rest, the leg
    // (which only the outgoing clip moves) still following Walk.
    expect_pose("halfway through the fade", 6.5f, 40.0f, 0.5f, 10.0f, 30.0f);

    frames(15);
    EXPECT_FALSE(a.in_transition(0));
    expect_pose("attacking", 7.0f, 60.0f, 0.5f, 20.0f, 30.0f);

    a.set_trigger("Walk");
    frames(2);  // Walk again, on the bindings it made the first time
    expect_pose("walking again", 6.0f, 20.0f, 0.5f, 20.0f, 30.0f);

    a.set_layer_weight(1, 0.0f);
    frame();
    expect_pose("upper layer off", 2.0f, 20.0f, 0.5f, 20.0f, 30.0f);
}

TEST_F(LayeredSkeleton, TwoAnimatorsOfOneControllerDriveTheirOwnBones) {
    start();
    frame();
    GameObject& other = world.create("Other");
    GameObject& other_hips = world.create("Hips", &other);
    world.create("Leg", &other_hips);
    other.add<Animator>().set_controller(controller);
    frame();
    EXPECT_NEAR(other_hips.transform().local_position().y, 6.0f, 1e-3f);
    EXPECT_NEAR(hips.transform().local_position().y, 6.0f, 1e-3f);
    EXPECT_NEAR(pitch(*other_hips.find_child("Leg")), 30.0f, 1e-2f);
    // The other skeleton has no spine: told about on its own animator, not on the first.
    EXPECT_EQ(engine.log().texts(LogLevel::warning),
              (std::vector<std::string>{"Animator on 'Other': no child at path 'Hips/Spine/Arm'"}));
}

/// A looping clip that holds the arm at height 1 and a tail at height 2.
struct HierarchyChanges : Skeleton {
    ClipPlayer& player = zombie.add<ClipPlayer>();
    HierarchyChanges() {
        auto hold = clip("Hold", 1.0f, true);
        hold->add_curve("Hips/Spine/Arm", ClipProperty::position_y, AnimationCurve::constant(1.0f));
        hold->add_curve("Hips/Tail", ClipProperty::position_y, AnimationCurve::constant(2.0f));
        player.add_clip(hold);
        player.play("Hold");
    }
};

TEST_F(HierarchyChanges, ABoneStaysBoundWhileItLivesWhereverItGoes) {
    frame();
    ASSERT_FLOAT_EQ(arm.transform().local_position().y, 1.0f);
    arm.set_name("OldArm");
    GameObject& new_arm = world.create("Arm", &spine);
    arm.transform().set_parent(&zombie.transform());
    arm.transform().set_local_position(glm::vec3(0.0f));
    frame();
    EXPECT_FLOAT_EQ(arm.transform().local_position().y, 1.0f);
    EXPECT_FLOAT_EQ(new_arm.transform().local_position().y, 0.0f);

    world.destroy(arm);
    frames(2);  // once the bound bone is gone, the path finds the bone now there
    EXPECT_FLOAT_EQ(new_arm.transform().local_position().y, 1.0f);
}

TEST_F(HierarchyChanges, AMissingBoneIsToldOnceAndDrivenOnceItAppears) {
    frames(5);
    GameObject& tail = world.create("Tail", &hips);
    frame();
    EXPECT_FLOAT_EQ(tail.transform().local_position().y, 2.0f);
    world.destroy(tail);
    frames(5);
    EXPECT_EQ(engine.log().texts(LogLevel::warning),
              (std::vector<std::string>{"ClipPlayer on 'Zombie': no child at path 'Hips/Tail'"}));
    EXPECT_FLOAT_EQ(arm.transform().local_position().y, 1.0f);
}

TEST_F(Skeleton, AComponentFloatMovesOnToTheComponentThatReplacesItsOwn) {
    engine.types().add<Glow>("Glow");
    engine.shared<FloatProperties>().add<Glow>(
        "Glow", "intensity", [](const Glow& g) { return g.intensity; }, [](Glow& g, float v) { g.intensity = v; });
    Glow& first = arm.add<Glow>();
    auto flash = clip("Flash", 1.0f, true);
    flash->add_component_curve("Hips/Spine/Arm", "Glow", "intensity", AnimationCurve::constant(4.0f));
    auto& player = zombie.add<ClipPlayer>();
    player.add_clip(flash);
    player.play("Flash");
    frame();
    EXPECT_FLOAT_EQ(first.intensity, 4.0f);
    world.destroy(first);
    Glow& second = arm.add<Glow>();
    frame();
    EXPECT_FLOAT_EQ(second.intensity, 4.0f);
    EXPECT_TRUE(engine.log().texts(LogLevel::warning).empty());
}

struct FaultCase {
    const char* name;
    bool base_layer_too;  // false: only the upper layer's clip has the faults
    float glow;           // the arm's Glow.intensity once walking again
    std::vector<std::string> warnings;
};

struct ClipFaults : LayeredSkeleton, ::testing::WithParamInterface<FaultCase> {};

// A curve at a missing path, a float of a component the bone lacks, a float no type exposes.
TEST_P(ClipFaults, EachIsToldOnceThroughFadesAndLayersInTheOrderThePoseMeetsThem) {
    const FaultCase& c = GetParam();
    engine.types().add<Glow>("Glow");
    engine.shared<FloatProperties>().add<Glow>(
        "Glow", "intensity", [](const Glow& g) { return g.intensity; }, [](Glow& g, float v) { g.intensity = v; });
    Glow& glow = arm.add<Glow>();
    for (std::size_t l = c.base_layer_too ? 0 : 1; l < controller->layers.size(); ++l)
        for (AnimatorState& state : controller->layers[l].states) {
            auto faulty = std::make_shared<AnimationClip>(*state.clip);
            faulty->add_curve("Hips/Tail", ClipProperty::position_x, AnimationCurve::constant(1.0f));
            faulty->add_component_curve("Hips/Leg", "Glow", "intensity", AnimationCurve::constant(3.0f));
            faulty->add_component_curve("Hips/Spine/Arm", "Glow", "colour", AnimationCurve::constant(1.0f));
            faulty->add_component_curve("Hips/Spine/Arm", "Glow", "intensity", AnimationCurve::constant(5.0f));
            state.clip = faulty;
        }
    Animator& a = start();
    frames(3);
    a.set_trigger("Attack");
    frames(40);
    a.set_trigger("Walk");
    frames(3);
    EXPECT_NEAR(glow.intensity, c.glow, 1e-5f);
    expect_pose("walking again", 6.0f, 20.0f, 0.5f, 20.0f, 30.0f);
    EXPECT_EQ(engine.log().texts(LogLevel::warning), c.warnings);
}

INSTANTIATE_TEST_SUITE_P(
    InClips, ClipFaults,
    ::testing::Values(
        // Written in path order.
        FaultCase{"InEveryLayer", true, 5.0f,
                  {"Animator on 'Zombie': no Glow at path 'Hips/Leg'",
                   "Animator on 'Zombie': Glow.colour is not an animatable property",
                   "Animator on 'Zombie': no child at path 'Hips/Tail'"}},
        // Met first while looking up the rest values the upper layer blends from.
        FaultCase{"InTheUpperLayerOnly", false, 2.5f,
                  {"Animator on 'Zombie': no Glow at path 'Hips/Leg'",
                   "Animator on 'Zombie': no child at path 'Hips/Tail'",
                   "Animator on 'Zombie': Glow.colour is not an animatable property"}}),
    [](const ::testing::TestParamInfo<FaultCase>& fault) { return std::string(fault.param.name); });

}  // namespace
}  // namespace rg::test
