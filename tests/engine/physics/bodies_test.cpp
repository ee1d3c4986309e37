/*
 * Checks rigid bodies and colliders over steps of 0.02 s: falling and resting, the force modes,
 * explosions, kinematic movement, layers, mesh shapes and switching things on and off. The fixture
 * tests place objects, run some steps and read back transforms, velocities or the number of
 * simulated objects, so results must be written back to the components by the time step() returns.
 * The last test runs an Engine that has no physics world.
 */
#include <cmath>

#include "engine/log/log.hpp"
#include "engine/reflect/type_registry.hpp"
#include "physics_fixture.hpp"

namespace rg::test {
namespace {

using Bodies = PhysicsTest;

TEST_F(Bodies, BallAndBoxFallAndComeToRestOnAStaticBox) {
    ground();
    GameObject& b = ball("Ball", {0, 5, 0});
    GameObject& crate = box("Crate", {3, 2, 0}, {1, 1, 1});
    crate.add<RigidBody>();
    step(1);
    EXPECT_LT(b.transform().position().y, 5.0f) << "a dynamic body falls";
    step(250);
    // Both shapes reach half a metre below their centre, so on a ground with its top at y = 0 both
    // come to rest at 0.5.
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(b.get<RigidBody>()->velocity()), 0.0f, 0.05f);
    EXPECT_TRUE(crate.get<RigidBody>()->is_sleeping()) << "resting bodies fall asleep";
}

TEST_F(Bodies, PushingASleepingBodyWakesIt) {
    ground();
    GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    auto& rb = crate.add<RigidBody>();
    step(150);
    // Had the crate not fallen asleep, the check that the push wakes it would prove nothing, so
    // the test stops here.
    ASSERT_TRUE(rb.is_sleeping());
    // The body must wake inside this call, since is_sleeping() is read before the next step.
    rb.add_force({0, 5, 0}, ForceMode::impulse);
    EXPECT_FALSE(rb.is_sleeping());
    step(5);
    EXPECT_GT(crate.transform().position().y, 0.8f);
}

TEST_F(Bodies, BodyThatDetectsNoCollisionsFallsThroughSilently) {
    GameObject& floor = ground();
    auto& floor_ear = floor.add<PhysicsEar>();
    GameObject& b = ball("Ghost", {0, 1, 0});
    // Only contacts and queries are switched off; gravity still acts, and 60 steps of free fall
    // cover about 7 m.
    b.get<RigidBody>()->set_detect_collisions(false);
    step(60);
    EXPECT_LT(b.transform().position().y, -2.0f);
    EXPECT_TRUE(floor_ear.events.empty());
    EXPECT_TRUE(physics.overlap_sphere(b.transform().position(), 0.6f).empty()) << "queries skip it too";
}

TEST_F(Bodies, BodyWithoutGravityFloats) {
    GameObject& b = ball("Balloon", {0, 5, 0});
    b.get<RigidBody>()->set_use_gravity(false);
    step(50);
    EXPECT_FLOAT_EQ(b.transform().position().y, 5.0f);
}

// The speed is worked out by hand for a push of 10 along X, so the table does not lean on the code
// it checks.
struct ForceCase {
    ForceMode mode;
    float expected_speed;  // after one step, for a 10 N-ish push on a 2 kg body
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, GiveTheExpectedVelocityChange) {
    GameObject& o = world.create("Body");
    auto& rb = o.add<RigidBody>();
    // With a mass of 1, force and acceleration would give the same speed, as would impulse and
    // velocity_change.
    rb.set_mass(2.0f);
    rb.set_use_gravity(false);
    rb.add_force({10, 0, 0}, GetParam().mode);
    step(1);
    EXPECT_NEAR(rb.velocity().x, GetParam().expected_speed, 1e-3f);
    EXPECT_NEAR(rb.velocity().y, 0.0f, 1e-6f);
    // Continuous pushes last one step; the body then coasts.
    step(1);
    // A push that was not cleared after its step would show here: force mode would read 0.2
    // instead of 0.1. The same figure also rules out any noticeable drag by default.
    EXPECT_NEAR(rb.velocity().x, GetParam().expected_speed, 1e-3f);
}

// The modes differ in whether mass divides the push and whether the step length scales it. A push
// of 10 on 2 kg gives 0.1, 0.2, 5 and 10 m/s in the order listed.
INSTANTIATE_TEST_SUITE_P(Physics, ForceModes,
                         ::testing::Values(ForceCase{ForceMode::force, 10.0f / 2.0f * 0.02f},
                                           ForceCase{ForceMode::acceleration, 10.0f * 0.02f},
                                           ForceCase{ForceMode::impulse, 10.0f / 2.0f},
                                           ForceCase{ForceMode::velocity_change, 10.0f}));

TEST_F(Bodies, RelativeForcePushesAlongTheBodysOwnAxes) {
    GameObject& o = world.create("Body");
    o.transform().set_euler_angles({0, 90, 0});  // forward (+Z) now points along +X
    auto& rb = o.add<RigidBody>();
    rb.set_use_gravity(false);
    // velocity_change leaves mass and step length out of it, so the 3 along the body's Z must turn
    // up unchanged as 3 along world X.
    rb.add_relative_force({0, 0, 3}, ForceMode::velocity_change);
    step(1);
    EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-3f);
    EXPECT_NEAR(rb.velocity().z, 0.0f, 1e-3f);
}

