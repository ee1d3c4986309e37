/*
 * Checks three kinds of projectile, either by handing them a made-up contact or by letting the
 * physics step fly them. A scene is built from JSON text, one frame is run so the components
 * start, and the bullet's fate is then read from the count of live objects and from the log.
 * Removal shows after a further frame, so tests step once between a contact and the count. Time
 * limits are bracketed: one step ends just short of the limit, the next crosses it.
 */
#include <string>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/weapons/bullet2.hpp"
#include "game/weapons/bullet_hit.hpp"
#include "game/weapons/message_names.hpp"
#include "game/weapons/simple_bullet.hpp"
#include "weapons_fixture.hpp"

namespace game::test {
namespace {

/// A contact with `other`, as the physics step hands it over.
rg::Collision touching(rg::GameObject& other) {
    // Just the other object is filled in; the remaining fields keep their defaults. The contact
    // holds a plain pointer, so `other` has to outlive it.
    rg::Collision contact;
    contact.game_object = &other;
    return contact;
}

// --- Bullet2 ---

class SelfRemovingBullet : public WeaponsFixture {
protected:
    void build_scene() {
        // Neither object has a collider, so the contacts in the tests that use this scene come
        // from direct calls to on_collision_enter.
        build(R"({"name": "Player"}, {"name": "Crate"},
                 {"name": "Bullet", "components": [{"type": "Bullet2"}]})");
        frame();
    }
    Bullet2& bullet() { return component<Bullet2>("Bullet"); }
};

TEST_F(SelfRemovingBullet, TouchingThePlayerItStaysAndFiveSecondsLaterItRemovesItself) {
    build_scene();
    EXPECT_NEAR(bullet().spawnTime, kFrame, 1e-6f);
    bullet().on_collision_enter(touching(object("Player")));
    frame();
    EXPECT_EQ(live("Bullet"), 1);
    EXPECT_FALSE(engine.log().contains("Hit target Player"));

    // The lifetime counts from spawnTime, one kFrame into the game, so it ends at 5 s + kFrame.
    // Two frames have run by now; this step stops just before the end and the single frame after
    // it crosses the limit.
    step(5.0 - 2 * kFrame - 0.01);
    EXPECT_EQ(live("Bullet"), 1);
    EXPECT_FALSE(engine.log().contains("Miss and Self Destruct!"));
    frame();  // 5 s after its first frame
    EXPECT_EQ(live("Bullet"), 0);
    EXPECT_EQ(engine.log().count("Miss and Self Destruct!"), 1u);
}

TEST_F(SelfRemovingBullet, TouchingAnythingElseItRemovesItselfAndNamesWhatItHit) {
    build_scene();
    // The reference is taken before the hit, because the bullet is switched off by it and look-ups
    // see active objects only.
    rg::GameObject& shot = object("Bullet");
    bullet().on_collision_enter(touching(object("Crate")));
    EXPECT_FALSE(shot.active_self()) << "switched off at once";
    EXPECT_EQ(engine.log().count("Hit target Crate"), 1u);
    frame();
    EXPECT_EQ(live("Bullet"), 0);
}

TEST_F(SelfRemovingBullet, AFlyingBulletEndsOnTheFirstWallItMeets) {
    build(R"({"name": "Wall", "position": [0, 0, 3], "components": [{"type": "BoxCollider", "size": [4, 4, 0.5]}]},
             {"name": "Bullet", "components": [{"type": "SphereCollider", "radius": 0.05},
               {"type": "RigidBody", "mass": 0.01, "use_gravity": false}, {"type": "Bullet2"}]})");
    // The wall's near face is at z = 3 - 0.25 = 2.75, so a ball of radius 0.05 touches it at z =
    // 2.7, after 2.7 / 20 = 0.135 s. The 0.3 s step leaves ample time for the contact and the
    // removal.
    component<rg::RigidBody>("Bullet").set_velocity({0, 0, 20});
    step(0.3);
    EXPECT_EQ(engine.log().count("Hit target Wall"), 1u);
    EXPECT_EQ(live("Bullet"), 0);
}

// --- SimpleBullet ---

TEST_F(WeaponsFixture, ASimpleBulletLeavesAlongItsOwnForwardAt800Point2MetresASecond) {
    // A yaw of -90 degrees turns forward from +z to -x, so the whole speed must appear as a
    // negative x. With gravity off, y stays at zero.
    build(R"({"name": "Bullet", "position": [0, 5, 0], "rotation": [0, -90, 0], "components": [
               {"type": "SphereCollider", "radius": 0.02}, {"type": "RigidBody", "mass": 0.01, "use_gravity": false},
               {"type": "SimpleBullet"}]})");
    frame();
    const glm::vec3 v = component<rg::RigidBody>("Bullet").velocity();
    EXPECT_NEAR(v.x, -800.2f, 1e-2f);
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-2f);
}

