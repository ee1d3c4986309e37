// Mission 3, the Airfield: what the level's rules fix (six waves, 36 zombies, checkpoints at
// waves 3 and 5, the aircraft, the President and his agents, the glass door, the swarm) and the
// moments its data alone decides: the aircraft standing untouched, the swarm let go at the
// aircraft when the scouts are dead, and the end of the mission leading to "Game Win".
#include <gtest/gtest.h>

#include <string>

#include <glm/geometric.hpp>

#include "engine/log/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/breakable_glass.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/pref_keys.hpp"
#include "game/enemies/critical_object_explosion.hpp"
#include "game/enemies/swarm_to_attack.hpp"
#include "game/enemies/zombie_ai.hpp"
#include "game/enemies/zombie_base.hpp"
#include "game/waves/enemy_wave.hpp"
#include "game/waves/enemy_wave_manager.hpp"
#include "game/waves/escape_triggers.hpp"
#include "game/waves/president_controller.hpp"
#include "game/waves/vip_controller.hpp"
#include "support/game_fixture.hpp"

namespace game::test {
namespace {

constexpr const char* kScene = "Airfield";
constexpr int kLevel = 3;

/// The shipped Airfield at the game's headless frame rate.
struct Airfield : GameFixture {
    Airfield() : GameFixture({.frame_seconds = 1.0 / 60.0}) {
        // A returning player: the help pages of a first start would hold the level paused.
        engine.prefs().set_int(pref_keys::ShownHelp, pref_keys::ShownHelpValue);
    }
    void load(int checkpoint_wave = 0) {
        if (checkpoint_wave > 0) engine.prefs().set_int("checkpoint" + std::to_string(kLevel), checkpoint_wave);
        scenes().load(kScene);
        step_frames(2);
    }
    std::size_t count(const std::string& line) const { return engine.log().count(line); }
    std::size_t loads() { return count("Loaded scene 'Airfield' (index " + std::to_string(scenes().active_index()) + ")"); }
    bool run_until_logged(const std::string& line, int limit) {
        for (int frame = 0; frame < limit && count(line) == 0; ++frame) step_frames(1);
        return count(line) > 0;
    }
    EnemyWaveManager* director() {
        rg::GameObject* gm = engine.world().find("#GameManager");
        return gm ? gm->get<EnemyWaveManager>() : nullptr;
    }
    /// The wave in play (the director's clone beneath "ActiveWave"), or null.
    rg::GameObject* wave_in_play() {
        rg::GameObject* holder = engine.world().find("ActiveWave");
        return holder && holder->child_count() > 0 ? &holder->child(0) : nullptr;
    }
};

TEST_F(Airfield, IsMissionThreeOfSixWavesAndThirtySixZombiesWithCheckpointsAtThreeAndFive) {
    load();
    ASSERT_EQ(scenes().active_name(), kScene) << log_text();
    EXPECT_EQ(engine.log().count(rg::LogLevel::error), 0u) << log_text();
    EXPECT_EQ(count("Announcement: Wave 1 of 6"), 1u) << log_text();
    GameManager* gm = engine.world().find("#GameManager")->get<GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->level, kLevel);
    EnemyWaveManager* waves = director();
    ASSERT_NE(waves, nullptr);
    ASSERT_EQ(waves->enmeyWave.size(), 6u);

    int zombies = 0, switches = 0;
    for (std::size_t i = 0; i < waves->enmeyWave.size(); ++i) {
        SCOPED_TRACE("wave " + std::to_string(i + 1));
        rg::GameObject* wave = waves->enmeyWave[i].get();
        ASSERT_NE(wave, nullptr);
        EnemyWave* definition = wave->get<EnemyWave>();
        ASSERT_NE(definition, nullptr);
        EXPECT_EQ(definition->levelNumber, kLevel);
        EXPECT_EQ(definition->waveNumber, static_cast<int>(i) + 1);
        EXPECT_EQ(definition->checkPoint, i == 2 || i == 4);
        EXPECT_EQ(definition->stopAtWaypoint, static_cast<int>(i) + 1);
        EXPECT_EQ(definition->startWaypoint, static_cast<int>(i));
        for (ZombieBase* z : wave->get_all_in_children<ZombieBase>(true)) {
            ++zombies;
            if (z->game_object().name().find("switch") != std::string::npos) {
                ++switches;
                EXPECT_NE(dynamic_cast<ZombieAI*>(z), nullptr) << "the swarm is of the older kind";
            }
        }
        EXPECT_EQ(wave->get_in_children<StartEscape>(true) != nullptr, i == 5) << "the escape signal is the final wave's";
        EXPECT_EQ(wave->get<SwarmToAttack>() != nullptr, i == 4);
    }
    EXPECT_EQ(zombies, 36);
    EXPECT_EQ(switches, 2);

