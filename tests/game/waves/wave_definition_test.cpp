/*
 * Checks the life of a single wave: how kills bring its enemy count down, when it ends, what a
 * checkpoint stores, and how the wave or a KillAllAtWaypoint halts the ride. Tests adjust a
 * MissionPlan, build a Mission from it, and look at the wave in play through current_wave(). A
 * kill reaches the count only when the zombie processes its death, so tests run a frame between
 * Kill() and reading the result.
 */
#include <gtest/gtest.h>

#include "engine/prefs/prefs.hpp"
#include "engine/services/path_follower.hpp"
#include "game/waves/enemy_wave.hpp"
#include "game/waves/kill_all_at_waypoint.hpp"
#include "wave_test_support.hpp"

namespace game::test {
namespace {

// The wave in play is the first child of "ActiveWave"; null means that none is placed, as between
// two waves. A wave is destroyed when it ends, so the pointer must be fetched again after that and
// not kept.
rg::GameObject* current_wave(Mission& mission) {
    rg::GameObject* active = mission.world().find("ActiveWave");
    return active && active->child_count() > 0 ? &active->child(0) : nullptr;
}

// The count is fixed at five although seven zombies will live in the wave. Killing the five
// original ones brings it to zero while the two late ones are still alive, and the wave ends all
// the same.
TEST(EnemyWave, DelayedEnemiesAreNotCountedAndGoWithTheWave) {
    MissionPlan plan;
    plan.waves[0].zombies = 5;
    plan.waves[0].extra_children = json::array(
        {{{"name", "Later"},
          {"components", json::array({{{"type", "DelayedWaveStart"}, {"delaySeconds", 5}}})},
          {"children", json::array({zombie("Late1"), zombie("Late2")})}}});
    Mission mission(plan);
    mission.start();
    ASSERT_EQ(mission.living_zombies().size(), 5u) << "the delayed pair is held back";
    EXPECT_EQ(current_wave(mission)->get<EnemyWave>()->enemeySpawnCount, 5);

    mission.step(6.0);
    ASSERT_EQ(mission.living_zombies().size(), 7u) << "the delayed pair appears after 5 s";
    auto zombies = mission.world().find("ActiveWave/Wave1")->get_all_in_children<ZombieAIv2>();
    // The name prefix picks the original five and leaves "Late1" and "Late2" alive.
    for (ZombieAIv2* ai : zombies)
        if (ai->game_object().name().rfind("Zombie", 0) == 0) ai->Kill();
    mission.frame();
    EXPECT_EQ(current_wave(mission), nullptr) << "five kills end the wave; the late pair is destroyed with it";
    EXPECT_TRUE(mission.run_until([&] { return mission.announcement() == "Wave 2 of 7"; }));
}

// The stray is an object of its own, outside the wave, yet its death lowers the count from 2 to 1
// with both of the wave's zombies alive. The count is thus a number of kills still needed, not a
// tally of the wave's living members.
TEST(EnemyWave, AKillOutsideAnyWaveCountsAgainstTheCurrentWave) {
    MissionPlan plan;
    plan.extra_objects = json::array({zombie("Stray", {20, 0, 0})});
    Mission mission(plan);
    mission.start();
    auto* wave = current_wave(mission)->get<EnemyWave>();
    ASSERT_EQ(wave->enemeySpawnCount, 2);
    mission.world().find("Stray")->get<ZombieAIv2>()->Kill();
    mission.frame();  // the zombie's death processing reports the kill
    EXPECT_EQ(wave->enemeySpawnCount, 1);
}

TEST(EnemyWave, AKillBetweenTwoWavesCountsAgainstNothing) {
    MissionPlan plan;
    plan.extra_objects = json::array({zombie("Stray", {20, 0, 0})});
    Mission mission(plan);
    mission.start();
    auto zombies = current_wave(mission)->get_all_in_children<ZombieAIv2>();
    for (ZombieAIv2* ai : zombies) ai->Kill();
    mission.frame();
    // The stray has to die while no wave is in play; with the first wave still there, its death
    // would count against that one.
    ASSERT_EQ(current_wave(mission), nullptr);
    mission.world().find("Stray")->get<ZombieAIv2>()->Kill();

    ASSERT_TRUE(mission.run_until([&] { return current_wave(mission) != nullptr; }));
    mission.frame();  // the new wave's first frame
    // A kill carried over from the gap would leave 1 here instead of the full 2.
    EXPECT_EQ(current_wave(mission)->get<EnemyWave>()->enemeySpawnCount, 2);
}

// The key is "checkpoint" followed by the plan's level. The stored number counts from 1, so the
// wave at index 3 is wave 4, which startWave makes the first one played.
TEST(EnemyWave, ACheckpointWaveStoresItsNumberAndShowsTheNoticeHalfASecondLater) {
    MissionPlan plan;
    plan.level = 2;
    plan.waves.resize(5);
    plan.waves[3].checkPoint = true;
    plan.director_overrides = {{"startWave", 4}};
    Mission mission(plan);
    // The key must be absent beforehand, so that the value read after the start can only come from
    // this wave.
    ASSERT_FALSE(mission.engine.prefs().has_key("checkpoint2"));
    mission.start();  // the wave is placed and has its first frame
    // The default of -1 is no wave number, so a missing key can't pass for a stored one.
    EXPECT_EQ(mission.engine.prefs().get_int("checkpoint2", -1), 4);
    const double placed = mission.now();
    ASSERT_TRUE(mission.run_until([&] {
        rg::GameObject* notice = mission.world().find("CheckpointNotice");
        return notice != nullptr;
    }, 2.0));
    EXPECT_NEAR(mission.now() - placed, 0.5, 1.5 * kFrame);
}

// A wave ends through kills reported to it. With no enemy there is none to report, so the count of
// zero alone doesn't end it.
TEST(EnemyWave, AWaveWithoutActiveEnemiesWaitsForever) {
    MissionPlan plan;
    plan.waves[0].zombies = 0;
    Mission mission(plan);
    mission.start();
    mission.step(20.0);
    EXPECT_NE(current_wave(mission), nullptr);
    // The value -1.0 stands for a text that was never shown.
    EXPECT_EQ(mission.time_shown("Wave 2 of 7"), -1.0);
}

// Five seconds give the ride time to reach waypoint 3 and, if it weren't halted, to go on; the
// index and the pause are therefore checked together.
TEST(WaveRide, TheWaveHaltsThePlayerAtItsStopWaypoint) {
    MissionPlan plan;
    plan.waves[0].stopAtWaypoint = 3;
    Mission mission(plan);
    mission.start();
    mission.step(5.0);
    auto* follower = mission.world().find("Player")->get<rg::PathFollower>();
    EXPECT_EQ(follower->current_waypoint(), 3);
    EXPECT_TRUE(follower->is_paused());
}

// The watched entry is a group whose zombie sits two levels down, so enemies have to be found at
// depth, and the null entry beside it has to be tolerated. The wave's own stop at waypoint 6 keeps
// it from halting the ride at 2.
TEST(KillAllAtWaypoint, AllWatchedEnemiesAlreadyDeadResumesTheRideOnTheNextFrame) {
    MissionPlan plan;
    plan.waves[0].stopAtWaypoint = 6;
    plan.extra_objects = json::array(
        {{{"name", "Guards"}, {"children", json::array({{{"name", "Squad"}, {"children", json::array({zombie("G1", {30, 0, 0})})}}})}},
         {{"name", "Hold"},
          {"components", json::array({{{"type", "KillAllAtWaypoint"}, {"waypointIndex", 2},
                                       {"enemies", json::array({{{"object", "Guards"}}, nullptr})}}})}}});
    Mission mission(plan);
    mission.start();
    mission.world().find("Guards/Squad/G1")->get<ZombieAIv2>()->Kill();
    auto* follower = mission.world().find("Player")->get<rg::PathFollower>();
    ASSERT_TRUE(mission.run_until([&] { return follower->current_waypoint() == 2; }));
    EXPECT_TRUE(follower->is_paused()) << "halted in the frame the waypoint was reached";
    mission.frame();
    EXPECT_FALSE(follower->is_paused());
    // The component switches itself off after resuming the ride, so it doesn't halt it again.
    EXPECT_FALSE(mission.world().find("Hold")->get<KillAllAtWaypoint>()->enabled());
}

TEST(KillAllAtWaypoint, HoldsTheRideWhileAWatchedZombieLives) {
    MissionPlan plan;
    plan.waves[0].stopAtWaypoint = 6;
    plan.extra_objects = json::array(
        {zombie("Guard", {30, 0, 0}),
         {{"name", "Hold"},
          {"components", json::array({{{"type", "KillAllAtWaypoint"}, {"waypointIndex", 2},
                                       {"enemies", json::array({{{"object", "Guard"}}})}}})}}});
    Mission mission(plan);
    mission.start();
    auto* follower = mission.world().find("Player")->get<rg::PathFollower>();
    ASSERT_TRUE(mission.run_until([&] { return follower->current_waypoint() == 2; }));
    // Two seconds at the waypoint show that the halt lasts while the guard lives, unlike the
    // one-frame halt of the test above.
    mission.step(2.0);
    EXPECT_TRUE(follower->is_paused());
    EXPECT_EQ(follower->current_waypoint(), 2);
    mission.world().find("Guard")->get<ZombieAIv2>()->Kill();
    // The first frame may go to the zombie's death and the second to the component seeing it, so
    // the order of updates doesn't matter.
    mission.step_frames(2);
    EXPECT_FALSE(follower->is_paused());
}

}  // namespace
}  // namespace game::test
