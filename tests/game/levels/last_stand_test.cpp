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
    // The pen's outer faces, from its sandbags: a walker stops outside them.
    const float front = object("Post/Front").transform().position().z + 0.4f;
    const float back = object("Post/Back").transform().position().z - 0.4f;
    const float west = object("Post/West").transform().position().x - 0.4f;
    const float east = object("Post/East").transform().position().x + 0.4f;
    EXPECT_GT(front, player().z + 2.0f) << "the front is ahead of the player";
    for (const rg::GameObject* vip : vips) {
        const glm::vec3 p = vip->transform().position();
        EXPECT_LT(p.z, front - 0.4f) << vip->name() << " inside the pen";
        EXPECT_GT(p.z, back + 0.4f) << vip->name();
        EXPECT_GT(p.x, west + 0.4f) << vip->name();
        EXPECT_LT(p.x, east - 0.4f) << vip->name();
        // The front is the nearest outside ground, so his hunters end up before the player's eyes.
        const float to_front = front - p.z;
        EXPECT_LT(to_front, p.x - west) << vip->name();
        EXPECT_LT(to_front, east - p.x) << vip->name();
        EXPECT_LT(to_front, p.z - back) << vip->name();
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

// The pen's floor is cut off from the plaza; were it baked, a walker's path to someone inside
// would end at the pen's side or back, beside or behind the player. Sent from the flank gates
// (the nearest to the pen's sides), every walker must start its breach at the front, in view.
TEST_F(LastStand, WalkersSentForThePlayerOrACivilianBreachAtThePensFrontInView) {
    engine.shared<GameManager>().reloading = true;  // the breaches run out; the level stays
    const float front = object("Post/Front").transform().position().z + 0.4f;
    struct Case { const char* target; const char* gate; };
    const Case cases[] = {{"Main Camera", "Gate 5"}, {"Main Camera", "Gate 6"}, {"Mayor", "Gate 5"},
                          {"Shopkeeper", "Gate 6"}, {"Nurse", "Gate 5"}, {"Nurse", "Gate 6"}};
    // One walker every 3 s, as the director sends them, so none stands on another at the gate.
    std::vector<ZombieAIv2*> walkers;
    std::vector<bool> checked;
    // Degrees off the player's straight ahead (+Z): within a small turn of his head, not beside
    // or behind him.
    auto off_ahead = [&](const glm::vec3& p) {
        const glm::vec3 d = p - player();
        return glm::degrees(std::atan2(std::abs(d.x), d.z));
    };
    const int spacing = frames_for(3.0);
    for (int frame = 0; frame < frames_for(90.0); ++frame) {
        if (frame % spacing == 0 && walkers.size() < std::size(cases)) {
            const Case& c = cases[walkers.size()];
            const glm::vec3 gate = object(std::string("#SpawnPoints/") + c.gate).transform().position();
            rg::GameObject& z = rg::instantiate(*director().enemyPrefabs[0], gate, glm::quat(1, 0, 0, 0));
            ZombieAIv2* ai = z.get<ZombieAIv2>();
            ASSERT_TRUE(ai);
            ai->customWaypoint = &object(c.target).transform();
            ai->attackWaypoint = ZombieAIv2::enumAttackWaypoints::custom;
            walkers.push_back(ai);
            checked.push_back(false);
        }
        step_frames(1);
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            if (checked[i] || !walkers[i]->attacking) continue;
            checked[i] = true;
            const glm::vec3 p = walkers[i]->transform().position();
            EXPECT_GT(p.z, front) << cases[i].target << " from " << cases[i].gate << " breaches at x " << p.x << ", z " << p.z;
            EXPECT_LT(off_ahead(p), 50.0f)
                << cases[i].target << " from " << cases[i].gate << ": the breach at x " << p.x << ", z " << p.z
                << " is out of the player's view";
        }
        if (std::all_of(checked.begin(), checked.end(), [](bool b) { return b; })) break;
    }
    // One still shuffling in the crowd at the front has not started its breach; it must stand
    // there all the same, in view.
    ASSERT_EQ(walkers.size(), std::size(cases));
    for (std::size_t i = 0; i < walkers.size(); ++i) {
        if (checked[i]) continue;
        const glm::vec3 p = walkers[i]->transform().position();
        EXPECT_GT(p.z, front) << cases[i].target << " from " << cases[i].gate << " stands at x " << p.x << ", z " << p.z;
        EXPECT_LT(p.z, front + 3.0f) << cases[i].target << " from " << cases[i].gate << " never came to the pen";
        EXPECT_LT(off_ahead(p), 50.0f)
            << cases[i].target << " from " << cases[i].gate << " stands out of the player's view";
    }
}

}  // namespace
}  // namespace game::test
