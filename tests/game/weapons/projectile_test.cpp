/*
 * Checks a launcher that fires copies of a template, and a projectile that blows up on contact or
 * when its timer runs out. Scenes are written as JSON, with templates parked at y -100, clear of
 * the action but still counted as live objects. The tests then advance frames and read back object
 * counts, velocities and kill counters. A scene has to be built before a helper looks anything up
 * in it, and the blast helper belongs straight after the build, because it reports game time and
 * not time since its call.
 */
#include <string>

#include <glm/geometric.hpp>

#include "engine/physics/collision.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/weapons/projectile.hpp"
#include "game/weapons/projectile_destoy.hpp"
#include "weapons_fixture.hpp"

namespace game::test {
namespace {

// --- the launcher ---

class Launcher : public WeaponsFixture {
protected:
    /// A launcher whose barrel points along +x, and the projectile template parked far below
    /// (a weightless 1 kg ball).
    void build_launcher() {
        // The 90 degree turn about y swings the barrel's +z round to +x. The launcher starts
        // inactive so that a test can still change its fields before its first active frame.
        // Copies inherit the template's lack of gravity, which is why their vertical speed can be
        // expected to stay at zero.
        build(R"({"name": "Shell", "position": [0, -100, 0], "components": [
                   {"type": "SphereCollider", "radius": 0.05}, {"type": "RigidBody", "mass": 1, "use_gravity": false}]},
                 {"name": "Weapon", "children": [
                   {"name": "Barrel", "position": [0, 1, 0], "rotation": [0, 90, 0]},
                   {"name": "Launcher", "active": false, "components": [
                     {"type": "Projectile", "projectilePrefab": {"object": "Shell"},
                      "barrelEnd": {"object": "Weapon/Barrel"}}]}]})");
    }
    rg::GameObject& launcher() { return *find_including_inactive("Weapon/Launcher"); }
};

TEST_F(Launcher, LaunchesOneCopyAlongTheBarrelForEachFrameItIsShown) {
    build_launcher();
    step(0.1);
    EXPECT_EQ(live("Shell"), 1) << "nothing while hidden";
    launcher().set_active(true);
    step_frames(3);
    launcher().set_active(false);
    step_frames(2);
    const std::vector<rg::GameObject*> copies = roots_named("Shell");
    // Four roots are the parked template plus one copy for each of the three shown frames; the two
    // frames after hiding add none. This has to stop the test on failure because copies[1] is read
    // next, and index 1 is meant to be a launched copy, not the template.
    ASSERT_EQ(copies.size(), 4u);
    // 5000 N over one step of 0.02 s on 1 kg: 100 m/s along the barrel (+x).
    const glm::vec3 v = copies[1]->get<rg::RigidBody>()->velocity();
    EXPECT_NEAR(v.x, Projectile::kLaunchForce * kFrame, 0.5f);
    EXPECT_NEAR(v.y, 0.0f, 1e-3f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
}

TEST_F(Launcher, WithoutABarrelEndNothingIsLaunched) {
    build_launcher();
    // Cleared while the launcher is still inactive, so it never gets an active frame with a
    // barrel. The single live Shell expected below is the template.
    launcher().get<Projectile>()->barrelEnd = {};
    launcher().set_active(true);
    step_frames(3);
    EXPECT_EQ(live("Shell"), 1);
}

// --- the explosive projectile ---

class ExplosiveProjectile : public WeaponsFixture {
protected:
    /// A projectile at (0, 1, 0) with a 2 s timer, its visible body as a child, its blast
    /// effect parked far below; a loose crate 4 m away, another 7 m away, a breakable prop 3 m
    /// away and a receiver of deaths 2 m away.
    void build_scene(const std::string& surface_tag) {
        // The surface is 0.2 thick and centred at y -0.1, so its top lies at y 0 and the 0.1 m
        // ball falls 0.9 m, about 0.43 s. The surface reaches only 1 m to either side, well short
        // of the prop and the crates, and the crates have no gravity, so only the blast should
        // move them. The tag is pasted into the JSON unescaped and must not contain quotes.
        build(R"({"name": "Boom", "position": [0, -100, 0]},
                 {"name": "Wreck", "position": [0, -100, 0]},
                 {"name": "Surface", "tag": ")" +
              surface_tag + R"(", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [2, 0.2, 2]}]},
                 {"name": "Rocket", "position": [0, 1, 0], "components": [
                   {"type": "SphereCollider", "radius": 0.1}, {"type": "RigidBody", "mass": 1},
                   {"type": "ProjectileDestoy", "explosionEffect": {"object": "Boom"}, "rocket": {"object": "Rocket/Body"}}],
                  "children": [{"name": "Body"}]},
                 {"name": "NearCrate", "position": [4, 1, 0], "components": [
                   {"type": "SphereCollider", "radius": 0.25}, {"type": "RigidBody", "mass": 1, "use_gravity": false}]},
                 {"name": "FarCrate", "position": [7, 1, 0], "components": [
                   {"type": "SphereCollider", "radius": 0.25}, {"type": "RigidBody", "mass": 1, "use_gravity": false}]},
                 {"name": "Prop", "position": [-3, 1, 0], "components": [
                   {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
                   {"type": "DestructibleObject", "destroyedObject": {"object": "Wreck"}}]},
                 {"name": "Zombie", "position": [0, 1, 2], "components": [
                   {"type": "SphereCollider", "radius": 0.25}, {"type": "RigidBody", "is_kinematic": true},
                   {"type": "DeathReceiver"}]})");
    }
    ProjectileDestoy& projectile() { return component<ProjectileDestoy>("Rocket"); }
    // The parked template is itself a live "Boom", so it is taken off the count.
    int blasts() const { return live("Boom") - 1; }

    /// Frames until the first blast, at most `seconds`; the game time it happened, or -1.
    double run_until_blast(double seconds) {
        // The check follows the frame, so the time returned is the end of the frame in which the
        // blast appeared, up to one frame late. The -1 for no blast fails the callers' check that
        // the time is above zero.
        for (int i = 0; i < frames_for(seconds); ++i) {
            frame();
            if (blasts() > 0) return now();
        }
        return -1.0;
    }
};

