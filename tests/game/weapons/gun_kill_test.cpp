// A shot from the weapon in a level with physics: the trigger is pulled, the fire clip calls
// the shot, and the pooled bullet flies from the camera into a zombie standing in front of it.
// A head hit kills it as a headshot worth 150 points; body hits take the bullet's body damage.

#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include "engine/nav/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/core/score_controller.hpp"
#include "game/enemies/weapon_damage.hpp"
#include "game/enemies/zombie_base.hpp"
#include "gun_fixture.hpp"

namespace game::test {
namespace {

constexpr const char* kChest = "Zombie/Group/Main/DeformationSystem/Root_M/Spine1_M/Chest_M";
const std::string kHead = std::string(kChest) + "/Neck_M/Head_M";

struct ShotAtAZombie : GunRig {
    void SetUp() override {
        rg::NavBuildInput ground;
        ground.add_box({0, -0.5f, 0}, {40, 0.5f, 40}, glm::quat(1, 0, 0, 0));
        ASSERT_TRUE(engine.system<rg::NavigationWorld>()->bake(ground).ok);
        // 20 m/s from bulletSpeed 10 N on 0.01 kg over one 0.02 s step.
        make_rig();
        gun->bulletSpeed = 10.0f;
        build(R"({"name": "Test Bullet", "active": false, "tag": "Weapon", "components": [
                    {"type": "RigidBody", "mass": 0.01, "drag": 0, "angular_drag": 0, "use_gravity": false},
                    {"type": "SphereCollider", "radius": 0.05}, {"type": "Bullet"},
                    {"type": "WeaponDamage", "headDamage": 100, "bodyDamage": 30}]},
                 {"template": "Enemies/Zombie", "position": [0, 0, 6]})");
        manager()->BuildPoolBullets(*find_including_inactive("Test Bullet"));
        frame();
        step(0.1);
    }
    ZombieBase& zombie() { return *object("Zombie").get<ZombieBase>(); }
    glm::vec3 centre_of(const std::string& path) {
        rg::Collider& c = component<rg::Collider>(path);
        return c.transform().transform_point(c.center());
    }
    /// Turns the camera to look at `point` and pulls the trigger for one shot.
    void shoot_at(const glm::vec3& point) {
        rg::Transform& camera = object("Rig/Main Camera").transform();
        camera.set_rotation(glm::quatLookAtLH(glm::normalize(point - camera.position()), glm::vec3(0, 1, 0)));
        const int before = gun->clip;
        fire1(true);
        ASSERT_TRUE(run_until([&] { return gun->clip == before - 1; }, 0.2));
        fire1(false);
        frame();
    }
};

TEST_F(ShotAtAZombie, AHeadHitKillsAsAHeadshotWorth150) {
    shoot_at(centre_of(kHead));
    step(0.5);
    EXPECT_LE(zombie().health, 0.0f);
    EXPECT_TRUE(zombie().wasHeadshot);
    EXPECT_EQ(ScoreController::GetScore(engine), 150);
}

TEST_F(ShotAtAZombie, BodyHitsTakeBodyDamageUntilTheZombieFalls) {
    const float body = 30.0f * WeaponDamage::kEarlyWaveFactor;  // the pool's copies are scaled for wave 1
    // Level with the chest, so the shot meets the chest's hit box alone.
    gun->animatedCameraPosition = {0.0f, centre_of(kChest).y, 0.0f};
    frame();
    shoot_at(centre_of(kChest));
    step(0.5);
    EXPECT_NEAR(zombie().health, 100.0f - body, 1e-3f);
    EXPECT_FALSE(zombie().wasHeadshot);
    for (int i = 0; i < 3 && zombie().health > 0.0f; ++i) {
        shoot_at(centre_of(kChest));
        step(0.5);
    }
    EXPECT_LE(zombie().health, 0.0f);
    EXPECT_FALSE(zombie().wasHeadshot);
    EXPECT_NE(ScoreController::GetScore(engine), 150);
}

TEST_F(ShotAtAZombie, ABulletStrikesOnceEvenWhenItMeetsTwoHitBoxesInOneStep) {
    const float body = 30.0f * WeaponDamage::kEarlyWaveFactor;
    // From the rig's own height the shot goes down into the chest and reaches the chest's and a
    // neighbouring hit box in the same physics step; the bullet is spent on the first.
    shoot_at(centre_of(kChest));
    step(0.5);
    EXPECT_NEAR(zombie().health, 100.0f - body, 1e-3f);
}

TEST_F(ShotAtAZombie, TheBulletKnowsWhereItLeftTheWeapon) {
    gun->aimSpeed = 0.0f;  // the weapon holds still
    shoot_at(centre_of(kChest));
    rg::GameObject* bullet = nullptr;
    for (auto& b : manager()->objectPool_Bullets)
        if (b && b->active_self()) bullet = b.get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_NEAR(glm::distance(bullet->get<WeaponDamage>()->exitPoint, gun->transform().position()), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace game::test
