// The shot the fire clips call (PlayFireSound): a pooled bullet leaves the main camera along its
// view, with the rapid-fire spread only when shots come less than 0.1 s apart; the muzzle
// flashes unless a scoped weapon aims; a failure on the way is logged and spends no round.

#include <cmath>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include "engine/core/messages.hpp"
#include "engine/object/transform.hpp"
#include "engine/physics/rigid_body.hpp"
#include "gun_fixture.hpp"

namespace game::test {
namespace {

// Each test drives the gun only through `shoot`, then reads the outcome from the gun's fields, the
// manager's pool and the muzzle object.
struct Shot : GunRig {
    rg::Transform& camera() { return object("Rig/Main Camera").transform(); }
    void shoot() { rg::send_message(object("Rig/Weapon"), "PlayFireSound"); }
    /// The bullets in flight, in pool order.
    std::vector<rg::GameObject*> flying() {
        std::vector<rg::GameObject*> out;
        for (auto& bullet : manager()->objectPool_Bullets)
            if (bullet && bullet->active_self()) out.push_back(bullet.get());
        return out;
    }
    glm::vec3 velocity(rg::GameObject* bullet) { return bullet->get<rg::RigidBody>()->velocity(); }
    bool muzzle() { return find_including_inactive("Rig/Weapon/Muzzle")->active_self(); }
};

TEST_F(Shot, ABulletLeavesTheCameraAlongItsViewAndTheClipLosesARound) {
    make_rig();
    frame();
    // Pitch and yaw are both turned away from zero, so a bullet that kept a default rotation would
    // fail the checks below.
    camera().set_local_euler_angles({-10.0f, 30.0f, 0.0f});
    shoot();
    ASSERT_EQ(flying().size(), 1u);
    rg::GameObject* bullet = flying().front();
    EXPECT_NEAR(glm::distance(bullet->transform().position(), camera().position()), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, hence the absolute value: 1 means equal
    // orientation either way.
    EXPECT_NEAR(std::abs(glm::dot(bullet->transform().rotation(), camera().rotation())), 1.0f, 1e-5f);
    EXPECT_EQ(gun->clip, 29);
    EXPECT_FLOAT_EQ(gun->lastFireTime, static_cast<float>(now()));
    EXPECT_TRUE(muzzle());
    // The force becomes velocity only in a physics step, so the speed is read after this frame,
    // which also outlasts the 0.01 s of the flash.
    frame();
    EXPECT_TRUE(playing("Rig/Weapon/FireSound"));
    EXPECT_FALSE(muzzle()) << "hidden 0.01 s later";
    // A force over one step, not an impulse: bulletSpeed 25 N on 0.01 kg for 0.02 s is 50 m/s.
    const glm::vec3 v = velocity(bullet);
    EXPECT_NEAR(glm::length(v), 50.0f, 0.01f);
    const glm::vec3 view = camera().forward();
    EXPECT_NEAR(glm::dot(glm::normalize(v), view), 1.0f, 1e-6f) << "the first shot has no spread";
}

struct SpreadCase {
    const char* name;
    int framesApart;  ///< of 0.02 s
    bool spread;
};

struct Spread : Shot, ::testing::WithParamInterface<SpreadCase> {};

TEST_P(Spread, OnlyShotsLessThanATenthApartStray) {
    const SpreadCase& c = GetParam();
    make_rig();
    gun->strayFactorAuto = 0.2f;
    frame();
    shoot();
    step_frames(c.framesApart);
    shoot();
    frame();
    const std::vector<rg::GameObject*> bullets = flying();
    ASSERT_EQ(bullets.size(), 2u);
    const glm::vec3 view = camera().forward();
    // Divided by the 50 m/s of an unspread shot, the velocity is the view direction plus the
    // offset; taking the view away leaves the offset. Reading `bullets[1]` as the second shot
    // counts on the pool handing bullets out in order.
    const glm::vec3 stray = velocity(bullets[1]) / 50.0f - view;
    for (int axis = 0; axis < 3; ++axis) EXPECT_LE(std::abs(stray[axis]), 0.2f + 1e-4f) << c.name;
    if (c.spread)
        EXPECT_GT(glm::length(stray), 1e-3f) << c.name;
    else
        EXPECT_LT(glm::length(stray), 1e-4f) << c.name;
}

// Two and four frames are 0.04 s and 0.08 s, under the limit; five are 0.1 s, which no longer
// counts as rapid, so the limit itself is excluded.
INSTANTIATE_TEST_SUITE_P(Gaps, Spread,
                         ::testing::Values(SpreadCase{"two_frames", 2, true}, SpreadCase{"four_frames", 4, true},
                                           SpreadCase{"a_tenth", 5, false}, SpreadCase{"a_fifth", 10, false}),
                         [](const ::testing::TestParamInfo<SpreadCase>& info) { return std::string(info.param.name); });

TEST_F(Shot, RapidShotsStrayUpToTheFactorOnEachAxis) {
    make_rig();
    gun->strayFactorAuto = 0.1f;
    frame();
    glm::vec3 largest(0.0f);
    // One frame apart, the 19 shots after the first are all rapid. The first has a zero offset,
    // which cannot raise the maximum.
    for (int i = 0; i < 20; ++i) {
        shoot();
        frame();
    }
    const glm::vec3 view = camera().forward();
    for (rg::GameObject* bullet : flying()) {
        const glm::vec3 stray = glm::abs(velocity(bullet) / 50.0f - view);
        largest = glm::max(largest, stray);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_LE(largest[axis], 0.1f + 1e-4f);
        // If offsets are drawn evenly from -0.1 to 0.1, the chance that 19 of them stay under 0.05
        // on one axis is 1 in 2^19, so this bound hardly fails by luck.
        EXPECT_GT(largest[axis], 0.05f) << "axis " << axis << " hardly strays";
    }
}

TEST_F(Shot, AScopedWeaponAimingShowsNoFlashButStillHidesIt) {
    make_rig();
    gun->hasSniperScope = true;
    frame();
    // The flash is left out only when both the scope and the zoom are set; the shot itself still
    // spends a round.
    gun->flags.isZoomed = true;
    shoot();
    EXPECT_FALSE(muzzle());
    EXPECT_EQ(gun->clip, 29);
    // Turned on by hand because the shot did not show it; only then can the hiding be seen to
    // happen.
    find_including_inactive("Rig/Weapon/Muzzle")->set_active(true);  // shown by something else
    frame();
    EXPECT_FALSE(muzzle()) << "the hide routine ran";
    gun->flags.isZoomed = false;
    shoot();
    EXPECT_TRUE(muzzle()) << "at the hip the scope shows its flash";
}

TEST_F(Shot, AnEmptyClipFiresNothingAndLogsNothing) {
    make_rig();
    frame();
    gun->clip = 0;
    shoot();
    EXPECT_TRUE(flying().empty());
    EXPECT_FALSE(engine.log().contains("ERROR PlayFireSound()"));
}

struct FailureCase {
    const char* name;
    void (*breakIt)(Shot&);
};

struct Failures : Shot, ::testing::WithParamInterface<FailureCase> {};

TEST_P(Failures, AreLoggedOnceAndSpendNoRound) {
    make_rig();
    frame();
    GetParam().breakIt(*this);
    // Gives a destroyed object or body a frame to go before the shot.
    frame();
    shoot();
    EXPECT_EQ(engine.log().count("ERROR PlayFireSound()"), 1u) << GetParam().name;
    EXPECT_EQ(gun->clip, 30);
    // The time keeps its value from before any shot, so a failed shot cannot make the next one
    // count as rapid.
    EXPECT_FLOAT_EQ(gun->lastFireTime, -1.0f);
    frame();  // play goes on
    shoot();
    // The error comes once per attempt: a failure neither stops later shots nor silences their
    // errors.
    EXPECT_EQ(engine.log().count("ERROR PlayFireSound()"), 2u);
}

// Each case takes away one piece the shot needs; the camera is lost by its tag alone, since the
// object itself stays.
INSTANTIATE_TEST_SUITE_P(
    Pieces, Failures,
    ::testing::Values(FailureCase{"no_level_manager",
                                  [](Shot& s) { s.engine.world().destroy(s.object("#GameManager")); }},
                      FailureCase{"no_fire_sound", [](Shot& s) { s.gun->FireSound = nullptr; }},
                      FailureCase{"no_muzzle_flash", [](Shot& s) { s.gun->muzzleEffects = nullptr; }},
                      FailureCase{"no_main_camera", [](Shot& s) { s.object("Rig/Main Camera").set_tag("Untagged"); }},
                      FailureCase{"bullet_without_a_body",
                                  [](Shot& s) {
                                      for (auto& b : s.manager()->objectPool_Bullets)
                                          s.engine.world().destroy(*b->get<rg::RigidBody>());
                                  }}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test