    rg::GameObject* aircraft = engine.world().find_with_tag("AF1");
    ASSERT_NE(aircraft, nullptr);
    EXPECT_NE(aircraft->get<AF1>(), nullptr);
    EXPECT_NE(aircraft->get<CriticalObjectExplosion>(), nullptr);
    EXPECT_NE(engine.world().find("President")->get<PresidentController>(), nullptr);
    EXPECT_EQ(engine.world().find_all_with_tag("VIP").size(), 3u) << "the President and his two agents";
    EXPECT_EQ(engine.world().find_all_with_tag("BreakableGlass").size(), 1u) << "one glass per barrier group";
    EXPECT_NE(gm->loadingUI.get(), nullptr) << "the overlay that leads to the farewell";
}

TEST_F(Airfield, TheAircraftStandsUntouchedWhileTheFirstWaveComes) {
    // A critical object restarts the level 4 s after any contact: its own cabin floor or airstair
    // touching its hull would restart the level before a shot is fired.
    load();
    step_frames(8 * 60);
    EXPECT_EQ(loads(), 1u) << log_text();
    EXPECT_EQ(count("Announcement: Wave 1 of 6"), 1u);
}

TEST_F(Airfield, WhenTheScoutsAreDeadTheirPackSwarmsTheAircraft) {
    load(5);
    ASSERT_EQ(count("Wave 5 placed: 7 enemies, the ride halts at waypoint 5"), 1u) << log_text();
    rg::GameObject* wave = wave_in_play();
    ASSERT_NE(wave, nullptr);
    rg::Transform* pack = wave->transform().find("Swarm Pack");
    rg::Transform* cue = wave->transform().find("Swarm Cue");
    ASSERT_NE(pack, nullptr);
    ASSERT_NE(cue, nullptr);
    const glm::vec3 target = engine.world().find("Swarm Point")->transform().position();

    std::vector<rg::Ref<ZombieAI>> swarm;
    for (ZombieAI* z : pack->game_object().get_all_in_children<ZombieAI>()) swarm.emplace_back(z);
    ASSERT_EQ(swarm.size(), 2u);
    step_frames(3 * 60);
    for (const auto& z : swarm) {
        ASSERT_TRUE(z);
        EXPECT_FALSE(z->enabled()) << "held back while the scouts live";
    }
    const glm::vec3 start = swarm[0]->transform().position();

    for (ZombieAI* scout : cue->game_object().get_all_in_children<ZombieAI>()) scout->Kill();
    // Their bodies go; then the pack is let go at the aircraft.
    for (int frame = 0; frame < 15 * 60 && !swarm[0]->enabled(); ++frame) step_frames(1);
    for (const auto& z : swarm) {
        ASSERT_TRUE(z);
        EXPECT_TRUE(z->enabled());
        EXPECT_EQ(z->attackWaypoint, ZombieBase::enumAttackWaypoints::custom);
        ASSERT_TRUE(z->customWaypoint);
        EXPECT_EQ(glm::distance(z->customWaypoint->position(), target), 0.0f);
    }
    step_frames(5 * 60);
    ASSERT_TRUE(swarm[0]);
    EXPECT_LT(glm::distance(swarm[0]->transform().position(), target), glm::distance(start, target) - 3.0f)
        << "the first of the pack walks at the aircraft";
}

TEST_F(Airfield, TheEndOfTheMissionLeadsToGameWinAfterTheCheckpointIsForgotten) {
    load(6);
    ASSERT_EQ(count("Announcement: Final Wave"), 0u);
    ASSERT_TRUE(run_until_logged("Announcement: Final Wave", 5 * 60)) << log_text();
    const int index = scenes().active_index();
    // The player clears the final wave at once.
    for (ZombieBase* z : wave_in_play()->get_all_in_children<ZombieBase>()) z->Kill();
    ASSERT_TRUE(run_until_logged("Announcement: Mission Complete", 6 * 60)) << log_text();
    for (int frame = 0; frame < 10 * 60 && scenes().active_name() != "Game Win"; ++frame) step_frames(1);
    ASSERT_EQ(scenes().active_name(), "Game Win") << log_text();
    EXPECT_TRUE(engine.prefs().has_key("CompletedLevel_" + std::to_string(index)));
    // The completion forgets the checkpoint of this build index before the farewell replaces its
    // request for the next scene (in the final build order the index is the level, 3).
    EXPECT_FALSE(engine.prefs().has_key("checkpoint" + std::to_string(index)));
    step_frames(60);
    EXPECT_EQ(scenes().active_name(), "Game Win") << "nothing replaces the farewell\n" << log_text();
}

}  // namespace
}  // namespace game::test