TEST_F(Bodies, ExplosionPushesHarderNearTheCentreAndNothingBeyondTheRadius) {
    RigidBody* bodies[3];
    const float distances[3] = {1.0f, 3.0f, 6.0f};
    for (int i = 0; i < 3; ++i) {
        // The balls stand 10 m apart along Z, twice the blast radius, so each explosion below
        // reaches its own ball only.
        GameObject& o = ball("Ball" + std::to_string(i), {distances[i], 0, 10.0f * static_cast<float>(i)}, 0.2f);
        bodies[i] = o.get<RigidBody>();
        bodies[i]->set_use_gravity(false);
    }
    for (int i = 0; i < 3; ++i)
        bodies[i]->add_explosion_force(100.0f, {0, 0, 10.0f * static_cast<float>(i)}, 5.0f, 0.0f, ForceMode::impulse);
    step(1);
    // The push falls off in a straight line to zero at the radius: 80 at 1 m and 40 at 3 m.
    // Distance is taken to the ball's centre; measured to its surface, 0.2 m nearer, the first
    // would be 84 and out of tolerance.
    EXPECT_NEAR(bodies[0]->velocity().x, 100.0f * (1.0f - 1.0f / 5.0f), 0.5f);
    EXPECT_NEAR(bodies[1]->velocity().x, 100.0f * (1.0f - 3.0f / 5.0f), 0.5f);
    // At 6 m the ball is outside the 5 m radius and must get no push, hence the exact comparison.
    EXPECT_EQ(bodies[2]->velocity(), glm::vec3(0.0f));
}

TEST_F(Bodies, ExplosionUpwardsModifierLiftsBodiesLevelWithTheBlast) {
    GameObject& o = ball("Ball", {2, 0, 0}, 0.2f);
    auto& rb = *o.get<RigidBody>();
    rb.set_use_gravity(false);
    // Ball and blast are at the same height, so without the modifier of 1.0 the push would have no
    // upward part.
    rb.add_explosion_force(50.0f, {0, 0, 0}, 5.0f, 1.0f, ForceMode::impulse);
    step(1);
    EXPECT_GT(rb.velocity().y, 1.0f);
    EXPECT_GT(rb.velocity().x, 1.0f);
}

TEST_F(Bodies, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    ground();
    GameObject& pusher = box("Pusher", {-3, 0.5f, 0}, {1, 1, 1});
    auto& kb = pusher.add<RigidBody>();
    kb.set_kinematic(true);
    GameObject& crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate.add<RigidBody>();
    step(5);
    for (int i = 0; i < 100; ++i) {
        // The target is built from the transform, so the walk only adds up if each step writes the
        // body's new position back. A hundred moves of 0.05 lead from -3 to 2.
        kb.move_position(pusher.transform().position() + glm::vec3(0.05f, 0, 0));
        step(1);
    }
    EXPECT_NEAR(kb.position().x, 2.0f, 1e-3f) << "the body sits where its transform is";
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-5f) << "gravity does not move kinematic bodies";
    EXPECT_GT(crate.transform().position().x, 2.5f) << "the crate was pushed ahead of the pusher";
}

TEST_F(Bodies, SettingTheTransformOfADynamicBodyTeleportsItAndKeepsItsVelocity) {
    GameObject& b = ball("Ball", {0, 0, 0});
    auto& rb = *b.get<RigidBody>();
    rb.set_use_gravity(false);
    rb.set_velocity({1, 0, 0});
    step(10);
    // The next step must start from here with the old velocity: 100 + 1 * 0.02 = 100.02. If the
    // simulation missed the move, the ball would carry on to about 0.22.
    b.transform().set_position({100, 0, 0});
    step(1);
    EXPECT_NEAR(b.transform().position().x, 100.02f, 1e-3f);
    EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-4f);
}

