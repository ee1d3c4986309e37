// Effect lifetimes: when each kind of spent effect goes, counted from the moment that matters.

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/messages.hpp"
#include "engine/object/transform.hpp"
#include "engine/render_data/particle_system.hpp"
#include "game/effects/effect_lifetimes.hpp"
#include "game/effects/message_names.hpp"
#include "effects_fixture.hpp"

namespace game::test {
namespace {

// 1/64 s frames: lifetimes in whole and half seconds end exactly on a frame. Objects are built
// between frames, so their first frame runs at its own time: a lifetime of L seconds ends on the
// frame L * 64 frames after the first one.
class Lifetimes : public EffectsLevel {
protected:
    Lifetimes() : EffectsLevel(1.0 / 64.0) {}
    bool gone(const char* name) { return find_including_inactive(name) == nullptr; }
};

struct DelayedStartCase {
    const char* type;
    int lifetime;         // seconds, as the scene sets it
    double parked;        // seconds the object sits inactive first
};

class LifetimeFromFirstActiveFrame : public Lifetimes, public ::testing::WithParamInterface<DelayedStartCase> {};

TEST_P(LifetimeFromFirstActiveFrame, CountsFromTheFirstFrameTheObjectIsActive) {
    const DelayedStartCase& c = GetParam();
    place(json::array({thing("Blast", {comp(c.type, {{"lifetime", c.lifetime}})}, {{"active", false}})}));
    step(c.parked);
    ASSERT_FALSE(gone("Blast")) << "an inactive object does not count down";
    find_including_inactive("Blast")->set_active(true);
    step(static_cast<double>(c.lifetime));  // the first active frame and those up to one frame short of its lifetime
    EXPECT_FALSE(gone("Blast")) << "still there one frame before its lifetime is up";
    frame();
    EXPECT_TRUE(gone("Blast"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, LifetimeFromFirstActiveFrame,
                         ::testing::Values(DelayedStartCase{"DestroyExplosion", 5, 3.0},
                                           DelayedStartCase{"DestroyExplosion", 1, 0.0},
                                           DelayedStartCase{"Destroy", 2, 1.5}));

TEST_F(Lifetimes, DefaultLifetimesAreFiveSecondsForAnExplosionAndTwoForDebris) {
    place(json::array({thing("Blast", {comp("DestroyExplosion")}), thing("Chunk", {comp("Destroy")})}));
    step(2.0);  // the first frame counts from its own time
    EXPECT_FALSE(gone("Chunk"));
    frame();
    EXPECT_TRUE(gone("Chunk"));
    step(3.0 - 1.0 / 64.0);
    EXPECT_FALSE(gone("Blast"));
    frame();
    EXPECT_TRUE(gone("Blast"));
}

TEST_F(Lifetimes, DebrisTumblesByWholeDegreesWithinItsBoundsEveryFrame) {
    place(json::array({thing("Chunk", {comp("Destroy", {{"lifetime", 100}})})}));
    glm::ivec3 highest{0}, lowest{360};
    for (int i = 0; i < 3000; ++i) {
        const glm::quat before = object("Chunk").transform().local_rotation();
        frame();
        const glm::quat turn = glm::inverse(before) * object("Chunk").transform().local_rotation();
        const glm::vec3 degrees = rg::to_euler_degrees(turn);
        for (int axis = 0; axis < 3; ++axis) {
            const float d = degrees[axis] > 359.5f ? degrees[axis] - 360.0f : degrees[axis];
            const int whole = static_cast<int>(std::lround(d));
            ASSERT_NEAR(d, static_cast<float>(whole), 0.01f) << "frame " << i << " axis " << axis;
            highest[axis] = std::max(highest[axis], whole);
            lowest[axis] = std::min(lowest[axis], whole);
        }
    }
    EXPECT_EQ(lowest, glm::ivec3(0));
    // Upper bounds excluded: at most 40, 44 and 20 degrees a frame, and every one of them drawn.
    EXPECT_EQ(highest, glm::ivec3(Destroy::maxTurnX - 1, Destroy::maxTurnY - 1, Destroy::maxTurnZ - 1));
}

json smoke(json kill_fields) {
    return thing("Smoke", {comp("ParticleSystem", {{"duration", 1}, {"looping", true}, {"rate_over_time", 50},
                                                   {"start_lifetime", 1.5}}),
                           comp("DeplayedParticleKill", std::move(kill_fields))});
}

TEST_F(Lifetimes, DelayedParticleKillStopsTheSystemThenRemovesTheObjectTwoSecondsLater) {
    place(json::array({smoke({{"pSystem", {{"object", "Smoke"}}}, {"time", 1.5}})}));
    rg::ParticleSystem& particles = component<rg::ParticleSystem>("Smoke");
    step(1.5);
    EXPECT_TRUE(particles.is_emitting());
    frame();
    EXPECT_FALSE(particles.is_emitting()) << "stopped after `time`";
    EXPECT_GT(particles.particle_count(), 0u) << "its live particles run out";
    step(2.0 - 1.0 / 64.0);
    ASSERT_FALSE(gone("Smoke"));
    EXPECT_TRUE(object("Smoke").active_self());
    frame();
    EXPECT_TRUE(gone("Smoke")) << "two seconds after the stop";
}

TEST_F(Lifetimes, DelayedParticleKillWithoutASystemStillRemovesTheObject) {
    place(json::array({smoke({{"time", 0.5}})}));
    step(2.5);
    EXPECT_TRUE(component<rg::ParticleSystem>("Smoke").is_emitting()) << "a system it was not given is left alone";
    frame();
    EXPECT_TRUE(gone("Smoke"));
}

TEST_F(Lifetimes, DestroyParticlesWaitsForTheSystemsDuration) {
    place(json::array({thing("Burst", {comp("ParticleSystem", {{"duration", 0.75}, {"looping", false}}), comp("DestroyParticles")}),
                       thing("Lone", {comp("DestroyParticles")})}));
    step(0.75);
    EXPECT_FALSE(gone("Burst"));
    frame();
    EXPECT_TRUE(gone("Burst"));
    step(5.0);
    EXPECT_FALSE(gone("Lone")) << "without a particle system there is nothing to wait for";
    EXPECT_NE(log_text().find("DestroyParticles on \"Lone\" has no ParticleSystem"), std::string::npos) << log_text();
}

TEST_F(Lifetimes, SelfDestructHappensOnlyWhenAskedAndAfterTheGivenSeconds) {
    place(json::array({thing("Crate", {comp("SelfDestory")})}));
    step(30.0);
    ASSERT_FALSE(gone("Crate")) << "nothing happens until it is called";
    EXPECT_EQ(rg::send_message(object("Crate"), msg::SetDelfDestruct, 0.5f), 1);
    step(0.5 - 1.0 / 64.0);
    EXPECT_FALSE(gone("Crate"));
    frame();
    EXPECT_TRUE(gone("Crate"));
}

}  // namespace
}  // namespace game::test
