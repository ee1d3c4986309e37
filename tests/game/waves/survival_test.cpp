/*
 * Plays survival missions frame by frame and checks how many zombies each wave spawns, where they
 * appear, whom they go for and when waves and announcements change. survival() builds the plan, a
 * Mission runs it, and fresh_spawns() hands over the zombies that have appeared since its last
 * call. The tests mostly kill these at once, because a wave has to be cleared before the next one
 * comes. play_waves() joins these steps into a record per wave. Names in the world are the shared
 * state: a zombie taken by one caller is no longer there for another.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "game/waves/enemy_wave_manager.hpp"
#include "wave_test_support.hpp"

namespace game::test {
namespace {

using ::testing::ElementsAre;

MissionPlan survival(float delay, int civilians = 0, int spawn_points = 4) {
    MissionPlan plan;
    plan.survival = true;
    // A new plan already lists waves, so the list is emptied to leave the spawning to survival
    // mode alone.
    plan.waves.clear();
    plan.levelWaveDelay = delay;
    plan.civilians = civilians;
    plan.spawn_points = spawn_points;
    return plan;
}

/// Survival zombies not yet looked at: roots named "TestZombie" (a spawn point's x is 10 × its
/// index). Each is renamed "Seen" as it is returned, so no zombie is counted twice.
std::vector<rg::GameObject*> fresh_spawns(Mission& mission) {
    std::vector<rg::GameObject*> out;
    for (std::size_t i = 0; i < mission.world().root_count(); ++i)
        if (mission.world().root(i).name() == "TestZombie") out.push_back(&mission.world().root(i));
    for (rg::GameObject* z : out) z->set_name("Seen");
    return out;
}

// What play_waves() saw of one wave: the zombies counted, and the distinct indices of the points
// they came from.
struct WaveRecord {
    int size = 0;
    std::set<int> spawn_points;
};

/// Plays `waves` survival waves, killing each zombie the frame after it appears.
std::map<int, WaveRecord> play_waves(Mission& mission, int waves) {
    std::map<int, WaveRecord> record;
    auto& director = *EnemyWaveManager::GetStaticGameWaveManager(mission.engine);
    // The limit of 120 s of mission time ends a run whose wave never finishes, so the caller's
    // checks fail instead of the loop hanging.
    while (director.storyWaveIndex <= waves && mission.now() < 120.0) {
        mission.frame();
        for (rg::GameObject* z : fresh_spawns(mission)) {
            WaveRecord& r = record[director.storyWaveIndex];
            ++r.size;
            // Adding 0.5 makes the cast round to the nearest index: x = 19.9 gives 1.99 + 0.5 =
            // 2.49, so 2, where a bare cast would give 1.
            r.spawn_points.insert(static_cast<int>(z->transform().position().x / 10.0f + 0.5f));
            z->get<ZombieAIv2>()->Kill();
        }
    }
    // The last frame may move storyWaveIndex on and already bring a zombie of the next wave, so
    // that incomplete entry is dropped.
    record.erase(waves + 1);
    return record;
}

// The factor applies to the wave number and 2 is added before rounding: wave 2 gives 1.4 × 2 + 2 =
// 4.8, so 5, and wave 6 gives 10.4, so 10.
TEST(Survival, WaveSizesGrowAsRoundOfOnePointFourTimesTheWavePlusTwo) {
    Mission mission(survival(0.05f));
    mission.start();
    auto record = play_waves(mission, 10);
    std::vector<int> sizes;
    // The map iterates in ascending key order, which puts the sizes in wave order.
    for (auto& [wave, r] : record) sizes.push_back(r.size);
    EXPECT_THAT(sizes, ElementsAre(3, 5, 6, 8, 9, 10, 12, 13, 15, 16));
}

TEST(Survival, WithFourSpawnPointsTheFirstThreeWavesKeepToTheFirstTwo) {
    Mission mission(survival(0.02f));
    mission.start();
    auto record = play_waves(mission, 9);
    std::set<int> early, late;
    // Waves 1 to 3 are pooled in one set and 4 to 9 in the other. The late set only has to contain
    // points 2 and 3, and may hold the first two as well.
    for (auto& [wave, r] : record) (wave <= 3 ? early : late).insert(r.spawn_points.begin(), r.spawn_points.end());
    EXPECT_THAT(early, ::testing::IsSubsetOf({0, 1}));
    EXPECT_THAT(late, ::testing::Contains(2));
    EXPECT_THAT(late, ::testing::Contains(3));
}

TEST(Survival, TwoInFiveZombiesGoForACivilianTheRestForThePlayer) {
    Mission mission(survival(0.02f, 2));
    mission.start();
    int civilians = 0, player = 0, other = 0;
    while (civilians + player + other < 400 && mission.now() < 300.0) {
        mission.frame();
        for (rg::GameObject* z : fresh_spawns(mission)) {
            auto* ai = z->get<ZombieAIv2>();
            EXPECT_EQ(ai->attackWaypoint, ZombieAIv2::enumAttackWaypoints::custom);
            const std::string target = ai->customWaypoint ? ai->customWaypoint->game_object().name() : "";
            // A search backwards from position 0 can match only at the start, so this tests for
            // the prefix and accepts a numbered civilian.
            if (target.rfind("Civilian", 0) == 0) ++civilians;
            else if (target == "Main Camera") ++player;
            else ++other;
            ai->Kill();
        }
    }
    EXPECT_EQ(other, 0);
    const double share = static_cast<double>(civilians) / (civilians + player);
    // For 400 independent draws at 0.4 the standard deviation is about 0.024, so the tolerance is
    // a little over three of them.
    EXPECT_NEAR(share, 0.4, 0.08);
}

TEST(Survival, WithoutCiviliansEveryZombieGoesForThePlayer) {
    Mission mission(survival(0.02f, 0));
    mission.start();
    mission.step(0.5);
    auto zombies = fresh_spawns(mission);
    // Without this an empty list would skip the loop and the test would pass without checking a
    // zombie.
    ASSERT_FALSE(zombies.empty());
    for (rg::GameObject* z : zombies) {
        auto* ai = z->get<ZombieAIv2>();
        ASSERT_TRUE(ai->customWaypoint);
        EXPECT_EQ(ai->customWaypoint->game_object().name(), "Main Camera");
    }
}

// Each zombie dies as soon as it is seen, so the wave has no living zombie between its spawns. It
// still has to bring all three (1.4 + 2 = 3.4, rounded to 3) before it may end.
TEST(Survival, AWaveKilledWhileSpawningEndsOnlyAfterItsLastSpawn) {
    Mission mission(survival(1.0f));
    mission.start();
    auto& director = *EnemyWaveManager::GetStaticGameWaveManager(mission.engine);
    int seen = 0;
    double third_spawn = -1.0;
    while (director.storyWaveIndex == 1 && mission.now() < 10.0) {
        for (rg::GameObject* z : fresh_spawns(mission)) {
            if (++seen == 3) third_spawn = mission.now();
            z->get<ZombieAIv2>()->Kill();
        }
        mission.frame();
    }
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(director.storyWaveIndex, 2);
    // One wait of levelWaveDelay follows the last spawn, then the next frame starts wave 2.
    EXPECT_NEAR(mission.now() - third_spawn, 1.0, 3 * kFrame);
}

TEST(Survival, TheAnnouncementNamesTheWaveAboutToSpawn) {
    Mission mission(survival(0.02f));
    mission.start();
    EXPECT_EQ(mission.announcement(), "Wave 1");
    play_waves(mission, 1);
    EXPECT_THAT(mission.texts_shown(), ::testing::Contains("Wave 2"));
    EXPECT_EQ(mission.engine.shared<EnemyWaveManager>().waveIndex(), 0) << "survival leaves the mission wave alone";
}

// The first hider would run out about 0.5 s after "Wave 2" appears. If it still acted then, the
// second text would vanish after 0.5 s instead of 3.5 s.
TEST(Survival, AWaveEndingBeforeItsAnnouncementIsHiddenLeavesTheNextOneItsFullTime) {
    Mission mission(survival(1.0f));
    mission.start();
    // Wave 1 ends 3 s after "Wave 1" appeared, while that announcement's hider still waits.
    auto step_killing = [&] {
        mission.frame();
        for (rg::GameObject* z : fresh_spawns(mission)) z->get<ZombieAIv2>()->Kill();
    };
    while (mission.announcement() != "Wave 2" && mission.now() < 10.0) step_killing();
    // The loop above also stops at its time limit, and the time taken next means something only if
    // the text really changed.
    ASSERT_EQ(mission.announcement(), "Wave 2");
    const double appeared = mission.now();
    while (mission.announcement() == "Wave 2" && mission.now() < 20.0) step_killing();
    // Hidden by its own hider: started levelWaveDelay - 0.5 s after it, running 3 s.
    EXPECT_NEAR(mission.now() - appeared, 0.5 + 3.0, 3 * kFrame);
    EXPECT_EQ(mission.announcement(), "");
}

}  // namespace
}  // namespace game::test
