// Small motions: rotors per physics step, bobbing, slow turns, facing the camera or a target,
// and keeping a world rotation under a turning parent.

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/math/perlin.hpp"
#include "engine/object/transform.hpp"
#include "game/effects/small_motions.hpp"
#include "effects_fixture.hpp"

namespace game::test {
namespace {

// Each test places a few objects, advances the level and compares a transform with a rotation,
// direction or height worked out on its own. The rotors move with the 0.02 s physics steps and the
// turbulence and wind with the frames, so the tests count one or the other. Turns are compared by
// the angle between two rotations, facing by the dot product of directions. Where a start value is
// needed, it is read before the first frame, since the components change the transform in place.
class Motions : public EffectsLevel {
protected:
    rg::Transform& at(const char* path) { return object(path).transform(); }
};

// The angle between two rotations, in degrees.
float angle_between(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped. The cap at 1 matters because rounding could push the value just above it, and acos
    // would then give NaN.
    const float d = std::min(1.0f, std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))));
    // The dot product is the cosine of half the angle: for a quarter turn it is about 0.7071, acos
    // gives 45 degrees and doubling gives 90. The result lies between 0 and 180.
    return glm::degrees(2.0f * std::acos(d));
}

struct RotorCase {
    const char* type;
    glm::vec3 axis;  // its own axis it turns about
};

class Rotors : public Motions, public ::testing::WithParamInterface<RotorCase> {};

TEST_P(Rotors, TurnBySpeedOnEveryPhysicsStepWhateverTheFrameRate) {
    const RotorCase& c = GetParam();
    place(json::array({thing("Rotor", {comp(c.type, {{"speed", 7}})}, {{"rotation", {0, 30, 0}}})}));
    // Read before any frame has run, as the turns are added to the placed rotation and don't
    // replace it.
    const glm::quat placed = at("Rotor").local_rotation();
    int steps = 0;
    // Frames of 1, 0, 3 and 2 physics steps (0.02 s each): the turn follows the steps.
    for (double seconds : {0.02, 0.01, 0.05, 0.04}) {
        engine.run_frame(seconds);
        // The clock passes 0.02, 0.03, 0.08 and 0.12 s, which makes 1, 1, 4 and 6 steps. The small
        // addition keeps a quotient such as 3.9999999 from being floored to 3.
        steps = static_cast<int>(std::floor(engine.time().time() / 0.02 + 1e-6));
        // The turn stands on the right of the product, so it is made about the rotor's own axis as
        // placed. The sign of the axis counts too: after 6 steps a rotor turning the wrong way
        // would be 84 degrees off.
        const glm::quat expected = placed * glm::angleAxis(glm::radians(7.0f * static_cast<float>(steps)), c.axis);
        EXPECT_LT(angle_between(at("Rotor").local_rotation(), expected), 0.01f) << seconds;
    }
    // Pins the step count itself, which the loop takes from the engine's clock.
    EXPECT_EQ(steps, 6);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Rotors,
                         ::testing::Values(RotorCase{"RotorSpin", {0, 1, 0}}, RotorCase{"rotorVideo", {0, 0, -1}}));

TEST_F(Motions, RotorsDefaultToTenDegreesAStep) {
    place(json::array({thing("Main", {comp("RotorSpin")}), thing("Tail", {comp("rotorVideo")})}));
    // Three frames have to bring three physics steps here, which at 10 degrees each make 30.
    step_frames(3);
    EXPECT_NEAR(angle_between(at("Main").local_rotation(), glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0))), 0, 0.01f);
    EXPECT_NEAR(angle_between(at("Tail").local_rotation(), glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, -1))), 0, 0.01f);
}

TEST_F(Motions, TurbulenceAddsNoiseToTheHeightEachFrameWithNoFixedCentre) {
    place(json::array({thing("Low", {comp("Turbelence")}, {{"position", {3, 0, -2}}}),
                       thing("High", {comp("Turbelence")}, {{"position", {-1, 100, 4}}})}));
    bool rose = false, fell = false;
    for (int i = 0; i < 1500; ++i) {
        const float before = at("Low").position().y;
        frame();
        // The noise is read after the frame, at the time the component itself used in it. A value
        // of 0.5 leaves the height alone, and 0.7 lifts it by 0.2, whatever the length of the
        // frame.
        const float noise = rg::perlin_noise(static_cast<float>(engine.time().time()), 0.0f);
        const float after = at("Low").position().y;
        ASSERT_NEAR(after - before, noise - 0.5f, 1e-3f) << "frame " << i << ": the change adds to the height";
        rose |= after > before;
        fell |= after < before;
        // The same changes wherever it started: nothing pulls it towards a centre.
        ASSERT_NEAR(at("High").position().y - after, 100.0f, 1e-2f) << "frame " << i;
    }
    EXPECT_TRUE(rose);
    EXPECT_TRUE(fell);
    EXPECT_EQ(at("Low").position().x, 3.0f);
    EXPECT_EQ(at("Low").position().z, -2.0f);
}

