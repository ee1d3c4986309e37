// A zombie's hit boxes follow its animation: shots at where its bones are now land on them, the
// head as a headshot and the chest as a body hit, however far the clip has moved them since the
// last physics step.

#include <string>

#include <glm/vec3.hpp>

#include "engine/anim/animator.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/enemies/weapon_damage.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "tests/game/enemies/zombie_fixture.hpp"

namespace game::test {
namespace {

constexpr const char* kChest = "Zombie/Group/Main/DeformationSystem/Root_M/Spine1_M/Chest_M";
const std::string kHead = std::string(kChest) + "/Neck_M/Head_M";
const std::string kLeftArm = std::string(kChest) + "/LeftArm";
const std::string kRightArm = std::string(kChest) + "/RightArm";

/// A zombie clawing: the chest rocks forward and the arms swing. The last frame is a long one:
/// its ten physics steps run first, then the clip moves the bones 0.2 s on (the arms by 45°).
class ClawingZombie : public ZombieLevel {
protected:
    void SetUp() override {
        add_level_manager();
        build(R"({"template": "Enemies/Zombie"})");
        step(0.1);
        component<rg::Animator>("Zombie").set_trigger("Attack");
        step(0.1);
        engine.run_frame(0.2);
    }
    rg::Collider& hit_box(const std::string& path) { return component<rg::Collider>(path); }
    /// The hit box's centre in the world, where its bone has it now.
    glm::vec3 centre_of(const std::string& path) {
        rg::Collider& c = hit_box(path);
        return c.transform().transform_point(c.center());
    }
};

struct RayShot {
    const char* name;
    std::string bone;
    glm::vec3 from;  // the way the shot comes: from above, a side or behind
};

class ClawingZombieRays : public ClawingZombie, public ::testing::WithParamInterface<RayShot> {};

TEST_P(ClawingZombieRays, ARayAtWhereTheBoneIsNowHitsItsHitBox) {
    const RayShot& c = GetParam();
    const glm::vec3 aim = centre_of(c.bone);
    auto hit = engine.system<rg::PhysicsWorld>()->raycast(aim + 5.0f * c.from, -c.from, 10.0f);
    ASSERT_TRUE(hit.has_value()) << c.name;
    EXPECT_EQ(hit->collider, &hit_box(c.bone)) << c.name << " struck " << hit->collider->game_object().name();
    EXPECT_EQ(hit->rigidbody(), &component<rg::RigidBody>("Zombie"));
}

INSTANTIATE_TEST_SUITE_P(Bones, ClawingZombieRays,
                         ::testing::Values(RayShot{"head", kHead, {0, 1, 0}},
                                           RayShot{"left arm", kLeftArm, {1, 0, 0}},
                                           RayShot{"right arm", kRightArm, {-1, 0, 0}},
                                           RayShot{"chest", kChest, {0, 0, -1}}),
                         [](const auto& p) { return case_name(p.param.name); });

struct BulletShot {
    const char* name;
    std::string bone;
    float expected_health;
    bool headshot;
    int points;
};

class ClawingZombieBullets : public ClawingZombie, public ::testing::WithParamInterface<BulletShot> {};

TEST_P(ClawingZombieBullets, ABulletAtTheBoneLandsAsBefore) {
    const BulletShot& c = GetParam();
    const glm::vec3 aim = centre_of(c.bone);
    rg::GameObject& bullet = engine.world().create("Bullet");
    bullet.set_tag("Weapon");
    bullet.transform().set_position(aim - glm::vec3(0, 0, 2));
    bullet.add<rg::SphereCollider>().set_radius(0.05f);
    auto& rb = bullet.add<rg::RigidBody>();
    rb.set_use_gravity(false);
    auto& damage = bullet.add<WeaponDamage>();
    damage.headDamage = 100;
    damage.bodyDamage = 30;
    damage.damageRandomFactor = 0;
    rb.set_velocity({0, 0, 20});
    step(0.3);
    auto& zombie = component<ZombieAIv2>("Zombie");
    EXPECT_FLOAT_EQ(zombie.health, c.expected_health) << c.name;
    EXPECT_EQ(zombie.wasHeadshot, c.headshot) << c.name;
    EXPECT_EQ(score(), c.points) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Bones, ClawingZombieBullets,
                         ::testing::Values(BulletShot{"head", kHead, 0, true, 150},
                                           BulletShot{"chest", kChest, 70, false, 0}),
                         [](const auto& p) { return case_name(p.param.name); });

}  // namespace
}  // namespace game::test
