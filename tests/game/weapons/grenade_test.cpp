#include <string>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render_data/mesh_renderer.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/view/device.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "game/weapons/grenade.hpp"
#include "game/weapons/grenade2.hpp"
#include "weapons_fixture.hpp"

namespace game::test {
namespace {

std::string num(float value) { return std::to_string(value); }

/// A grenade at (0, 1, 0) that blows up 0.1 s after its first frame, with its blast effect
/// parked far below (copies of "Blast" are counted).
std::string grenade_at_origin(float delay = 0.1f) {
    return R"({"name": "Blast", "position": [0, -100, 0]},
              {"name": "Grenade", "position": [0, 1, 0], "components": [
                {"type": "MeshRenderer", "mesh": "sphere"},
                {"type": "Grenade", "delay": )" +
           num(delay) + R"(, "explosionEffect": {"object": "Blast"}}]})";
}

/// A loose crate (a weightless 1 kg ball of radius 0.25 that hears deaths) at `x` on the x axis.
std::string crate_at(float x) {
    return R"({"name": "Crate", "position": [)" + num(x) + R"(, 1, 0], "components": [
                {"type": "SphereCollider", "radius": 0.25}, {"type": "RigidBody", "mass": 1, "use_gravity": false},
                {"type": "DeathReceiver"}]})";
}

/// A breakable prop (a static half-metre box) at `-x` on the x axis, its wreck parked far below.
std::string prop_at(float x) {
    return R"({"name": "Wreck", "position": [0, -100, 0]},
              {"name": "Prop", "position": [)" +
           num(-x) + R"(, 1, 0], "components": [
                {"type": "BoxCollider", "size": [0.5, 0.5, 0.5]},
                {"type": "DestructibleObject", "destroyedObject": {"object": "Wreck"}}]})";
}

// --- the reaches, in an ordinary level and in the level of scene number 2 ---

struct ReachCase {
    const char* name;
    int scene;       ///< build index of the level the blast happens in
    float distance;  ///< from the grenade to the centre of the crate and of the prop, metres
    bool pushed;     ///< the crate moves away
    bool broken;     ///< the prop is replaced by its wreck
    bool killed;     ///< the crate hears "KillGrenade"
};

class GrenadeReach : public WeaponsFixture, public ::testing::WithParamInterface<ReachCase> {
protected:
    GrenadeReach()
        : WeaponsFixture({.frame_seconds = kFrame,
                          .content = ContentSource::scratch,
                          .build_list = {"scenes/menu", "scenes/one", "scenes/two"}}) {
        write_content("scenes/one.json", R"({"scene": "One", "objects": []})");
        write_content("scenes/two.json", R"({"scene": "Two", "objects": []})");
    }
};