TEST_F(Motions, WindTurnsATwentiethOfADegreeEachFrame) {
    place(json::array({thing("Sign", {comp("wind_rot")})}));
    // 200 frames at 0.05 degrees make the 10 degrees expected below.
    step_frames(200);
    EXPECT_NEAR(angle_between(at("Sign").local_rotation(), glm::angleAxis(glm::radians(10.0f), glm::vec3(0, 1, 0))), 0, 0.02f);
}

TEST_F(Motions, FaceCameraPointsForwardAlongTheLineFromTheCamera) {
    place(json::array({thing("Main Camera", {comp("Camera")}, {{"tag", "MainCamera"}, {"position", {0, 2, -10}}}),
                       thing("Sprite", {comp("FaceCamera")}, {{"position", {4, 5, 2}}})}));
    frame();
    // The line is (4, 3, 12) with a length of 13. It runs from the camera to the sprite, so the
    // sprite's forward points away from the camera.
    const glm::vec3 line = glm::normalize(glm::vec3(4, 5, 2) - glm::vec3(0, 2, -10));
    EXPECT_GT(glm::dot(at("Sprite").forward(), line), 0.9999f);
    at("Main Camera").set_position({10, 5, 2});
    frame();
    // The camera now has the sprite's height and depth and stands 6 m to its +x side, so the line
    // from it is plain -x.
    EXPECT_GT(glm::dot(at("Sprite").forward(), glm::vec3(-1, 0, 0)), 0.9999f) << "it follows the camera";
}

// Here forward points at the target, the opposite sense to FaceCamera: from z = 10 towards the
// player at the origin is -z. Idle is given no player and has to stay at its 45 degrees.
TEST_F(Motions, LookAtFacesThePlayerAndWithoutOneKeepsItsRotation) {
    place(json::array({thing("Player", {}, {{"position", {0, 0, 0}}}),
                       thing("Turret", {comp("lookAt", {{"player", {{"object", "Player"}}}})}, {{"position", {0, 0, 10}}}),
                       thing("Idle", {comp("lookAt")}, {{"rotation", {0, 45, 0}}})}));
    frame();
    EXPECT_GT(glm::dot(at("Turret").forward(), glm::vec3(0, 0, -1)), 0.9999f);
    at("Player").set_position({10, 0, 10});
    frame();
    EXPECT_GT(glm::dot(at("Turret").forward(), glm::vec3(1, 0, 0)), 0.9999f);
    EXPECT_NEAR(at("Idle").euler_angles().y, 45.0f, 1e-3f);
}

TEST_F(Motions, WorldOffsetApplyKeepsItsWorldRotationUnderATurningParent) {
    place(json::array({thing("Helicopter", {comp("RotorSpin", {{"speed", 3}})},
                             {{"children", json::array({thing("Banner", {comp("WorldOffsetApply")}, {{"rotation", {0, 20, 0}}})})}})}));
    // The world rotation is taken before the first frame, while the parent is still unturned.
    const glm::quat kept = object("Helicopter/Banner").transform().rotation();
    for (int i = 0; i < 50; ++i) {
        frame();
        // Checked on every frame because a correction that came a step late would show as 3
        // degrees, far above the limit.
        ASSERT_LT(angle_between(object("Helicopter/Banner").transform().rotation(), kept), 0.01f) << "frame " << i;
    }
    // The first argument of glm::quat is w, so this is the unturned rotation. At 3 degrees a step
    // the parent comes to about 150, which shows that the banner was held against a real turn.
    EXPECT_GT(angle_between(at("Helicopter").rotation(), glm::quat(1, 0, 0, 0)), 100.0f) << "the parent did turn";
}

}  // namespace
}  // namespace game::test
