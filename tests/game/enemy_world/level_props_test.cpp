/*
 * Small scenes written as JSON text put four level props through their paces: a destructible
 * crate, a falling warhead, a trigger zone that changes an agent's radius, and a trigger that
 * sends zombies at a target. Each test builds its scene, sets the prop off by a message, a direct
 * call or plain physics, then reads component fields or counts root objects. Frames run between
 * the two where an effect needs time to show, and are left out where it must show at once.
 */
#include <glm/geometric.hpp>

#include "enemy_world_fixture.hpp"
#include "engine/core/messages.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/enemies/avoidence_change_zone.hpp"
#include "game/enemies/destructible_object.hpp"
#include "game/enemies/explode_warhead.hpp"
#include "game/enemies/swarm_to_attack.hpp"
#include "game/enemies/zombie_ai.hpp"

namespace game::test {
namespace {

/// Live root objects named `name`, with where the last one stands.
struct Found {
    // At zero the position and rotation below are just their defaults and tell nothing.
    int count = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1, 0, 0, 0};
};

// Inactive roots count, so the hidden original wreck is included; children of other objects do
// not. A root waiting to be destroyed is skipped, even if the world still lists it. With several
// matches the last in root order sets the position, which is how the tests read the pose of the
// copy rather than that of the original.
Found roots_named(const rg::World& world, std::string_view name) {
    Found f;
    for (std::size_t i = 0; i < world.root_count(); ++i)
        if (const rg::GameObject& r = world.root(i); r.name() == name && !r.destroy_pending()) {
            ++f.count;
            f.position = r.transform().position();
            f.rotation = r.transform().rotation();
        }
    return f;
}

// Crate and wreck are both roots, so roots_named can count them before and after the swap.
class Props : public EnemyWorld {
protected:
    /// A crate whose wreck is a plain object kept inactive, so its copies start inactive too
    /// and stand still where they were placed.
    void build_crate(float health = 100) {
        build(R"({"name": "Wreck", "active": false},
                 {"name": "Crate", "position": [3, 0, 4], "rotation": [0, 90, 0], "components": [
                   {"type": "DestructibleObject", "destroyedObject": {"object": "Wreck"}, "health": )" +
              std::to_string(health) + "}]}");
        frame();
    }
};

// The crate starts with 1000 health so that its end cannot be put down to damage. No frame runs
// between the message and the count of wrecks, which is what proves the swap immediate.
TEST_F(Props, DestroyReplacesThePropByItsWreckAtOnceWhateverItsHealth) {
    build_crate(1000);
    rg::GameObject& crate = object("Crate");
    // Taken by value before the message, since the crate does not outlive the test.
    const glm::quat turned = crate.transform().rotation();
    EXPECT_EQ(rg::send_message(crate, "Destroy"), 1);  // as a grenade in range does
    const Found wreck = roots_named(engine.world(), "Wreck");
    EXPECT_EQ(wreck.count, 2);  // the original and its copy
    EXPECT_LT(glm::distance(wreck.position, glm::vec3(3, 0, 4)), 1e-5f);
    // A quaternion and its negative are the same turn, hence the absolute value. The limit allows
    // about 1.6 degrees; a copy left unturned would give cos 45° = 0.71 against the crate's 90
    // degrees.
    EXPECT_GT(std::abs(glm::dot(wreck.rotation, turned)), 0.9999f);
    frame();
    EXPECT_EQ(roots_named(engine.world(), "Crate").count, 0);
}

TEST_F(Props, DamageWearsThePropDownAndDestroysItAtZero) {
    build_crate(100);
    rg::GameObject& crate = object("Crate");
    auto& prop = *crate.get<DestructibleObject>();
    prop.TakeDamage(40);
    EXPECT_FLOAT_EQ(prop.health, 60.0f);
    // The frame gives a destruction put off to its end the chance to show: at 60 health the crate
    // must still stand, with only the original wreck beside it.
    frame();
    EXPECT_EQ(roots_named(engine.world(), "Crate").count, 1);
    EXPECT_EQ(roots_named(engine.world(), "Wreck").count, 1);
    prop.TakeDamage(60);  // exactly 0 counts
    frame();
    EXPECT_EQ(roots_named(engine.world(), "Crate").count, 0);
    EXPECT_EQ(roots_named(engine.world(), "Wreck").count, 2);
}

TEST_F(Props, AWarheadPushesBodiesInReachAwayAfterItsFirstContactAndKeepsPushing) {
    // The ground's top lies at y = 0 and the warhead's underside 2.8 m above it. Near spans x from
    // 1.5 to 2.5, so the warhead drops past it and touches the ground first.
    build(R"({"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
             {"name": "Warhead", "position": [0, 3, 0], "components": [
               {"type": "SphereCollider", "radius": 0.2}, {"type": "RigidBody", "mass": 5},
               {"type": "ExplodeWarhead", "power": 200}]},
             {"name": "Near", "position": [2, 0.5, 0], "components": [
               {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "RigidBody", "mass": 1}]},
             {"name": "Far", "position": [8, 0.5, 0], "components": [
               {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "RigidBody", "mass": 1}]})");
    auto& warhead = component<ExplodeWarhead>("Warhead");
    auto& near_body = component<rg::RigidBody>("Near");
    auto& far_body = component<rg::RigidBody>("Far");
    step(0.3);  // still falling: nothing pushed yet
    EXPECT_FALSE(warhead.explode);
    EXPECT_LT(glm::length(near_body.velocity()), 0.05f);

    // At most 200 frames, or 4 s, so a warhead that never goes off fails the assertion below
    // instead of hanging the test.
    int frames = 0;
    while (!warhead.explode && frames++ < 200) frame();
    ASSERT_TRUE(warhead.explode);
    step(0.2);
    const glm::vec3 pushed = near_body.velocity();
    EXPECT_GT(pushed.y, 0.5f);  // the lift of 30 m turns the push nearly straight up
    EXPECT_GT(pushed.x, 0.0f);  // and away from the warhead
    EXPECT_LT(glm::length(far_body.velocity()), 0.05f);  // out of reach
    // Gravity alone would slow a body thrown up by a single impulse, so a higher upward speed
    // later on means that the push is still being applied.
    step(0.2);
    EXPECT_GT(near_body.velocity().y, pushed.y);  // every physics step adds to the push
}

// The callback is called directly, so no overlap has to be simulated. Counting up from the spine,
// the pelvis is level one, Bip001 two and Legacy three. Both agents start at 0.2, which shows that
// the third level is chosen and not the nearest agent: Legacy goes to 0.4 while Bip001 keeps its
// value.
TEST_F(Props, AvoidanceZoneNarrowsTheAgentThreeLevelsAboveASpineThatEnters) {
    build(R"({"name": "Zone", "components": [{"type": "BoxCollider", "is_trigger": true, "size": [4, 4, 4]},
                                              {"type": "AvoidenceChangeZone"}]},
             {"name": "Legacy", "components": [{"type": "NavMeshAgent", "radius": 0.2}], "children": [
               {"name": "Bip001", "components": [{"type": "NavMeshAgent", "radius": 0.2}], "children": [
                 {"name": "Bip001 Pelvis", "components": [{"type": "SphereCollider", "radius": 0.1}], "children": [
                   {"name": "Bip001 Spine", "components": [{"type": "SphereCollider", "radius": 0.1}]}]}]}]})");
    auto& zone = component<AvoidenceChangeZone>("Zone");
    auto& agent = component<rg::NavMeshAgent>("Legacy");
    auto& inner_agent = component<rg::NavMeshAgent>("Legacy/Bip001");
    zone.on_trigger_enter(component<rg::Collider>("Legacy/Bip001/Bip001 Pelvis"));
    EXPECT_FLOAT_EQ(agent.radius, 0.2f);  // only the spine counts
    zone.on_trigger_enter(component<rg::Collider>("Legacy/Bip001/Bip001 Pelvis/Bip001 Spine"));
    EXPECT_FLOAT_EQ(agent.radius, 0.4f);
    EXPECT_FLOAT_EQ(inner_agent.radius, 0.2f);
}

// This spine has a single ancestor, so a climb of three levels runs out above Top. The call must
// return without harm and must not settle for the agent it passed on the way.
TEST_F(Props, AvoidanceZoneIgnoresASpineWithTooFewAncestors) {
    build(R"({"name": "Zone", "components": [{"type": "AvoidenceChangeZone"}]},
             {"name": "Top", "components": [{"type": "NavMeshAgent", "radius": 0.2}], "children": [
               {"name": "Bip001 Spine", "components": [{"type": "SphereCollider", "radius": 0.1}]}]})");
    component<AvoidenceChangeZone>("Zone").on_trigger_enter(component<rg::Collider>("Top/Bip001 Spine"));
    EXPECT_FLOAT_EQ(component<rg::NavMeshAgent>("Top").radius, 0.2f);
}

// Two conditions decide who is sent: being in the collected list and having "switch" in the name.
// A meets both, B is collected but lacks the word, and C has the word but was inactive when the
// list was filled.
TEST_F(Props, SwarmTriggerSendsOnlyTheSwitchZombiesItCollectedAfterTheTarget) {
    build(R"({"name": "Target", "position": [5, 0, 5]},
             {"name": "Swarm", "components": [{"type": "SwarmToAttack", "targetToSwarm": {"object": "Target"}}],
              "children": [
               {"name": "Zombie switch A", "components": [{"type": "NavMeshAgent"}, {"type": "ZombieAI", "delayedStartInSeconds": 100}]},
               {"name": "Zombie B", "components": [{"type": "NavMeshAgent"}, {"type": "ZombieAI", "delayedStartInSeconds": 100}]},
               {"name": "Zombie switch C", "active": false,
                "components": [{"type": "NavMeshAgent"}, {"type": "ZombieAI", "delayedStartInSeconds": 100}]}]})");
    // The list is filled by the end of this frame, so C has to stay inactive until after it.
    frame();
    rg::GameObject& swarm = object("Swarm");
    EXPECT_EQ(swarm.get<SwarmToAttack>()->zombies.size(), 2u);  // the inactive one is left out
    rg::GameObject& late = *swarm.find_child("Zombie switch C");
    // Active again before the trigger, C would be sent as well if the list were gathered anew at
    // that moment.
    late.set_active(true);
    EXPECT_EQ(rg::send_message(swarm, "TriggerSwarm"), 1);

    using Mode = ZombieAI::enumAttackWaypoints;
    auto& switcher = component<ZombieAI>("Swarm/Zombie switch A");
    EXPECT_EQ(switcher.attackWaypoint, Mode::custom);
    EXPECT_TRUE(switcher.updateWaypointPositionContinusly);
    // The same Transform and not merely an equal position, so a target that moves can be followed.
    EXPECT_EQ(switcher.customWaypoint.get(), &object("Target").transform());
    EXPECT_FLOAT_EQ(component<rg::NavMeshAgent>("Swarm/Zombie switch A").radius, 0.1f);

    // B was built with the same components and values as A, so its untouched mode, empty waypoint
    // and radius of 0.4 show what the trigger changed on A.
    auto& plain = component<ZombieAI>("Swarm/Zombie B");
    EXPECT_EQ(plain.attackWaypoint, Mode::closest);
    EXPECT_FALSE(plain.customWaypoint);
    EXPECT_FLOAT_EQ(component<rg::NavMeshAgent>("Swarm/Zombie B").radius, 0.4f);

    EXPECT_EQ(late.get<ZombieAI>()->attackWaypoint, Mode::closest);  // not collected
}

}  // namespace
}  // namespace game::test