TEST_P(GrenadeReach, BreaksPushesAndKillsWithinItsReaches) {
    const ReachCase& c = GetParam();
    load_scene(c.scene);
    ASSERT_EQ(scenes().active_index(), c.scene) << log_text();
    build(grenade_at_origin() + "," + crate_at(c.distance) + "," + prop_at(c.distance));
    rg::RigidBody& crate = component<rg::RigidBody>("Crate");
    DeathReceiver& receiver = component<DeathReceiver>("Crate");

    step(0.08);
    EXPECT_FALSE(component<Grenade>("Grenade").hasExploded);
    step(0.06);
    ASSERT_TRUE(component<Grenade>("Grenade").hasExploded);
    step(0.04);  // the push acts over the next physics step

    EXPECT_EQ(crate.velocity().x > 1e-3f, c.pushed) << "crate velocity x " << crate.velocity().x;
    EXPECT_GE(crate.velocity().x, 0.0f) << "pushed away from the grenade, never toward it";
    EXPECT_EQ(live("Prop") == 0, c.broken);
    EXPECT_EQ(live("Wreck"), c.broken ? 2 : 1);
    EXPECT_EQ(receiver.grenadeKills > 0, c.killed);
    EXPECT_EQ(receiver.kills, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Grenade, GrenadeReach,
    ::testing::Values(ReachCase{"level_1_at_11_m", 1, 11, true, true, true},
                      ReachCase{"level_1_at_13_m", 1, 13, true, true, false},
                      ReachCase{"level_1_at_49_m", 1, 49, true, true, false},
                      ReachCase{"level_1_at_51_m", 1, 51, false, false, false},
                      ReachCase{"scene_2_at_9_m", 2, 9, true, true, true},
                      ReachCase{"scene_2_at_11_m", 2, 11, false, false, true},
                      ReachCase{"scene_2_at_13_m", 2, 13, false, false, false}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

// --- the blast itself, and real zombies ---

class GrenadeBlast : public WeaponsFixture {
protected:
    GrenadeBlast() {
        rg::NavBuildInput ground;
        ground.add_box({0, -0.5f, 0}, {40, 0.5f, 40}, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(engine.system<rg::NavigationWorld>()->bake(ground).ok);
    }

    /// A zombie of the shipped template standing at `x` on the x axis, held still.
    static std::string zombie_at(const char* name, float x) {
        return R"({"template": "Enemies/Zombie", "name": ")" + std::string(name) + R"(", "position": [)" + num(x) +
               R"(, 0, 0], "components": [{"type": "ZombieAIv2", "delayedStartInSeconds": 100}]})";
    }
};

TEST_F(GrenadeBlast, AZombieElevenMetresAwayDiesAndOneThirteenAwayIsPushedAndLives) {
    build(grenade_at_origin() + "," + zombie_at("Near", 11) + "," + zombie_at("Far", 13) +
          R"(, {"name": "Crate", "position": [0, 1, 13], "components": [
                {"type": "SphereCollider", "radius": 0.25}, {"type": "RigidBody", "mass": 1, "use_gravity": false}]})");
    ZombieAIv2& near = component<ZombieAIv2>("Near");
    ZombieAIv2& far = component<ZombieAIv2>("Far");
    step(0.06);
    ASSERT_TRUE(near.alive);
    step(0.06);
    ASSERT_TRUE(component<Grenade>("Grenade").hasExploded);
    EXPECT_FALSE(near.alive);
    EXPECT_EQ(near.health, 0.0f);
    EXPECT_TRUE(far.alive);
    EXPECT_EQ(far.health, 100.0f);
    // What stands 13 m away is in the push: a loose crate there flies off (the zombies' own
    // bodies are kinematic, moved by their animation, and take no push).
    EXPECT_GT(component<rg::RigidBody>("Crate").velocity().z, 1e-3f);
}

// The shipped zombie's hit boxes are on the "Enemy" layer, so the enemy-layer grenade finds it:
// one 2 m away dies, one 4 m away (outside the 3 m radius) lives.
TEST_F(GrenadeBlast, AnEnemyLayerGrenadeKillsAShippedZombieWithinItsRadius) {
    build(R"({"name": "Blast", "position": [0, -100, 0]},
             {"name": "Grenade2", "position": [0, 1, 0], "components": [
               {"type": "AudioSource", "play_on_awake": false},
               {"type": "Grenade2", "fuseTime": 0.1, "explosionFX": "sounds/explosion",
                "explosionPrefab": {"object": "Blast"}}]},)" +
          zombie_at("Near", 2) + "," + zombie_at("Far", 4.5f));
    ZombieAIv2& near = component<ZombieAIv2>("Near");
    ZombieAIv2& far = component<ZombieAIv2>("Far");
    step(0.2);
    ASSERT_TRUE(component<Grenade2>("Grenade2").detionated);
    EXPECT_FALSE(near.alive);
    EXPECT_TRUE(far.alive);
}

TEST_F(GrenadeBlast, CountsDownShakesTheDeviceHidesItselfAndGoesThreeSecondsLater) {
    build(grenade_at_origin(0.5f));
    Grenade& grenade = component<Grenade>("Grenade");
    rg::MeshRenderer& renderer = component<rg::MeshRenderer>("Grenade");
    frame();
    EXPECT_NEAR(grenade.countdown, 0.5f - kFrame, 1e-4f);
    EXPECT_EQ(grenade.rend.get(), &renderer);

    step(0.46);
    EXPECT_FALSE(grenade.hasExploded);
    EXPECT_EQ(engine.shared<rg::Device>().vibrations, 0);
    EXPECT_TRUE(renderer.enabled());
    step(0.04);  // 0.5 s after the first frame
    EXPECT_TRUE(grenade.hasExploded);
    EXPECT_EQ(engine.shared<rg::Device>().vibrations, 1);
    EXPECT_FALSE(renderer.enabled());
    EXPECT_EQ(live("Blast"), 2);

    step(2.9);
    ASSERT_EQ(live("Grenade"), 1);
    EXPECT_EQ(engine.shared<rg::Device>().vibrations, 1) << "one blast only";
    EXPECT_EQ(live("Blast"), 2);
    step(0.12);
    EXPECT_EQ(live("Grenade"), 0);
}

TEST_F(GrenadeBlast, AContactDoesNotSetItOff) {
    build(grenade_at_origin(1.0f) + R"(, {"name": "Wall", "position": [0, 0, 0], "components": [
                {"type": "BoxCollider", "size": [4, 0.2, 4]}, {"type": "DestructibleObject"}]})");
    rg::GameObject& grenade = object("Grenade");
    grenade.add<rg::SphereCollider>().set_radius(0.1f);
    grenade.add<rg::RigidBody>();
    step(0.6);  // fallen onto the wall well before the countdown ends
    EXPECT_LT(grenade.transform().position().y, 0.3f);
    EXPECT_FALSE(component<Grenade>("Grenade").hasExploded);
    EXPECT_EQ(live("Wall"), 1);
}

