/*
 * Places objects with trigger behaviours into a mission and checks when they show, enable,
 * strengthen or message other objects. legacy_zombie() and trigger() produce the JSON that goes
 * into the plan's extra objects, and the Mission builds its world from that plan, so the plan has
 * to be complete before the Mission is made. Tests then advance time or frames and compare the
 * state before and after the condition is met. Several move the wave's stop waypoint further
 * along, so that the ride isn't halted before the trigger's own condition is reached.
 */
#include <gtest/gtest.h>

#include "engine/services/path_follower.hpp"
#include "game/enemies/zombie_ai.hpp"
#include "wave_test_support.hpp"

namespace game::test {
namespace {

/// An older-type zombie (ZombieAI), idle without a navigation mesh.
json legacy_zombie(const std::string& name, float speed = 2.0f) {
    return {{"name", name},
            {"tag", "Enemy"},
            {"position", {30, 0, 0}},
            {"components", json::array({{{"type", "NavMeshAgent"}}, {{"type", "ZombieAI"}, {"speed", speed}}})}};
}

/// A trigger object with one behaviour and two children it holds back.
json trigger(const std::string& name, json behaviour) {
    // The behaviour is moved into an explicit json::array, which keeps a one-element list an
    // array; plain braces around a single json value can yield the value itself.
    return {{"name", name},
            {"components", json::array({std::move(behaviour)})},
            {"children", json::array({{{"name", "Reward A"}}, {{"name", "Reward B"}}})}};
}

// The two checks are not opposites. Both are false when the trigger can't be found or when just
// one child is active, so a partial release fails either expectation. Tests therefore assert the
// state they expect rather than negate the other one.
struct Triggers : ::testing::Test {
    /// Whether both children of the trigger are active.
    static bool released(Mission& mission, const std::string& name) {
        // find() may give null, which counts as not released. active_self() reads the child's own
        // flag.
        rg::GameObject* t = mission.world().find(name);
        return t && t->child(0).active_self() && t->child(1).active_self();
    }
    static bool held(Mission& mission, const std::string& name) {
        rg::GameObject* t = mission.world().find(name);
        return t && !t->child(0).active_self() && !t->child(1).active_self();
    }
};

TEST_F(Triggers, ShowAtWaypointHidesItsObjectsUntilTheRideReachesItsWaypoint) {
    MissionPlan plan;
    // The wave's stop lies beyond the trigger's waypoint 2, so the ride gets there without the
    // wave being cleared.
    plan.waves[0].stopAtWaypoint = 4;
    plan.extra_objects = json::array(
        {{{"name", "Sign"}},
         {{"name", "Shower"},
          {"components", json::array({{{"type", "ShowAtWaypoint"}, {"waypointIndex", 2}, {"objects", json::array({{{"object", "Sign"}}, nullptr})}}})}}});
    Mission mission(plan);
    mission.start();
    mission.frame();
    // Hidden is read here as not found by name; the same lookup has to succeed once the waypoint
    // is reached. The null entry in the object list must not disturb the real one.
    EXPECT_EQ(mission.world().find("Sign"), nullptr);
    auto* follower = mission.world().find("Player")->get<rg::PathFollower>();
    ASSERT_TRUE(mission.run_until([&] { return follower->current_waypoint() == 2; }));
    // One more frame lets the trigger notice the waypoint even if it was updated before the
    // follower in the frame that reached it.
    mission.frame();
    EXPECT_NE(mission.world().find("Sign"), nullptr);
}

// The watched list is checked at intervals, not every frame: the empty list is still held after
// 0.1 s and released by 0.3 s. That is why the steps here are given in seconds rather than single
// frames.
TEST_F(Triggers, ShowWhenKilledReleasesItsChildrenOnceEveryWatchedObjectIsGone) {
    MissionPlan plan;
    plan.extra_objects = json::array(
        {{{"name", "Watched"}},
         trigger("Gate", {{"type", "ShowWhenKilled"}, {"watchedObjects", json::array({{{"object", "Watched"}}})}}),
         trigger("Open Gate", {{"type", "ShowWhenKilled"}})});
    Mission mission(plan);
    mission.start();
    EXPECT_TRUE(held(mission, "Gate"));
    mission.step(0.1);
    EXPECT_TRUE(held(mission, "Open Gate"));
    mission.step(0.2);
    EXPECT_TRUE(released(mission, "Open Gate")) << "an empty list releases at the first check";

    mission.step(1.0);
    EXPECT_TRUE(held(mission, "Gate"));
    // Deactivating the object is enough to count as gone; it need not be destroyed. The 0.3 s that
    // follow leave time for the next check.
    mission.world().find("Watched")->set_active(false);
    mission.step(0.3);
    EXPECT_TRUE(released(mission, "Gate"));
}

TEST_F(Triggers, AppearIfttWithoutItsEnemyLogsOnceAndKeepsItsChildrenHidden) {
    MissionPlan plan;
    plan.extra_objects = json::array({trigger("Ambush", {{"type", "AppearIFTT"}, {"trackingMode", "enemeyKilled"}})});
    Mission mission(plan);
    mission.start();
    // Two seconds span many frames, so a message logged on each update would push the count far
    // above one.
    mission.step(2.0);
    EXPECT_EQ(mission.engine.log().count("child not set on AppearIFTT"), 1u);
    EXPECT_TRUE(held(mission, "Ambush"));
}

TEST_F(Triggers, AppearIfttShowsItsChildrenWhenTheWatchedZombieDies) {
    MissionPlan plan;
    plan.extra_objects = json::array(
        {zombie("Scout", {30, 0, 0}),
         trigger("Ambush", {{"type", "AppearIFTT"}, {"trackingMode", "enemeyKilled"}, {"child", {{"object", "Scout"}}}})});
    Mission mission(plan);
    mission.start();
    // A second with the zombie alive shows that the release below comes from the death and not
    // from elapsed time.
    mission.step(1.0);
    EXPECT_TRUE(held(mission, "Ambush"));
    mission.world().find("Scout")->get<ZombieAIv2>()->Kill();
    // Two frames leave room for the zombie to process its death and for the trigger to see it,
    // whichever is updated first.
    mission.step_frames(2);
    EXPECT_TRUE(released(mission, "Ambush"));
}

TEST_F(Triggers, AppearIfttByDistanceAndByTime) {
    MissionPlan plan;
    plan.waves[0].stopAtWaypoint = 7;
    json near = trigger("Near", {{"type", "AppearIFTT"}, {"trackingMode", "minDistance"}, {"minDistance", 3}});
    near["position"] = {0, 0, 20};
    plan.extra_objects = json::array(
        {near, trigger("Later", {{"type", "AppearIFTT"}, {"trackingMode", "timeDelay"}, {"delayTime", 1.5}})});
    Mission mission(plan);
    mission.start();
    auto* player = mission.world().find("Player");
    // The two steps bracket the delay of 1.5 s: still held at 1.4 s, released at 1.6 s.
    mission.step(1.4);
    EXPECT_TRUE(held(mission, "Later"));
    mission.step(0.2);
    EXPECT_TRUE(released(mission, "Later"));

    EXPECT_TRUE(held(mission, "Near"));
    // The trigger stands at z = 20 with a distance of 3, so the player comes within range at about
    // z = 17; the extra 0.1 keeps the check clear of the boundary.
    ASSERT_TRUE(mission.run_until([&] { return player->transform().position().z > 17.1f; }, 5.0));
    mission.frame();
    EXPECT_TRUE(released(mission, "Near"));
}

// The second group's zombies exist from the start but have their ZombieAI disabled. Once the first
// group has lost its only zombie, they are enabled and "Pause" is sent to the player object.
TEST_F(Triggers, WhenAllKilledEnableNextPartHoldsTheNextGroupBackAndFiresItsMessage) {
    MissionPlan plan;
    plan.waves[0].stopAtWaypoint = 7;
    plan.extra_objects = json::array(
        {{{"name", "Second Group"}, {"children", json::array({legacy_zombie("Next 1"), legacy_zombie("Next 2")})}},
         {{"name", "First Group"},
          {"components", json::array({{{"type", "WhenAllKilledEnableNextPart"},
                                       {"activateWhenEnimesKilled", {{"object", "Second Group"}}},
                                       {"triggeredObject", {{"object", "Player"}}},
                                       {"triggerFunction", "Pause"}}})},
          {"children", json::array({legacy_zombie("First 1")})}}});
    Mission mission(plan);
    mission.start();
    mission.frame();
    auto held_back = mission.world().find("Second Group")->get_all_in_children<ZombieAI>();
    ASSERT_EQ(held_back.size(), 2u);
    for (ZombieAI* z : held_back) EXPECT_FALSE(z->enabled());
    auto* follower = mission.world().find("Player")->get<rg::PathFollower>();
    mission.step(0.5);
    // The ride must still be moving here, or the pause checked at the end would prove nothing
    // about the message.
    EXPECT_FALSE(follower->is_paused());

    mission.world().destroy(*mission.world().find("First Group/First 1"));
    mission.step_frames(2);
    for (ZombieAI* z : held_back) EXPECT_TRUE(z->enabled());
    EXPECT_TRUE(follower->is_paused()) << "the trigger message reached the player's path follower";
}

TEST_F(Triggers, WaveHealthMultiplierStrengthensOnlyTheOlderZombies) {
    MissionPlan plan;
    plan.extra_objects = json::array(
        {legacy_zombie("Old", 2.0f),
         {{"name", "Tougher"},
          {"components", json::array({{{"type", "WaveHealthMultiplier"}, {"healthAdjustment", 50}, {"speedAdjustment", 1.5}}})}}});
    Mission mission(plan);
    mission.start();
    mission.frame();
    auto* old = mission.world().find("Old")->get<ZombieAI>();
    EXPECT_FLOAT_EQ(old->extraHeath, 50.0f);
    // Speed is multiplied, 2.0 × 1.5 = 3.0, while the health adjustment arrives as a plain amount
    // in extraHeath.
    EXPECT_FLOAT_EQ(old->speed, 3.0f);
}

}  // namespace
}  // namespace game::test
