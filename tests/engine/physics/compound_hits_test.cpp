// A small fast body striking one collider of a body built from many: the contact names the
// collider struck, once, however fast the shot (a swept shot stops on a predictive contact
// before the real one appears, and that one carries no child index).

#include "physics_fixture.hpp"

namespace rg::test {
namespace {

struct CompoundHitCase {
    const char* name;
    float speed;      // m/s along +z
    bool kinematic;   // an animated enemy, or a body the solver pushes
};

class CompoundHits : public PhysicsTest, public ::testing::WithParamInterface<CompoundHitCase> {};

TEST_P(CompoundHits, ABulletStrikingTheTopColliderEntersOnceNamingIt) {
    const CompoundHitCase& c = GetParam();
    // Pelvis first, so a contact that loses its child index would land on it.
    GameObject& zombie = world.create("Zombie");
    zombie.transform().set_position({0, 0, 5});
    auto& body = zombie.add<RigidBody>();
    body.set_use_gravity(false);
    body.set_kinematic(c.kinematic);
    body.set_mass(70.0f);
    GameObject& pelvis = box("Pelvis", {0, 1.0f, 5}, {0.4f, 0.3f, 0.3f}, &zombie);
    GameObject& chest = box("Chest", {0, 1.4f, 5}, {0.5f, 0.4f, 0.3f}, &zombie);
    GameObject& head = world.create("Head", &zombie);
    head.transform().set_position({0, 1.85f, 5});
    head.add<SphereCollider>().set_radius(0.15f);
    auto& zombie_ear = zombie.add<PhysicsEar>();

    GameObject& bullet = ball("Bullet", {0, 1.85f, 0}, 0.05f, 0.01f);
    auto& bullet_ear = bullet.add<PhysicsEar>();
    auto& rb = *bullet.get<RigidBody>();
    rb.set_use_gravity(false);
    step(1);
    rb.set_velocity({0, 0, c.speed});
    step(30);

    Collider* head_collider = head.get<SphereCollider>();
    ASSERT_EQ(zombie_ear.entered.size(), 1u) << c.name;
    EXPECT_EQ(zombie_ear.entered[0].this_collider, head_collider);
    EXPECT_EQ(zombie_ear.entered[0].game_object, &bullet);
    ASSERT_FALSE(zombie_ear.entered[0].contacts.empty());
    for (const ContactPoint& p : zombie_ear.entered[0].contacts) {
        EXPECT_EQ(p.this_collider, head_collider) << c.name;
        EXPECT_EQ(p.other_collider, bullet.get<SphereCollider>());
        EXPECT_NEAR(p.point.y, 1.85f, 0.15f);
    }
    ASSERT_EQ(bullet_ear.entered.size(), 1u) << c.name;
    EXPECT_EQ(bullet_ear.entered[0].collider, head_collider);
    for (const Collision& seen : bullet_ear.entered)
        EXPECT_NE(seen.collider, pelvis.get<BoxCollider>()) << c.name;
    (void)chest;
}

INSTANTIATE_TEST_SUITE_P(Physics, CompoundHits,
                         ::testing::Values(CompoundHitCase{"fast_at_an_animated_body", 344.0f, true},
                                           CompoundHitCase{"fast_at_a_free_body", 344.0f, false},
                                           CompoundHitCase{"normal_speed_at_an_animated_body", 20.0f, true},
                                           CompoundHitCase{"normal_speed_at_a_free_body", 20.0f, false}),
                         [](const auto& p) { return std::string(p.param.name); });

// The head sways 0.6 m to the side after the last step, and nothing reads the hit boxes until
// a bullet arrives: the step brings the head's hit box along before the contact, or, for a shot
// fast enough to be swept, before the sweeps. A shot where the head was passes above the chest.
struct SwayCase {
    const char* name;
    float speed;         // m/s along +z
    float aim_x;         // 0.6: where the head is now; 0: where it was
    int steps_to_reach;  // the step that takes the bullet to the head's surface (4.8 m on)
};

class SwayedHead : public PhysicsTest, public ::testing::WithParamInterface<SwayCase> {};

TEST_P(SwayedHead, ABulletStrikesTheHeadWhereItSwayedNotWhereItWas) {
    const SwayCase& c = GetParam();
    GameObject& zombie = world.create("Zombie");
    zombie.transform().set_position({0, 0, 5});
    box("Pelvis", {0, 1.0f, 5}, {0.4f, 0.3f, 0.3f}, &zombie);
    box("Chest", {0, 1.4f, 5}, {0.5f, 0.4f, 0.3f}, &zombie);
    GameObject& head = world.create("Head", &zombie);
    head.transform().set_position({0, 1.85f, 5});
    head.add<SphereCollider>().set_radius(0.15f);
    zombie.add<RigidBody>().set_kinematic(true);
    auto& zombie_ear = zombie.add<PhysicsEar>();
    GameObject& bullet = ball("Bullet", {c.aim_x, 1.85f, 0}, 0.05f, 0.01f);
    auto& rb = *bullet.get<RigidBody>();
    rb.set_use_gravity(false);
    step(2);

    head.transform().set_position({0.6f, 1.85f, 5});
    rb.set_velocity({0, 0, c.speed});
    if (c.aim_x == 0.0f) {
        step(static_cast<int>(10.0f / (c.speed * 0.02f)));
        EXPECT_TRUE(zombie_ear.entered.empty()) << c.name << ": struck " << zombie_ear.entered[0].this_collider->game_object().name();
        EXPECT_GT(bullet.transform().position().z, 6.0f) << c.name << ": flew on";
        return;
    }
    step(c.steps_to_reach);
    ASSERT_EQ(zombie_ear.entered.size(), 1u) << c.name;
    step(30);
    ASSERT_EQ(zombie_ear.entered.size(), 1u) << c.name;
    EXPECT_EQ(zombie_ear.entered[0].this_collider, head.get<SphereCollider>()) << c.name;
    ASSERT_FALSE(zombie_ear.entered[0].contacts.empty());
    EXPECT_NEAR(zombie_ear.entered[0].contacts[0].point.x, 0.6f, 0.1f) << c.name;
    EXPECT_LT(bullet.transform().position().z, 5.0f) << c.name << ": stopped at the head";
}

INSTANTIATE_TEST_SUITE_P(Physics, SwayedHead,
                         ::testing::Values(SwayCase{"fast_at_the_head", 344.0f, 0.6f, 2},
                                           SwayCase{"normal_speed_at_the_head", 20.0f, 0.6f, 13},
                                           SwayCase{"too_slow_to_be_swept_at_the_head", 2.0f, 0.6f, 122},
                                           SwayCase{"fast_where_the_head_was", 344.0f, 0.0f, 0},
                                           SwayCase{"normal_speed_where_the_head_was", 20.0f, 0.0f, 0}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PhysicsTest, AnArmSwungIntoATriggerSetsItOff) {
    GameObject& zone = box("Zone", {1.5f, 1.2f, 0}, {1, 1, 1});
    zone.get<BoxCollider>()->set_trigger(true);
    auto& zone_ear = zone.add<PhysicsEar>();
    GameObject& zombie = world.create("Zombie");
    box("Chest", {0, 1.2f, 0}, {0.5f, 0.5f, 0.3f}, &zombie);
    GameObject& arm = box("Arm", {0.35f, 1.2f, 0}, {0.2f, 0.2f, 0.2f}, &zombie);
    zombie.add<RigidBody>().set_kinematic(true);
    step(5);
    EXPECT_TRUE(zone_ear.events.empty());
    arm.transform().set_position({1.2f, 1.2f, 0});  // reaches into the zone; the body stays
    step(1);
    EXPECT_EQ(zone_ear.events, (std::vector<std::string>{"trigger_enter Arm"}));
}

}  // namespace
}  // namespace rg::test
