/*
 * Checks the life of a particle system frame by frame: when and how many particles appear, how
 * they move, age and change, and when the system counts as emitting or playing. Most tests take a
 * silenced system from the shared fixture, switch on the settings they measure and run steps of
 * 0.02 s, so expected values follow from the number of steps. Two parameterised tables cover burst
 * timing and emitter shapes. The tests on a missing runner and on seeding build their own engines,
 * because they need a different set-up.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "effects_fixture.hpp"
#include "engine/core/messages.hpp"
#include "engine/log/log.hpp"

namespace rg::test {
namespace {

using Particles = EffectsTest;

// At 10 per second, 25 steps (0.5 s) give 5 particles and 50 steps give 10. The 10 s lifetime
// outlasts the run, so the count equals the number emitted.
TEST_F(Particles, RateTimesDurationParticlesAreEmittedInOneCycle) {
    ParticleSystem& ps = quiet_system();
    ps.rate_over_time = 10.0f;
    ps.duration = 1.0f;
    ps.looping = false;
    ps.start_lifetime = FloatRange::constant(10.0f);
    ps.play();
    step(25);
    EXPECT_EQ(ps.particle_count(), 5u) << "half the cycle, half the particles";
    step(25);
    EXPECT_EQ(ps.particle_count(), 10u);
    EXPECT_FALSE(ps.is_emitting()) << "a one-shot system stops emitting at the end of its duration";
    step(50);
    EXPECT_EQ(ps.particle_count(), 10u) << "nothing more after the cycle";
    EXPECT_TRUE(ps.is_playing()) << "still playing while particles live";
}

TEST_F(Particles, LoopingSystemKeepsEmittingPastItsDuration) {
    ParticleSystem& ps = quiet_system();
    ps.rate_over_time = 10.0f;
    ps.duration = 1.0f;
    ps.looping = true;
    ps.start_lifetime = FloatRange::constant(10.0f);
    ps.play();
    // 150 steps are 3 s, three full cycles of 10 particles each.
    step(150);
    EXPECT_EQ(ps.particle_count(), 30u);
    EXPECT_TRUE(ps.is_emitting());
}

TEST_F(Particles, StartDelayHoldsBackTheFirstEmission) {
    ParticleSystem& ps = quiet_system();
    ps.rate_over_time = 10.0f;
    ps.start_delay = 0.5f;
    ps.start_lifetime = FloatRange::constant(10.0f);
    ps.play();
    // 25 steps use up exactly the 0.5 s delay. The next 50 steps are a full second of emission, 10
    // particles.
    step(25);
    EXPECT_EQ(ps.particle_count(), 0u);
    EXPECT_TRUE(ps.is_playing()) << "waiting out the delay counts as playing";
    step(50);
    EXPECT_EQ(ps.particle_count(), 10u);
}

struct BurstCase {
    const char* name;
    // Written as time, count, cycles and interval. Zero cycles means repeating until the duration
    // ends.
    ParticleBurst burst;
    bool looping;
    int steps;
    std::size_t expected;
};

class Bursts : public EffectsTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(Bursts, FireAtTheirTimeAndRepeatAsAsked) {
    const BurstCase& c = GetParam();
    ParticleSystem& ps = quiet_system();
    ps.duration = 1.0f;
    ps.looping = c.looping;
    // Long enough that nothing dies in the longest case, so the particle count is the total of all
    // bursts fired.
    ps.start_lifetime = FloatRange::constant(100.0f);
    ps.bursts = {c.burst};
    ps.play();
    step(c.steps);
    EXPECT_EQ(ps.particle_count(), c.expected);
}

// A burst fires in the step that begins at its time: 25 steps cover the time up to 0.5 s, and step
// 26 fires it. Thirteen steps reach 0.26 s, past the burst at 0.2 but short of the one at 0.3,
// hence 2. Repeating every 0.25 s fires at 0, 0.25, 0.5 and 0.75, hence 4. Looping for 151 steps
// (3.02 s) fires at 0.5, 1.5 and 2.5 s, three each, hence 9. A burst at 1.5 s is never reached,
// since each loop lasts only 1 s.
INSTANTIATE_TEST_SUITE_P(
    Particles, Bursts,
    ::testing::Values(BurstCase{"AtStartFiresInFirstStep", {0.0f, 7, 1, 0.1f}, false, 1, 7},
                      BurstCase{"NotBeforeItsTime", {0.5f, 7, 1, 0.1f}, false, 25, 0},
                      BurstCase{"InTheStepThatBeginsAtItsTime", {0.5f, 7, 1, 0.1f}, false, 26, 7},
                      BurstCase{"OnceWithoutLooping", {0.5f, 7, 1, 0.1f}, false, 200, 7},
                      BurstCase{"ThreeCyclesTenthApart", {0.2f, 2, 3, 0.1f}, false, 50, 6},
                      BurstCase{"SecondCycleNotYetStarted", {0.2f, 2, 3, 0.1f}, false, 13, 2},
                      BurstCase{"RepeatForeverStopsAtCycleEnd", {0.0f, 1, 0, 0.25f}, false, 100, 4},
                      BurstCase{"AgainEachLoop", {0.5f, 3, 1, 0.1f}, true, 151, 9},
                      BurstCase{"PastTheDurationNeverFires", {1.5f, 3, 1, 0.1f}, true, 200, 0}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Particles, StoppedSystemLetsParticlesRunOutThenStopsPlaying) {
    ParticleSystem& ps = quiet_system();
    ps.rate_over_time = 50.0f;
    ps.start_lifetime = FloatRange{0.5f, 1.0f};
    ps.play();
    // 0.4 s is shorter than the shortest possible lifetime, so no particle has died yet.
    step(20);
    ASSERT_GT(ps.particle_count(), 0u);
    ps.stop();
    EXPECT_FALSE(ps.is_emitting());
    EXPECT_TRUE(ps.is_playing());
    float longest_left = 0.0f;
    for (const Particle& p : ps.particles()) longest_left = std::max(longest_left, p.lifetime - p.age);
    // Whole steps until the last particle dies. The small subtraction absorbs rounding: a quotient
    // of 30.00001 would otherwise round up to 31 and put the checks below one step off.
    const int steps_left = static_cast<int>(std::ceil(longest_left / 0.02f - 1e-3f));
    step(steps_left - 1);
    EXPECT_TRUE(ps.is_playing()) << "the longest-lived particle is still there";
    step(1);
    EXPECT_EQ(ps.particle_count(), 0u);
    EXPECT_FALSE(ps.is_playing());
}

TEST_F(Particles, ClearRemovesEveryParticleAtOnce) {
    ParticleSystem& ps = quiet_system();
    ps.emit(25);
    EXPECT_EQ(ps.particle_count(), 25u);
    ps.clear();
    EXPECT_EQ(ps.particle_count(), 0u);
    EXPECT_FALSE(ps.is_playing());

    // The second half clears a system that is still emitting. The extra steps prove that emission
    // has ended too and does not refill it.
    ps.rate_over_time = 50.0f;
    ps.play();
    step(10);
    ps.stop_and_clear();
    EXPECT_FALSE(ps.is_playing());
    step(10);
    EXPECT_EQ(ps.particle_count(), 0u);
}

TEST_F(Particles, EmitRespectsMaxParticlesAndEmissionDoesToo) {
    ParticleSystem& ps = quiet_system();
    ps.max_particles = 8;
    ps.emit(20);
    EXPECT_EQ(ps.particle_count(), 8u);
    ps.clear();
    // 1000 per second is 20 particles a step, so the very first step already runs into the limit
    // of 8.
    ps.rate_over_time = 1000.0f;
    ps.play();
    step(5);
    EXPECT_EQ(ps.particle_count(), 8u);
    ps.emit(-3);  // bad input does nothing
    EXPECT_EQ(ps.particle_count(), 8u);
}

// Uses a bare component instead of the quiet one, because that helper stops the system and would
// hide the automatic start.
TEST_F(Particles, PlayOnAwakeStartsEmittingWhenTheObjectWakes) {
    GameObject& o = world.create("Sparks");
    ParticleSystem& ps = o.add<ParticleSystem>();
    EXPECT_TRUE(ps.is_emitting());
    step(10);
    EXPECT_GT(ps.particle_count(), 0u);
}

// After 50 steps (1 s) the speed is 2 × 9.81 = 19.62 m/s and the exact fall is 9.81 m. Integrating
// in steps of 0.02 s can miss that by about 0.2 m, which the 0.25 tolerance allows for.
TEST_F(Particles, GravityAcceleratesParticlesDownwards) {
    ParticleSystem& ps = quiet_system();
    ps.gravity_modifier = 2.0f;
    ps.start_lifetime = FloatRange::constant(10.0f);
    ps.emit(1);
    step(50);
    ASSERT_EQ(ps.particle_count(), 1u);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.velocity.y, -2.0f * 9.81f, 1e-3f);
    EXPECT_NEAR(p.position.y, -0.5f * 2.0f * 9.81f, 0.25f) << "about half g t² after one second";
    EXPECT_LT(p.position.y, -9.0f);
    EXPECT_NEAR(p.position.x, 0.0f, 1e-5f);
}

// If gravity were applied along the emitter's own down axis, the particle would drift along the
// world's x, so x has to stay at zero. One second of fall is about 4.9 m, which from y = 2 ends
// below the limit of -2.5.
TEST_F(Particles, GravityPullsWorldDownEvenInARolledEmittersLocalSpace) {
    ParticleSystem& ps = quiet_system();
    ps.gravity_modifier = 1.0f;
    ps.start_lifetime = FloatRange::constant(10.0f);
    ps.transform().set_position({0, 2, 0});
    ps.transform().set_euler_angles({0, 0, 90});  // the emitter's own up now lies along the world's X
    ps.emit(1);
    step(50);
    // Particle positions are kept in simulation space, so they are converted before being compared
    // with world directions.
    const glm::vec3 world_position = glm::vec3(ps.simulation_to_world() * glm::vec4(ps.particles()[0].position, 1.0f));
    EXPECT_NEAR(world_position.x, 0.0f, 1e-3f);
    EXPECT_NEAR(world_position.z, 0.0f, 1e-3f);
    EXPECT_LT(world_position.y, 2.0f - 4.5f);
}

TEST_F(Particles, ColourAndSizeFollowTheirOverLifetimeSettingsAtMidLife) {
    ParticleSystem& ps = quiet_system();
    ps.start_lifetime = FloatRange::constant(1.0f);
    ps.start_size = FloatRange::constant(2.0f);
    ps.start_colour = Color{1.0f, 1.0f, 1.0f, 1.0f};
    ps.colour_over_lifetime.keys = {{0.0f, Color{1, 0, 0, 1}}, {1.0f, Color{0, 0, 1, 0}}};
    // The curve scales the start size: at half life it gives 0.5, so a size of 2 becomes 1.
    ps.size_over_lifetime = AnimationCurve::linear(0.0f, 1.0f, 1.0f, 0.0f);
    ps.emit(1);
    // Colour and size are already set by the emit call itself, before any step has run.
    EXPECT_FLOAT_EQ(ps.particles()[0].colour.r, 1.0f) << "birth reads the first key";
    EXPECT_FLOAT_EQ(ps.particles()[0].size, 2.0f);
    // 25 steps are 0.5 s, half of the 1 s lifetime, where each colour channel that changes is
    // midway between its two keys.
    step(25);
    ASSERT_EQ(ps.particle_count(), 1u);
    const Particle& p = ps.particles()[0];
    EXPECT_NEAR(p.age, 0.5f, 1e-5f);
    EXPECT_NEAR(p.colour.r, 0.5f, 1e-4f);
    EXPECT_NEAR(p.colour.b, 0.5f, 1e-4f);
    EXPECT_NEAR(p.colour.a, 0.5f, 1e-4f);
    EXPECT_NEAR(p.size, 1.0f, 1e-4f);
}

TEST_F(Particles, TimeScaleZeroFreezesTheSimulation) {
    ParticleSystem& ps = quiet_system();
    ps.rate_over_time = 20.0f;
    ps.start_speed = FloatRange::constant(3.0f);
    ps.gravity_modifier = 1.0f;
    ps.play();
    step(10);
    // A copy, because the system goes on updating its own particles in the steps that follow.
    const std::vector<Particle> before(ps.particles().begin(), ps.particles().end());
    ASSERT_FALSE(before.empty());
    engine.time().set_time_scale(0.0f);
    // Frames still run here, but with no scaled time passing there must be no movement, ageing,
    // emission or death.
    step(100);
    ASSERT_EQ(ps.particle_count(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(ps.particles()[i].position, before[i].position);
        EXPECT_EQ(ps.particles()[i].age, before[i].age);
    }
    engine.time().set_time_scale(1.0f);
    // One step at normal speed shows that the system was only held and picks up again.
    step(1);
    EXPECT_NE(ps.particles()[0].position, before[0].position);
}

// Calls go through the registered method names, and a true result means the name was found. No
// frame runs in between, so the six particles remain until "Clear".
TEST_F(Particles, ControlsAnswerByNameForTriggersAndAnimationEvents) {
    ParticleSystem& ps = quiet_system();
    ps.start_lifetime = FloatRange::constant(1.0f);
    EXPECT_TRUE(call_method(ps, "Emit", 6));
    EXPECT_EQ(ps.particle_count(), 6u);
    EXPECT_TRUE(call_method(ps, "Play"));
    EXPECT_TRUE(ps.is_emitting());
    EXPECT_TRUE(call_method(ps, "Stop"));
    EXPECT_FALSE(ps.is_emitting());
    EXPECT_TRUE(call_method(ps, "Clear"));
    EXPECT_EQ(ps.particle_count(), 0u);
}

// Emitting by hand works without a runner, but nothing advances the particles: their age stays at
// zero and the count stays at 3 although the system was added playing. Ten frames must still leave
// just one warning.
TEST(ParticleSetUp, WithoutARunnerASystemLogsOnceAndStandsStill) {
    Engine engine;
    register_effects_types(engine.types());
    ParticleSystem& ps = engine.world().create("Lonely").add<ParticleSystem>();
    ps.emit(3);
    for (int i = 0; i < 10; ++i) engine.run_frame(0.02);
    EXPECT_EQ(engine.log().count(LogLevel::warning), 1u);
    ASSERT_EQ(ps.particle_count(), 3u);
    EXPECT_FLOAT_EQ(ps.particles()[0].age, 0.0f);
}

// Each call builds its own engine, so runs share no state and the seed is the only difference
// between them. Reseeding comes before the system is created, so everything it draws follows from
// the seed. 40 frames are 0.8 s, less than the shortest lifetime, so no particle has died.
std::vector<Particle> run_seeded(std::uint64_t seed) {
    Engine engine;
    register_effects_types(engine.types());
    engine.add_system<ParticleSystemRunner>(engine);
    engine.random().reseed(seed);
    ParticleSystem& ps = engine.world().create("Smoke").add<ParticleSystem>();
    ps.shape = EmitterShape::sphere;
    ps.start_speed = FloatRange{1.0f, 4.0f};
    ps.start_size = FloatRange{0.1f, 0.5f};
    ps.start_lifetime = FloatRange{1.0f, 2.0f};
    ps.rate_over_time = 30.0f;
    for (int i = 0; i < 40; ++i) engine.run_frame(0.02);
    // Returned as copies, since the engine and its particles are destroyed on return.
    return {ps.particles().begin(), ps.particles().end()};
}

TEST(ParticleDeterminism, TheSameSeedGivesTheSameParticles) {
    const auto a = run_seeded(42);
    const auto b = run_seeded(42);
    const auto c = run_seeded(43);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    // Compared exactly and without tolerance: the same seed must repeat each value to the last
    // bit.
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
        EXPECT_EQ(a[i].lifetime, b[i].lifetime);
    }
    EXPECT_NE(a[0].position, c[0].position) << "another seed, other particles";
}

struct ShapeCase {
    const char* name;
    EmitterShape shape;
};

class Shapes : public EffectsTest, public ::testing::WithParamInterface<ShapeCase> {};

// Positions and directions are random, so 200 samples are each held to the limits of their shape.
TEST_P(Shapes, SpawnInsideTheShapeAndHeadTheRightWay) {
    ParticleSystem& ps = quiet_system();
    ps.shape = GetParam().shape;
    ps.shape_radius = 2.0f;
    ps.cone_angle = 30.0f;
    ps.box_size = {2.0f, 4.0f, 6.0f};
    ps.start_speed = FloatRange::constant(1.0f);
    ps.emit(200);
    for (const Particle& p : ps.particles()) {
        // With a start speed of 1 the velocity is also the unit direction, which the cone check
        // relies on.
        EXPECT_NEAR(glm::length(p.velocity), 1.0f, 1e-4f);
        switch (ps.shape) {
            case EmitterShape::point: EXPECT_EQ(p.position, glm::vec3(0.0f)); break;
            case EmitterShape::sphere:
                EXPECT_LE(glm::length(p.position), 2.0f + 1e-4f);
                // Too close to the centre the position gives no dependable outward direction, so
                // the check is skipped there.
                if (glm::length(p.position) > 1e-3f) {
                    EXPECT_GT(glm::dot(p.velocity, p.position), 0.0f) << "sphere particles head outwards";
                }
                break;
            case EmitterShape::cone:
                // Cone particles are born on a flat disc of radius 2 at z = 0.
                EXPECT_NEAR(p.position.z, 0.0f, 1e-6f);
                EXPECT_LE(std::hypot(p.position.x, p.position.y), 2.0f + 1e-4f);
                // For a unit vector, z is the cosine of its angle to the axis, so staying within
                // 30 degrees means z is at least about 0.866.
                EXPECT_GE(p.velocity.z, std::cos(glm::radians(30.0f)) - 1e-4f) << "within the cone angle";
                break;
            case EmitterShape::box:
                // The box size is the full extent around the centre, so 2, 4 and 6 allow 1, 2 and
                // 3 to each side.
                EXPECT_LE(std::fabs(p.position.x), 1.0f);
                EXPECT_LE(std::fabs(p.position.y), 2.0f);
                EXPECT_LE(std::fabs(p.position.z), 3.0f);
                EXPECT_EQ(p.velocity, glm::vec3(0, 0, 1));
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Particles, Shapes,
                         ::testing::Values(ShapeCase{"Point", EmitterShape::point},
                                           ShapeCase{"Sphere", EmitterShape::sphere},
                                           ShapeCase{"Cone", EmitterShape::cone},
                                           ShapeCase{"Box", EmitterShape::box}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(Particles, WorldSpaceParticlesStayPutWhenTheEmitterMovesAndLocalOnesFollow) {
    ParticleSystem& world_ps = quiet_system("World");
    world_ps.simulation_space = SimulationSpace::world;
    ParticleSystem& local_ps = quiet_system("Local");
    // Both emitters are moved before emitting, so the birth positions show which frame each system
    // uses.
    world_ps.transform().set_position({5, 0, 0});
    local_ps.transform().set_position({5, 0, 0});
    world_ps.emit(1);
    local_ps.emit(1);
    EXPECT_EQ(world_ps.particles()[0].position, glm::vec3(5, 0, 0)) << "world particles are born at the emitter";
    EXPECT_EQ(local_ps.particles()[0].position, glm::vec3(0, 0, 0)) << "local particles are in the emitter's frame";
    // Moving the emitter back to the origin and stepping must leave the world-space particle at x
    // = 5, as its start speed is zero.
    world_ps.transform().set_position({0, 0, 0});
    step(1);
    EXPECT_EQ(world_ps.particles()[0].position, glm::vec3(5, 0, 0));
}

TEST_F(Particles, DisabledSystemDoesNotStep) {
    ParticleSystem& ps = quiet_system();
    ps.start_lifetime = FloatRange::constant(1.0f);
    ps.emit(1);
    ps.set_enabled(false);
    step(10);
    EXPECT_FLOAT_EQ(ps.particles()[0].age, 0.0f);
    ps.set_enabled(true);
    step(10);
    // Ten steps after enabling give 0.2 s. An age of 0.4 would mean that the disabled time had
    // been caught up.
    EXPECT_NEAR(ps.particles()[0].age, 0.2f, 1e-5f);
}

}  // namespace
}  // namespace rg::test
