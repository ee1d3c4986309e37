/*
 * Drives particles into colliders and checks who is told, how often, and whether each particle
 * dies, bounces or flies on. The fixture builds an engine with physics and the particle runner,
 * plus an emitter with emission switched off, so a test either emits by hand or sets a rate and
 * plays. Tests place walls in the path, run whole frames, then read the messages that a listener
 * component wrote down as text. The later parameterised tests put a second listener on the struck
 * object to check the other end of the same hit.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/physics.hpp"
#include "engine/reflect/type_registry.hpp"
#include "effects_fixture.hpp"
#include "support/test_layers.hpp"

namespace rg::test {
namespace {

/// Writes down every "OnParticleCollision" its object hears, with the fixed step it came in.
class ParticleEar : public Behaviour {
public:
    // Each entry is the frame count, a space and the other object's name, such as "5 Wall". Tests
    // cut at the first space to compare the step and the name separately.
    std::vector<std::string> heard;
    void on_particle_collision(GameObject* other) {
        heard.push_back(std::to_string(engine().time().frame_count()) + " " + (other ? other->name() : "null"));
    }
    // The listener is registered under the message name, so the string has to match
    // "OnParticleCollision" exactly whatever the C++ method is called.
    static void describe(TypeBuilder<ParticleEar>& t) {
        t.method("OnParticleCollision", &ParticleEar::on_particle_collision);
    }
};

struct ParticleCollisions : ::testing::Test {
    // Must stay the first member: the references below are initialised from it, in order of
    // declaration.
    Engine engine;
    World& world = engine.world();
    PhysicsWorld& physics = engine.add_system<PhysicsWorld>(engine);
    ParticleSystemRunner& runner = engine.add_system<ParticleSystemRunner>(engine);
    ParticleSystem* ps = nullptr;
    ParticleEar* ear = nullptr;

    ParticleCollisions() {
        register_physics_types(engine.types());
        register_effects_types(engine.types());
        engine.types().add<ParticleEar>("ParticleEar");
        // A sheet of 100 particles flying along +Z at 10 m/s, x in [-1, 1].
        GameObject& emitter = world.create("Emitter");
        ps = &emitter.add<ParticleSystem>();
        // A new particle system plays by itself, so it is stopped before anything is configured.
        ps->stop();
        ps->rate_over_time = 0.0f;
        ps->shape = EmitterShape::box;
        ps->box_size = {2.0f, 0.0f, 0.0f};
        ps->start_speed = FloatRange::constant(10.0f);
        // Five seconds outlasts the longest run here (30 steps, 0.6 s), so a particle that
        // disappears was killed by a hit and not by age.
        ps->start_lifetime = FloatRange::constant(5.0f);
        ps->collision_enabled = true;
        ear = &emitter.add<ParticleEar>();
    }

    // The position is the centre and the size is the full extent: a wall at z = 1 that is 0.2 deep
    // has its near face at z = 0.9.
    GameObject& wall(const std::string& name, glm::vec3 position, glm::vec3 size) {
        GameObject& o = world.create(name);
        o.transform().set_position(position);
        o.add<BoxCollider>().set_size(size);
        return o;
    }
    // A step lasts 0.02 s, so particles at 10 m/s advance 0.2 m in each. They reach a near face at
    // z = 0.9 during the fifth step.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i) engine.run_frame(0.02);
    }
};

// The walls cover x from -2 to 0 and from 0 to 2, so between them they catch the whole sheet. All
// particles share one speed and arrive together, which is why a single message per wall is
// expected.
TEST_F(ParticleCollisions, EachColliderHitIsReportedOncePerStepAndHitParticlesDie) {
    wall("WallLeft", {-1.0f, 0.0f, 1.0f}, {2.0f, 4.0f, 0.2f});
    wall("WallRight", {1.0f, 0.0f, 1.0f}, {2.0f, 4.0f, 0.2f});
    ps->emit(100);
    step(10);
    ASSERT_EQ(ear->heard.size(), 2u) << "two walls, dozens of particles each, one message per wall";
    EXPECT_EQ(ear->heard[0].substr(0, ear->heard[0].find(' ')), ear->heard[1].substr(0, ear->heard[1].find(' ')))
        << "both in the same step";
    std::vector<std::string> names{ear->heard[0].substr(ear->heard[0].find(' ') + 1),
                                   ear->heard[1].substr(ear->heard[1].find(' ') + 1)};
    // The order of two messages within one step is not part of the check, so the names are sorted
    // first.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"WallLeft", "WallRight"}));
    EXPECT_EQ(ps->particle_count(), 0u) << "every particle hit a wall and died";
}

TEST_F(ParticleCollisions, ParticlesSpreadOverStepsAreReportedInEachStepTheyHit) {
    wall("Wall", {0.0f, 0.0f, 1.0f}, {4.0f, 4.0f, 0.2f});
    // 50 particles a second times 0.02 s is one new particle per step, so after the first arrival
    // the wall is hit again in step after step.
    ps->rate_over_time = 50.0f;
    ps->play();
    step(30);
    ASSERT_GT(ear->heard.size(), 5u);
    // The wall's name is the same in every entry, so two equal neighbours would mean two messages
    // in one step.
    for (std::size_t i = 1; i < ear->heard.size(); ++i) EXPECT_NE(ear->heard[i], ear->heard[i - 1]) << "one per step";
}

TEST_F(ParticleCollisions, LayersOutsideTheMaskAreIgnored) {
    GameObject& glass = wall("Glass", {0.0f, 0.0f, 1.0f}, {4.0f, 4.0f, 0.2f});
    glass.set_layer(*test_layer_table().index_of("Glass"));
    // The complement sets every layer bit except Glass, so only the wall's own layer is left out
    // of the mask.
    ps->collides_with = static_cast<int>(~layer_bit(*test_layer_table().index_of("Glass")));
    ps->emit(20);
    // Twenty steps carry the particles about 4 m, well past the wall's far face at z = 1.1.
    step(20);
    EXPECT_TRUE(ear->heard.empty());
    EXPECT_EQ(ps->particle_count(), 20u) << "they flew through";
}

TEST_F(ParticleCollisions, WithCollisionsOffNothingIsReported) {
    wall("Wall", {0.0f, 0.0f, 1.0f}, {4.0f, 4.0f, 0.2f});
    ps->collision_enabled = false;
    ps->emit(20);
    step(20);
    EXPECT_TRUE(ear->heard.empty());
    EXPECT_EQ(ps->particle_count(), 20u);
}

// The hit comes in the fifth step and turns 10 m/s into -5 m/s. The remaining steps carry the
// particles back at 0.1 m each, so they must still be in front of the wall at the end.
TEST_F(ParticleCollisions, BouncingParticlesSurviveAndTurnAwayFromTheSurface) {
    wall("Wall", {0.0f, 0.0f, 1.0f}, {4.0f, 4.0f, 0.2f});
    ps->collision_kill = false;
    ps->bounce = 0.5f;
    ps->emit(10);
    step(10);
    ASSERT_EQ(ps->particle_count(), 10u);
    for (const Particle& p : ps->particles()) {
        EXPECT_NEAR(p.velocity.z, -5.0f, 1e-3f) << "reflected, half the speed kept";
        EXPECT_LT(p.position.z, 0.9f) << "still on the near side of the wall";
    }
    // A hit is reported even when the particle survives it.
    EXPECT_FALSE(ear->heard.empty());
}

TEST_F(ParticleCollisions, LocalSpaceParticlesOfATurnedEmitterHitWhatTheyFlyAtInTheWorld) {
    wall("Ahead", {1.0f, 0.0f, 0.0f}, {0.2f, 4.0f, 4.0f});  // on the world's +X
    wall("Behind", {0.0f, 0.0f, 1.0f}, {4.0f, 4.0f, 0.2f}); // on the world's +Z, now to the side
    ps->transform().set_euler_angles({0, 90, 0});           // forward (+Z) turned to +X
    // Narrowed because the turn lays the box's x axis along the world's z. At the fixture's width
    // of 2 the sheet would span z from -1 to 1 and touch "Behind", which starts at 0.9; now it
    // stays within 0.25 of the centre line.
    ps->box_size = {0.5f, 0.0f, 0.0f};
    ps->emit(10);
    step(10);
    ASSERT_EQ(ear->heard.size(), 1u);
    EXPECT_NE(ear->heard[0].find("Ahead"), std::string::npos) << ear->heard[0];
    EXPECT_EQ(ps->particle_count(), 0u);
}

// The target sits 50 m above the flight path, so a hit on it can only come from the injected
// query.
TEST_F(ParticleCollisions, AnInjectedQueryReplacesPhysics) {
    GameObject& target = wall("Target", {0.0f, 50.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Collider* collider = target.get<Collider>();
    int asked = 0;
    // The lambda captures locals by reference, so frames may run only while this test body is
    // active.
    runner.set_collision_query([&](const glm::vec3&, const glm::vec3& to, float, std::uint32_t) {
        ++asked;
        ParticleContact c;
        // A contact with no colliders means the particle flew free. At 0.2 m per step the end
        // point first passes 0.5 in the third step (0.6), when all five particles hit at once and
        // yield one message.
        if (to.z > 0.5f) c.colliders.push_back(collider);
        return c;
    });
    ps->emit(5);
    step(5);
    EXPECT_GT(asked, 0);
    EXPECT_EQ(ear->heard.size(), 1u);
    EXPECT_EQ(ps->particle_count(), 0u);
}

// The struck side hears the same message, with the particle system's object as the argument:
// on the collider's own object and, for a collider carried by a body, on the body's object,
// each object once per step however many of its colliders were touched.
struct StruckSideCase {
    // Also used as the test's name suffix, so it may hold only letters, digits and underscores.
    const char* name;
    bool on_body;  // the boxes sit under a rigid body whose object holds the listener
    // List these alphabetically, because the test sorts the names it heard before comparing.
    std::vector<std::string> colliders_told_to_the_emitter;
};

class ParticleCollisionsStruckSide : public ParticleCollisions,
                                     public ::testing::WithParamInterface<StruckSideCase> {};

TEST_P(ParticleCollisionsStruckSide, TheObjectWhoseColliderWasHitHearsTheEmitterObject) {
    GameObject* listener = nullptr;
    GameObject* box = nullptr;
    if (GetParam().on_body) {
        listener = &world.create("Zombie");
        listener->transform().set_position({0.0f, 0.0f, 1.0f});
        listener->add<RigidBody>().set_kinematic(true);
        // The two boxes cover x from -1 to 0 and from 0 to 1, so the sheet strikes both in the
        // same step and the body's object could be told twice if messages were not merged.
        box = &wall("Chest", {-0.5f, 0.0f, 1.0f}, {1.0f, 4.0f, 0.2f});
        box->transform().set_parent(&listener->transform());
        GameObject& second = wall("Belly", {0.5f, 0.0f, 1.0f}, {1.0f, 4.0f, 0.2f});
        second.transform().set_parent(&listener->transform());
    } else {
        box = &wall("Crate", {0.0f, 0.0f, 1.0f}, {4.0f, 4.0f, 0.2f});
        listener = box;
    }
    auto& struck_ear = listener->add<ParticleEar>();
    ps->emit(50);
    step(10);

    ASSERT_EQ(struck_ear.heard.size(), 1u) << GetParam().name << ": one message for the step the particles hit";
    EXPECT_EQ(struck_ear.heard[0].substr(struck_ear.heard[0].find(' ') + 1), "Emitter");
    ASSERT_FALSE(ear->heard.empty()) << "the system's own object still hears what it hit";
    std::vector<std::string> told;
    // Strips the step number and keeps the name. For the body case the emitter is told the boxes'
    // own objects, "Belly" and "Chest", and not "Zombie".
    for (const std::string& h : ear->heard) told.push_back(h.substr(h.find(' ') + 1));
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told, GetParam().colliders_told_to_the_emitter);
    EXPECT_EQ(ps->particle_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Particles, ParticleCollisionsStruckSide,
                         ::testing::Values(StruckSideCase{"a_plain_box", false, {"Crate"}},
                                           StruckSideCase{"a_body_of_two_boxes", true, {"Belly", "Chest"}}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace rg::test
