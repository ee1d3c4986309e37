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

}  // namespace
}  // namespace rg::test