// --- Grenade2 ---

class Grenade2Blast : public WeaponsFixture {
protected:
    /// A Grenade2 at the origin on a 0.5 s fuse with the shipped blast sound, and probes: an
    /// enemy-layer receiver 2 m away, a default-layer one 2 m away, a receiver whose enemy-layer
    /// limb is 2 m away, and an enemy-layer receiver 5 m away.
    void build_scene() {
        build(R"({"name": "Blast", "position": [0, -100, 0]},
                 {"name": "Grenade", "position": [0, 0, 0], "components": [
                   {"type": "AudioSource", "play_on_awake": false},
                   {"type": "Grenade2", "fuseTime": 0.5, "explosionFX": "sounds/explosion",
                    "explosionPrefab": {"object": "Blast"}}]},
                 {"name": "OnEnemyLayer", "layer": "Enemy", "position": [2, 0, 0], "components": [
                   {"type": "SphereCollider", "radius": 0.25}, {"type": "DeathReceiver"}]},
                 {"name": "OnDefaultLayer", "position": [-2, 0, 0], "components": [
                   {"type": "SphereCollider", "radius": 0.25}, {"type": "RigidBody", "is_kinematic": true},
                   {"type": "DeathReceiver"}]},
                 {"name": "Body", "position": [0, 0, 4], "components": [{"type": "DeathReceiver"}], "children": [
                   {"name": "Limb", "layer": "Enemy", "position": [0, 0, -2], "components": [
                     {"type": "SphereCollider", "radius": 0.25}]}]},
                 {"name": "FarEnemy", "layer": "Enemy", "position": [5, 0, 0], "components": [
                   {"type": "SphereCollider", "radius": 0.25}, {"type": "DeathReceiver"}]})");
    }
    int kills(const char* name) { return component<DeathReceiver>(name).kills; }
};

TEST_F(Grenade2Blast, OnItsFuseItKillsOnlyWhatIsOnTheEnemyLayerWithinItsRadius) {
    build_scene();
    step(0.46);
    EXPECT_FALSE(engine.log().contains("Detonate()"));
    EXPECT_EQ(kills("OnEnemyLayer"), 0);
    step(0.06);
    EXPECT_EQ(engine.log().count("Detonate()"), 1u);
    EXPECT_TRUE(component<Grenade2>("Grenade").detionated);
    EXPECT_EQ(engine.shared<rg::Device>().vibrations, 1);
    EXPECT_EQ(live("Blast"), 2);
    EXPECT_EQ(kills("OnEnemyLayer"), 1);
    EXPECT_EQ(kills("OnDefaultLayer"), 0) << "inside the radius but not on the enemy layer";
    EXPECT_EQ(kills("Body"), 1) << "the kill goes up from the limb's collider to its holder";
    EXPECT_EQ(kills("FarEnemy"), 0);
    EXPECT_EQ(component<DeathReceiver>("OnEnemyLayer").grenadeKills, 0);
    EXPECT_TRUE(component<rg::AudioSource>("Grenade").is_playing());
}

TEST_F(Grenade2Blast, TheSpentGrenadeStaysAsLongAsItsBlastSound) {
    build_scene();
    step(0.52);  // the fuse is lit on the first frame
    Grenade2& grenade = component<Grenade2>("Grenade");
    ASSERT_TRUE(grenade.detionated);
    ASSERT_TRUE(grenade.explosionFX.clip);
    const double sound = grenade.explosionFX.clip->length();
    ASSERT_GT(sound, 1.0);
    step(sound - 0.06);
    EXPECT_EQ(live("Grenade"), 1);
    step(0.1);
    EXPECT_EQ(live("Grenade"), 0);
}

TEST_F(Grenade2Blast, ASecondDetonationOnlyLogsAndShakes) {
    build_scene();
    step(0.52);  // the fuse is lit on the first frame
    ASSERT_TRUE(component<Grenade2>("Grenade").detionated);
    component<Grenade2>("Grenade").Detonate();
    EXPECT_EQ(engine.log().count("Detonate()"), 2u);
    EXPECT_EQ(engine.shared<rg::Device>().vibrations, 2);
    EXPECT_EQ(live("Blast"), 2);
    EXPECT_EQ(kills("OnEnemyLayer"), 1);
}

}  // namespace
}  // namespace game::test
