/*
 * Checks what PhysicsEar listeners hear when shapes meet and part: who is named on each side,
 * points and normals, triggers, very fast bodies, changes made inside a callback and the order of
 * events. An ear keeps the collisions it was told of and a list of event strings, and can run an
 * on_enter function. The ears are filled while steps run, so each test sets its scene, steps, and
 * then compares the lists.
 */
#include <set>

#include "physics_fixture.hpp"

namespace rg::test {
namespace {

using Contacts = PhysicsTest;

TEST_F(Contacts, EnterCarriesPointsAndReachesTheBodyTheChildColliderAndTheGround) {
    GameObject& floor = ground();
    auto& floor_ear = floor.add<PhysicsEar>();
    GameObject& crate = world.create("Crate");
    crate.transform().set_position({0, 2, 0});
    auto& body = crate.add<RigidBody>();
    auto& crate_ear = crate.add<PhysicsEar>();
    // The crate has a body but no collider, the hull a collider but no body. One landing must
    // therefore be told to both of them as well as to the ground.
    GameObject& hull = box("Hull", {0, 2, 0}, {1, 1, 1}, &crate);
    auto& hull_ear = hull.add<PhysicsEar>();
    step(100);

    ASSERT_EQ(crate_ear.entered.size(), 1u);
    ASSERT_EQ(hull_ear.entered.size(), 1u);
    ASSERT_EQ(floor_ear.entered.size(), 1u);
    const Collision& seen_by_crate = crate_ear.entered[0];
    EXPECT_EQ(seen_by_crate.collider, floor.get<BoxCollider>()) << "collider is the other side";
    EXPECT_EQ(seen_by_crate.this_collider, hull.get<BoxCollider>());
    EXPECT_EQ(seen_by_crate.rigidbody, nullptr) << "the ground is static";
    ASSERT_FALSE(seen_by_crate.contacts.empty());
    for (const ContactPoint& p : seen_by_crate.contacts) {
        EXPECT_GT(p.normal.y, 0.9f) << "the normal points from the ground to the crate";
        EXPECT_NEAR(p.point.y, 0.0f, 0.15f);  // within one step's fall of the surface
        EXPECT_EQ(p.this_collider, hull.get<BoxCollider>());
        EXPECT_EQ(p.other_collider, floor.get<BoxCollider>());
    }
    // The velocity is the other side's minus one's own: zero for the ground minus a negative fall
    // speed comes out positive.
    EXPECT_GT(seen_by_crate.relative_velocity.y, 1.0f) << "the ground rushes up at a falling crate";

    const Collision& seen_by_floor = floor_ear.entered[0];
    EXPECT_EQ(seen_by_floor.collider, hull.get<BoxCollider>());
    EXPECT_EQ(seen_by_floor.rigidbody, &body);
    // game_object is the owner of the collider that touched, while rigidbody is the body above it
    // on the crate.
    EXPECT_EQ(seen_by_floor.game_object, &hull);
    ASSERT_FALSE(seen_by_floor.contacts.empty());
    // Each side gets the normal pointing towards itself, so the floor sees the crate's normal
    // reversed.
    EXPECT_LT(seen_by_floor.contacts[0].normal.y, -0.9f);
    EXPECT_TRUE(crate_ear.exited.empty());

    // Lift it off: one exit on each side.
    body.set_use_gravity(false);
    // With gravity off the crate keeps rising, about 1 m in ten steps, and cannot land again and
    // add a second enter.
    body.set_velocity({0, 5, 0});
    step(10);
    EXPECT_EQ(crate_ear.exited.size(), 1u);
    EXPECT_EQ(floor_ear.exited.size(), 1u);
    ASSERT_EQ(hull_ear.exited.size(), 1u);
    // An exit comes when the shapes no longer touch, so there are no points to hand over.
    EXPECT_TRUE(hull_ear.exited[0].contacts.empty());
}

TEST_F(Contacts, TriggersEnterAndExitExactlyOnceEach) {
    GameObject& zone = box("Zone", {0, 0, 0}, {2, 2, 2});
    zone.get<BoxCollider>()->set_trigger(true);
    auto& zone_ear = zone.add<PhysicsEar>();
    GameObject& b = ball("Ball", {-3, 0, 0}, 0.25f);
    auto& ball_ear = b.add<PhysicsEar>();
    auto& rb = *b.get<RigidBody>();
    rb.set_use_gravity(false);
    rb.set_velocity({3, 0, 0});
    step(100);  // crosses the 2 m zone in well under a second
    EXPECT_EQ(zone_ear.events, (std::vector<std::string>{"trigger_enter Ball", "trigger_exit Ball"}));
    EXPECT_EQ(ball_ear.events, (std::vector<std::string>{"trigger_enter Zone", "trigger_exit Zone"}));
    // From -3 at 3 m/s, 100 steps of 0.02 s end at 3 only if the zone did not slow the ball.
    EXPECT_NEAR(b.transform().position().x, 3.0f, 1e-3f) << "a trigger pushes nothing";
}

TEST_F(Contacts, BodyRestingInATriggerStaysInsideWhileAsleep) {
    ground();
    GameObject& zone = box("Zone", {0, 1, 0}, {4, 2, 4});
    zone.get<BoxCollider>()->set_trigger(true);
    auto& zone_ear = zone.add<PhysicsEar>();
    GameObject& crate = box("Crate", {0, 1, 0}, {1, 1, 1});
    crate.add<RigidBody>();
    step(300);
    EXPECT_TRUE(crate.get<RigidBody>()->is_sleeping());
    // The zone reaches from y = 0 to 2 and the crate rests at 0.5, well inside. Falling asleep
    // must not be taken for leaving, nor may the enter be repeated.
    EXPECT_EQ(zone_ear.events, (std::vector<std::string>{"trigger_enter Crate"}));
}

struct TunnelCase {
    // Doubles as the test's name suffix, so it may hold only letters, digits and underscores. Any
    // value other than "wall" builds the capsule.
    const char* target;
};

class FastBullets : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(FastBullets, DoNotPassThroughThinTargets) {
    GameObject* target = nullptr;
    if (std::string(GetParam().target) == "wall") {
        target = &box("Wall", {0, 1, 5}, {4, 4, 0.1f});
    } else {
        target = &world.create("Zombie");
        target->transform().set_position({0, 1, 5});
        auto& capsule = target->add<CapsuleCollider>();
        capsule.set_radius(0.3f);
        capsule.set_height(1.8f);
        target->add<RigidBody>().set_kinematic(true);
    }
    auto& target_ear = target->add<PhysicsEar>();
    GameObject& bullet = ball("Bullet", {0, 1, 0}, 0.01f, 0.05f);
    auto& rb = *bullet.get<RigidBody>();
    rb.set_use_gravity(false);
    // The speed comes from 860 / 0.05 kg * 0.02 s. A single step from z = 0 would end at 6.88,
    // beyond the target at 5, so comparing positions only at the ends of steps would miss the hit.
    rb.add_force({0, 0, 860}, ForceMode::force);  // 344 m/s after one step: 6.9 m per step
    step(20);
    EXPECT_LT(bullet.transform().position().z, 5.0f);
    EXPECT_EQ(target_ear.entered.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Physics, FastBullets, ::testing::Values(TunnelCase{"wall"}, TunnelCase{"zombie"}),
                         [](const auto& param_info) { return std::string(param_info.param.target); });

TEST_F(Contacts, ABodySwitchedOffByItsFirstContactStartsNoOtherThatStep) {
    // Two floor tiles meet under the ball, so it lands on both in the same step.
    GameObject& left = box("Left", {-1, -0.5f, 0}, {2, 1, 2});
    GameObject& right = box("Right", {1, -0.5f, 0}, {2, 1, 2});
    auto& left_ear = left.add<PhysicsEar>();
    auto& right_ear = right.add<PhysicsEar>();
    GameObject& b = ball("Ball", {0, 2, 0});
    auto& ear = b.add<PhysicsEar>();
    // The ball goes inactive while the step's contacts are still being told. Its contact with the
    // second tile is already due and must then be dropped for both sides.
    ear.on_enter = [&](const Collision&) { b.set_active(false); };
    step(100);
    ASSERT_EQ(ear.entered.size(), 1u);
    // The sum is checked because either tile may come first.
    EXPECT_EQ(left_ear.entered.size() + right_ear.entered.size(), 1u)
        << "only the tile the ball touched first hears of it";
    EXPECT_TRUE(left_ear.exited.empty() || !left_ear.entered.empty()) << "no exit without an enter";
    EXPECT_TRUE(right_ear.exited.empty() || !right_ear.entered.empty()) << "no exit without an enter";
}

TEST_F(Contacts, DestroyingBothSidesInAContactCallbackIsSafe) {
    GameObject& floor = ground();
    GameObject& b = ball("Ball", {0, 1, 0});
    GameObject& other = ball("Other", {3, 3, 0});
    auto& ear = b.add<PhysicsEar>();
    auto& other_ear = other.add<PhysicsEar>();
    int floor_enters = 0;
    floor.add<PhysicsEar>().on_enter = [&](const Collision&) { ++floor_enters; };
    // The running function is kept in an ear on b, and c is read again after b is destroyed. The
    // callback depends on destroy() leaving both usable until it returns.
    ear.on_enter = [&](const Collision& c) {
        world.destroy(b);
        world.destroy(*c.game_object);  // the ground goes too
        GameObject& spawned = ball("Spawned", {0, 5, 0});
        // This ear gets no on_enter, so the spawned ball cannot set off another round.
        spawned.add<PhysicsEar>();
    };
    // The refs turn false once their objects are gone, which a plain reference could not tell.
    Ref<GameObject> ball_ref(b), floor_ref(floor);
    step(100);
    EXPECT_FALSE(ball_ref);
    EXPECT_FALSE(floor_ref);
    // The floor may be told before or after the ball's callback destroys it, so both 0 and 1 are
    // fine.
    EXPECT_LE(floor_enters, 1);
    // This ball starts higher and reaches ground level after the first has landed, when the floor
    // is already gone.
    EXPECT_LT(other.transform().position().y, -1.0f) << "the ground left the simulation";
    EXPECT_TRUE(other_ear.entered.empty());
    // The ray ends at y = 0.4, so it would meet a ball still resting at 0.5.
    EXPECT_FALSE(physics.raycast({0, 10, 0}, {0, -1, 0}, 9.6f).has_value());
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

TEST_F(Contacts, TriggerCarriedByABodyReportsWhatItSweepsThrough) {
    box("Pillar", {0, 0, 3}, {0.5f, 3, 0.5f});
    GameObject& car = ball("Car", {0, 0, 0}, 0.1f);
    auto& rb = *car.get<RigidBody>();
    rb.set_use_gravity(false);
    GameObject& sensor = box("Sensor", {1.0f, 0, 0}, {0.5f, 0.5f, 0.5f}, &car);
    // The sensor has no body of its own; it belongs to the car's, so the ear on the car hears its
    // events.
    sensor.get<BoxCollider>()->set_trigger(true);
    auto& car_ear = car.add<PhysicsEar>();
    step(1);
    EXPECT_EQ(sensor.get<BoxCollider>()->attached_rigidbody(), &rb);
    // The car's own ball stays 0.65 m clear of the pillar, so the event can only come from the
    // sensor.
    car.transform().set_position({-1.0f, 0, 3});  // the sensor now overlaps the pillar
    step(2);
    EXPECT_EQ(car_ear.events, (std::vector<std::string>{"trigger_enter Pillar"}));
    car.transform().set_position({-1.0f, 0, 10});
    step(2);
    EXPECT_EQ(car_ear.events, (std::vector<std::string>{"trigger_enter Pillar", "trigger_exit Pillar"}));
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

/// One step's contacts are told in an order that follows the world (what was made, in which
/// order, and where it moved), never where memory put the colliders: a ball landing on two
/// tiles at once hears of them in the same order however the tiles' colliders lie in memory.
/// Two runs of one recording in one process (a window run, then its replay) depend on it.
TEST(ContactOrder, FollowsTheWorldNotWhereMemoryPutTheColliders) {
    // Notes which address orders came up over the trials; both are needed for the comparison to
    // mean anything.
    std::set<bool> left_below_right_seen;
    std::set<std::vector<std::string>> hearings;
    for (int trial = 0; trial < 8; ++trial) {
        Engine engine;
        World& world = engine.world();
        engine.add_system<PhysicsWorld>(engine);
        register_physics_types(engine.types());
        install_test_layers(engine);
        GameObject& left = world.create("Left");
        GameObject& right = world.create("Right");
        // An inactive tile stays out of the simulation while its collider is added. Without this,
        // the tiles would join in the order the colliders are made, which changes from trial to
        // trial.
        left.set_active(false);
        right.set_active(false);
        left.transform().set_position({-1, -0.5f, 0});
        right.transform().set_position({1, -0.5f, 0});
        // The colliders are made in turn one way, then the other, so their addresses come in
        // either order; the tiles join the world in the same order every time.
        BoxCollider* left_box = nullptr;
        BoxCollider* right_box = nullptr;
        if (trial % 2 == 0) {
            left_box = &left.add<BoxCollider>();
            right_box = &right.add<BoxCollider>();
        } else {
            right_box = &right.add<BoxCollider>();
            left_box = &left.add<BoxCollider>();
        }
        left_box->set_size({2, 1, 2});
        right_box->set_size({2, 1, 2});
        // Comparing unrelated pointers with a plain < is unspecified in C++; std::less guarantees
        // one consistent order.
        left_below_right_seen.insert(std::less<const void*>{}(left_box, right_box));
        left.set_active(true);
        right.set_active(true);
        GameObject& ball = world.create("Ball");
        ball.transform().set_position({0, 2, 0});
        ball.add<SphereCollider>().set_radius(0.5f);
        ball.add<RigidBody>().set_mass(1.0f);
        auto& ear = ball.add<PhysicsEar>();
        for (int i = 0; i < 100; ++i) engine.run_frame(0.02);
        ASSERT_EQ(ear.entered.size(), 2u) << "the ball lands on both tiles";
        // Equal lists collapse into one entry, so a size of 1 at the end means all trials heard
        // the same.
        hearings.insert(ear.events);
    }
    // With one address order only, equal hearings would prove nothing, so the test is skipped
    // instead of passed.
    if (left_below_right_seen.size() < 2) GTEST_SKIP() << "the allocator gave one address order only";
    EXPECT_EQ(hearings.size(), 1u) << "the order followed memory";
}

}  // namespace
}  // namespace rg::test