struct SurfaceCase {
    const char* tag;
    bool sets_off;  ///< touching it blows the projectile up
};

class SurfaceTouch : public ExplosiveProjectile, public ::testing::WithParamInterface<SurfaceCase> {};

TEST_P(SurfaceTouch, SetsTheProjectileOffOnlyOnTargetsConcreteAndMetal) {
    build_scene(GetParam().tag);
    const double blast = run_until_blast(3.0);
    ASSERT_GT(blast, 0.0) << "never blew up";
    if (GetParam().sets_off)
        EXPECT_LT(blast, 0.6) << "at the contact, about 0.4 s after the drop";
    else
        EXPECT_NEAR(blast, 2.0, kFrame + 1e-6) << "when its 2 s ran out";
    EXPECT_TRUE(projectile().hasExploded);
    // A contact blast at about 0.4 s leaves the 2 s timer still to come; this step carries the
    // game beyond it, so a second blast would show in the count.
    step(2.5);  // past the timer too
    EXPECT_EQ(blasts(), 1);
}

// The tag becomes part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(ProjectileDestoy, SurfaceTouch,
                         ::testing::Values(SurfaceCase{"Target", true}, SurfaceCase{"Concrete", true},
                                           SurfaceCase{"Metal", true}, SurfaceCase{"Untagged", false},
                                           SurfaceCase{"Enemy", false}),
                         [](const ::testing::TestParamInfo<SurfaceCase>& info) { return std::string(info.param.tag); });

TEST_F(ExplosiveProjectile, OnMetalItBlowsUpOnceThenNeitherItsTimerNorASecondContactDoesAnything) {
    build_scene("Metal");
    const double blast = run_until_blast(1.0);
    ASSERT_GT(blast, 0.0);
    EXPECT_EQ(live("Body"), 0) << "the visible body goes at once";
    EXPECT_EQ(live("Prop"), 0);
    EXPECT_EQ(live("Wreck"), 2);

    // A second contact is made by hand, with just the touched object filled in, so it arrives
    // whether or not the physics would report one.
    rg::Collision again;
    again.game_object = &object("Surface");
    projectile().on_collision_enter(again);
    step(2.0);  // the timer runs out
    EXPECT_EQ(blasts(), 1);
    EXPECT_EQ(live("Wreck"), 2);
    EXPECT_EQ(live("Rocket"), 1);
    // Steps to 0.05 s past the removal, whatever frame the blast fell in. With a blast at 0.42 s
    // and the clock at 2.42 s this is 0.42 + 5 - 2.42 + 0.05 = 3.05 s.
    step(blast + ProjectileDestoy::kRemoveDelay - now() + 0.05);
    EXPECT_EQ(live("Rocket"), 0) << "the projectile's object goes 5 s after the blast";
}

TEST_F(ExplosiveProjectile, TheBlastPushesWhatIsInReachAndSendsEnemiesNothing) {
    build_scene("Untagged");
    ASSERT_GT(run_until_blast(2.5), 0.0);
    step(0.04);
    EXPECT_GT(component<rg::RigidBody>("NearCrate").velocity().x, 1e-3f);
    EXPECT_NEAR(glm::length(component<rg::RigidBody>("FarCrate").velocity()), 0.0f, 1e-6f);
    EXPECT_EQ(component<DeathReceiver>("Zombie").kills, 0);
    EXPECT_EQ(component<DeathReceiver>("Zombie").grenadeKills, 0);
}

}  // namespace
}  // namespace game::test