TEST_F(Bodies, ChildColliderMovesWithTheBodyAbove) {
    ground();
    GameObject& crate = world.create("Crate");
    crate.transform().set_position({0, 3, 0});
    crate.add<RigidBody>();
    GameObject& hull = box("Hull", {0.0f, 2.5f, 0.0f}, {1, 1, 1}, &crate);  // 0.5 below the body
    step(200);
    EXPECT_EQ(hull.get<BoxCollider>()->attached_rigidbody(), crate.get<RigidBody>());
    // The hull is what touches the ground and rests at 0.5; the body, half a metre above it, is
    // carried at 1.0.
    EXPECT_NEAR(hull.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f);
    // The two are the ground and the crate.
    EXPECT_EQ(physics.simulated_object_count(), 2u) << "the hull is part of the body, not a separate object";
}

TEST_F(Bodies, ColliderScaledByItsObject) {
    ground();
    GameObject& b = ball("Ball", {0, 3, 0}, 0.5f);
    b.transform().set_local_scale({2, 2, 2});
    b.get<SphereCollider>()->set_radius(0.5f);  // re-read the scale
    step(200);
    // Radius 0.5 times scale 2 gives a ball of radius 1, so its centre rests at 1 and not at 0.5.
    EXPECT_NEAR(b.transform().position().y, 1.0f, 0.05f);
}

TEST_F(Bodies, LayersThatDoNotCollidePassThrough) {
    // Layer 3: "Enemy" against itself is already off as the game ships.
    GameObject& floor = ground();
    floor.set_layer(3);
    GameObject& b = ball("Ball", {0, 2, 0});
    b.set_layer(3);
    // Setting the pair here makes the result independent of the layer table in force before.
    physics.set_layers_collide(3, 3, false);
    step(100);
    EXPECT_LT(b.transform().position().y, -1.0f);
}

TEST_F(Bodies, BallRestsOnAMeshFloor) {
    GameObject& floor = world.create("Floor");
    // Two triangles form a 20 by 20 m square at y = 0. Their corners are ordered so that the cross
    // product of the edges points up, towards the ball; reversing them would turn the faces down.
    floor.add<MeshCollider>().set_mesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
    GameObject& b = ball("Ball", {0, 2, 0});
    step(150);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.05f);
}

TEST_F(Bodies, BrokenMeshIsLeftOutWithOneLogLine) {
    GameObject& floor = world.create("Floor");
    // Three vertices allow indices 0 to 2, so the 7 points past the end. The count of one warning
    // after three steps also means that the mesh is not reported again each step.
    floor.add<MeshCollider>().set_mesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
    step(3);
    EXPECT_EQ(physics.simulated_object_count(), 0u);
    EXPECT_EQ(engine.log().count(LogLevel::warning), 1u);
}

TEST_F(Bodies, DisablingAColliderTakesItOutAndEnablingPutsItBack) {
    GameObject& floor = ground();
    step(1);
    EXPECT_EQ(physics.simulated_object_count(), 1u);
    // From here on no step is run: the count must follow each switch at once.
    floor.get<BoxCollider>()->set_enabled(false);
    EXPECT_EQ(physics.simulated_object_count(), 0u);
    floor.get<BoxCollider>()->set_enabled(true);
    // The collider itself is enabled again, but an inactive object keeps it out; both have to be
    // on.
    floor.set_active(false);
    EXPECT_EQ(physics.simulated_object_count(), 0u);
    floor.set_active(true);
    EXPECT_EQ(physics.simulated_object_count(), 1u);
}

TEST_F(Bodies, RegisteredTypesDescribeTheirFields) {
    const TypeInfo* box_type = engine.types().find("BoxCollider");
    ASSERT_NE(box_type, nullptr);
    // Fields are looked up by their registered names, so renaming one there fails here although
    // the code still compiles.
    EXPECT_NE(box_type->field("size"), nullptr);
    EXPECT_NE(box_type->field("is_trigger"), nullptr);
    const TypeInfo* body_type = engine.types().find("RigidBody");
    ASSERT_NE(body_type, nullptr);
    EXPECT_NE(body_type->field("is_kinematic"), nullptr);
    EXPECT_NE(engine.types().find("CharacterController"), nullptr);
    EXPECT_NE(engine.types().find("MeshCollider"), nullptr);
}

TEST(PhysicsWithoutWorld, ComponentsDoNothingAndSayItOnce) {
    Engine engine;
    // The types are registered but no PhysicsWorld system is added, so the components have nothing
    // to simulate them.
    register_physics_types(engine.types());
    GameObject& o = engine.world().create("Ball");
    o.add<SphereCollider>();
    auto& rb = o.add<RigidBody>();
    rb.add_force({1, 0, 0});
    engine.run_frame(0.02);
    EXPECT_EQ(rb.velocity(), glm::vec3(0.0f));
    EXPECT_EQ(o.transform().position(), glm::vec3(0.0f));
    // Two components, a force and a frame must share a single warning.
    EXPECT_EQ(engine.log().count(LogLevel::warning), 1u);
}

}  // namespace
}  // namespace rg::test
