#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/world.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/pref_keys.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "game/waves/enemy_wave_manager.hpp"
#include "support/game_fixture.hpp"

namespace game::test {
namespace {

/// The survival level, loaded as the menu loads it, with a second of play.
class LastStand : public GameFixture {
protected:
    void SetUp() override {
        // A returning player: the help pages of a first start would hold the level paused.
        engine.prefs().set_int(pref_keys::ShownHelp, pref_keys::ShownHelpValue);
        load_scene("Last Stand");
        ASSERT_EQ(scenes().active_name(), "Last Stand");
        step_frames(frames_for(1.0));
    }
    EnemyWaveManager& director() { return component<EnemyWaveManager>("#GameManager"); }
    glm::vec3 player() { return object("Player").transform().position(); }
};

TEST_F(LastStand, IsTheSurvivalLevelOfBuildIndexFourWithoutRideOrProgress) {
    GameManager& gm = component<GameManager>("#GameManager");
    EXPECT_EQ(gm.level, 4);
    EXPECT_EQ(gm.GameMode, enumGameMode::survival);
    EXPECT_FALSE(gm.playerMoves) << "the player stands; nothing moves him";
    EXPECT_TRUE(director().enmeyWave.empty()) << "survival has no hand-made waves";
    EXPECT_FALSE(engine.log().contains("Checkpoint stored"));
}

TEST_F(LastStand, SixSpawnPointsInsideTheWallsTheFlankGatesLast) {
    const std::vector<rg::Ref<rg::Transform>>& points = director().SurvivalSpawnPoints;
    ASSERT_EQ(points.size(), 6u);
    std::vector<float> distances;
    for (std::size_t i = 0; i < points.size(); ++i) {
        ASSERT_TRUE(points[i]) << "spawn point " << i;
        EXPECT_EQ(points[i]->game_object().name(), "Gate " + std::to_string(i + 1));
        EXPECT_EQ(points[i]->game_object().parent()->name(), "#SpawnPoints");
        const glm::vec3 p = points[i]->position();
        EXPECT_LT(std::abs(p.x), 30.0f) << "inside the plaza, in the player's view";
        EXPECT_LT(p.z, 54.0f);
        distances.push_back(glm::distance(p, player()));
    }
    // Waves 1 to 3 keep off the last two: those are the nearest, the flank gates.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_GT(distances[i], distances[4] + 5.0f) << i;
    for (std::size_t i = 0; i < 4; ++i) EXPECT_GT(distances[i], distances[5] + 5.0f) << i;
    for (float d : distances) EXPECT_GT(d, 25.0f) << "every gate gives the player time to shoot";
}

TEST_F(LastStand, ThreeCiviliansTaggedVipShelterInThePlayersPost) {
    const std::vector<rg::GameObject*> vips = world().find_all_with_tag("VIP");
    ASSERT_EQ(vips.size(), 3u);
    EXPECT_EQ(director().civilianTargets.size(), 3u) << "the director hunts them too";
    for (const rg::GameObject* vip : vips) {
        const glm::vec3 p = vip->transform().position();
        // Inside the 7 m sandbag square round the player, so their hunters stop in front of him.
        EXPECT_LT(std::abs(p.x - player().x), 3.2f) << vip->name();
        EXPECT_LT(std::abs(p.z - player().z), 3.2f) << vip->name();
        EXPECT_GT(glm::distance(p, player()), 1.5f) << vip->name() << " stands clear of the player";
    }
}

TEST_F(LastStand, WaveOneSendsSurvivalZombiesFromTheFirstGatesAtThePlayerOrACivilian) {
    std::vector<std::string> allowed;
    for (int i = 0; i < 3; ++i) allowed.push_back(director().SurvivalSpawnPoints[i]->game_object().name());
    // Wave 1 is three zombies, one every levelWaveDelay seconds.
    step_frames(frames_for(3.0 * director().levelWaveDelay));
    EXPECT_EQ(director().storyWaveIndex, 1);
    const std::vector<ZombieAIv2*> zombies = world().find_objects_of_type<ZombieAIv2>();
    ASSERT_EQ(zombies.size(), 3u);
    EXPECT_EQ(director().enemeySpawnCount, 3);
    for (ZombieAIv2* z : zombies) {
        EXPECT_EQ(z->attackWaypoint, ZombieAIv2::enumAttackWaypoints::custom);
        ASSERT_TRUE(z->customWaypoint);
        const rg::GameObject& target = z->customWaypoint->game_object();
        EXPECT_TRUE(target.compare_tag("VIP") || target.compare_tag("MainCamera")) << target.name();
        // Spawned at one of the first three gates (the lanes run 2 m either way of them, walked since).
        float nearest = 1e9f;
        for (int i = 0; i < 3; ++i)
            nearest = std::min(nearest, glm::distance(z->transform().position(), director().SurvivalSpawnPoints[i]->position()));
        EXPECT_LT(nearest, 12.0f);
        EXPECT_GT(glm::distance(z->transform().position(), director().SurvivalSpawnPoints[4]->position()), 12.0f);
        EXPECT_GT(glm::distance(z->transform().position(), director().SurvivalSpawnPoints[5]->position()), 12.0f);
    }
}

}  // namespace
}  // namespace game::test