// --- BulletHit ---

class HitBullet : public WeaponsFixture {
protected:
    // The parked "Spark" is itself a live object, so effect copies are counted from one upwards.
    // The bullet is turned by 45 degrees so that a copy inheriting its rotation would be noticed,
    // and its collider starts disabled so that its switching on can be seen.
    void build_scene(bool is_player) {
        build(R"({"name": "Spark", "position": [0, -100, 0]},
                 {"name": "Zombie", "tag": "Enemy"}, {"name": "Drone", "tag": "Enemy_Drone"}, {"name": "Crate"},
                 {"name": "Bullet", "position": [1, 2, 3], "rotation": [0, 45, 0], "components": [
                   {"type": "SphereCollider", "radius": 0.05, "enabled": false},
                   {"type": "BulletHit", "isPlayer": )" +
              std::string(is_player ? "true" : "false") + R"(, "PF_OnHit": {"object": "Spark"}}]})");
        frame();
    }
    BulletHit& bullet() { return component<BulletHit>("Bullet"); }
};

TEST_F(HitBullet, ItsColliderComesOnAfterATenthOfASecondAndTheBulletGoesAfterThree) {
    build_scene(true);
    rg::Collider& collider = component<rg::Collider>("Bullet");
    // Times run from the first frame, already done in build_scene: 0.06 s is before the 0.1 s
    // switch and 0.06 + 0.04 reaches it. Adding 2.86 gives 2.96 s, still alive, and the last 0.06
    // passes 3 s.
    step(0.06);
    EXPECT_FALSE(collider.enabled());
    EXPECT_TRUE(bullet().is_invoking(msg::TurnOnCollider));
    step(0.04);
    EXPECT_TRUE(collider.enabled());
    EXPECT_FALSE(bullet().is_invoking(msg::TurnOnCollider));
    step(2.86);
    EXPECT_EQ(live("Bullet"), 1);
    step(0.06);
    EXPECT_EQ(live("Bullet"), 0);
}

TEST_F(HitBullet, TurningTheColliderOnEarlyCancelsTheScheduledCall) {
    build_scene(false);
    // Called right after the first frame, well before the 0.1 s are up, so the pending call is
    // still waiting when this one replaces it.
    bullet().TurnOnCollider();
    EXPECT_TRUE(component<rg::Collider>("Bullet").enabled());
    EXPECT_FALSE(bullet().is_invoking(msg::TurnOnCollider));
}

// One row of the contact table. `name` becomes the test's suffix; `other` is both the object to
// look up in the scene and the text expected in the log.
struct HitCase {
    const char* name;
    bool isPlayer;
    const char* other;
    bool removed;      ///< the bullet goes with this contact
    bool effect;       ///< a copy of PF_OnHit appears
    bool namesEnemy;   ///< the enemy's name is logged on its own line
};

class HitRule : public HitBullet, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitRule, APlayersBulletStaysAndLeavesItsEffectAnyoneElsesGoes) {
    const HitCase& c = GetParam();
    build_scene(c.isPlayer);
    bullet().on_collision_enter(touching(object(c.other)));
    EXPECT_TRUE(engine.log().contains("BHIT : " + std::string(c.other)));
    // count() matches a whole message, unlike contains(): a crate hit logs "BHIT : Crate", yet the
    // count for "Crate" must be 0.
    EXPECT_EQ(engine.log().count(c.other), c.namesEnemy ? 1u : 0u);
    frame();
    EXPECT_EQ(live("Bullet"), c.removed ? 0 : 1);
    const std::vector<rg::GameObject*> sparks = roots_named("Spark");
    // Has to be an ASSERT: sparks[1] is read below and exists only if the copy was made. Index 0
    // is the parked original.
    ASSERT_EQ(sparks.size(), c.effect ? 2u : 1u);
    if (c.effect) {
        // At the bullet, unrotated, and gone 2 s later.
        EXPECT_LT(glm::distance(sparks[1]->transform().position(), glm::vec3(1, 2, 3)), 1e-5f);
        // w = 1 is the identity rotation; the bullet's own 45 degrees would give cos(22.5°), about
        // 0.92.
        EXPECT_NEAR(sparks[1]->transform().rotation().w, 1.0f, 1e-6f);
        step(1.9);
        EXPECT_EQ(live("Spark"), 2);
        step(0.12);
        EXPECT_EQ(live("Spark"), 1);
    }
}

// The drone's tag is "Enemy_Drone", not "Enemy": a player's bullet treats it like the crate and
// logs no separate name, while another's bullet passes over it and stays.
INSTANTIATE_TEST_SUITE_P(
    BulletHit, HitRule,
    ::testing::Values(HitCase{"player_bullet_on_enemy", true, "Zombie", false, true, true},
                      HitCase{"player_bullet_on_crate", true, "Crate", false, true, false},
                      HitCase{"player_bullet_on_drone", true, "Drone", false, true, false},
                      HitCase{"other_bullet_on_enemy", false, "Zombie", true, false, false},
                      HitCase{"other_bullet_on_crate", false, "Crate", true, false, false},
                      HitCase{"other_bullet_on_drone", false, "Drone", false, false, false}),
    [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(HitBullet, APlayersBulletIsNeverRemovedByItsContactsOnlyByItsThreeSeconds) {
    build_scene(true);
    // Four contacts at 0.5 s each take 2 s, and the zombie comes twice to cover a repeated hit.
    // The 1.1 s after the loop then carry the bullet past its 3 s.
    for (const char* other : {"Zombie", "Crate", "Drone", "Zombie"}) {
        bullet().on_collision_enter(touching(object(other)));
        step(0.5);
        ASSERT_EQ(live("Bullet"), 1) << other;
    }
    step(1.1);
    EXPECT_EQ(live("Bullet"), 0);
}

TEST_F(WeaponsFixture, APlayedHitSoundIsOneOfTheRicochetsOnTheBulletsOwnSource) {
    // play_on_awake is off, so a playing source can only be the result of PlayHitSound. Either
    // clip is accepted, since the choice between them is not fixed.
    build(R"({"name": "Bullet", "components": [{"type": "AudioSource", "play_on_awake": false},
               {"type": "BulletHit", "Gun_Ricochets": ["sounds/gunshot", "sounds/empty_click"]}]})");
    frame();
    rg::AudioSource& source = component<rg::AudioSource>("Bullet");
    EXPECT_FALSE(source.is_playing());
    component<BulletHit>("Bullet").PlayHitSound();
    frame();
    EXPECT_TRUE(source.is_playing());
    EXPECT_TRUE(source.clip.asset == "sounds/gunshot" || source.clip.asset == "sounds/empty_click") << source.clip.asset;
}

}  // namespace
}  // namespace game::test
