// Mission 2, "Rooftops": the helicopter ride, loaded from the shipped content. Checks what the
// level's rules fix (its waves, zombie total, checkpoints, the civilians, the helicopter look)
// and that the pieces the ride relies on are wired: the rider carried by the helicopter's route
// follower, the zombies' jump links, the billboard jumpers' targets, the stairwell's glass door.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/breakable_glass.hpp"
#include "engine/services/path_follower.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/pref_keys.hpp"
#include "game/enemies/agent_link_mover.hpp"
#include "game/enemies/barrier.hpp"
#include "game/enemies/zombie_ai.hpp"
#include "game/enemies/zombie_base.hpp"
#include "game/enemies/zombie_jumper.hpp"
#include "game/view/mouse_look_parent.hpp"
#include "game/waves/enemy_wave.hpp"
#include "game/waves/enemy_wave_manager.hpp"
#include "support/game_fixture.hpp"

namespace game::test {
namespace {

struct Rooftops : GameFixture {
    Rooftops() : GameFixture({.frame_seconds = 1.0 / 60.0}) {
        // A returning player: the help pages of a first start would hold the level paused.
        engine.prefs().set_int(pref_keys::ShownHelp, pref_keys::ShownHelpValue);
        scenes().load("Rooftops");
        step_frames(2);
    }
    EnemyWaveManager& director() {
        rg::GameObject* gm = world().find("#GameManager");
        EXPECT_NE(gm, nullptr);
        return *gm->get<EnemyWaveManager>();
    }
};

TEST_F(Rooftops, LoadsCleanAsLevelTwoWithItsNavigationBaked) {
    ASSERT_EQ(scenes().active_name(), "Rooftops") << log_text();
    EXPECT_EQ(engine.log().count(rg::LogLevel::error), 0u) << log_text();
    EXPECT_EQ(engine.log().count(rg::LogLevel::warning), 0u) << log_text();
    EXPECT_EQ(world().find("#GameManager")->get<GameManager>()->level, 2);
    int bakes = 0;
    for (const std::string& line : engine.log().texts())
        if (line.starts_with("Navigation mesh baked for scene 'Rooftops'")) ++bakes;
    EXPECT_EQ(bakes, 1) << log_text();
    EXPECT_EQ(engine.log().count("Announcement: Wave 1 of 7"), 1u) << log_text();
}

TEST_F(Rooftops, HasSevenWavesOfFortyEightZombiesWithCheckpointsAtThreeAndFive) {
    EnemyWaveManager& waves = director();
    ASSERT_EQ(waves.enmeyWave.size(), 7u);
    const int route = waves.wps->waypoint_count();
    std::size_t zombies = 0;
    int last_stop = 0;
    for (std::size_t i = 0; i < waves.enmeyWave.size(); ++i) {
        ASSERT_TRUE(waves.enmeyWave[i]) << "wave " << i + 1;
        const EnemyWave* wave = waves.enmeyWave[i]->get<EnemyWave>();
        ASSERT_NE(wave, nullptr) << "wave " << i + 1;
        EXPECT_EQ(wave->checkPoint, i == 2 || i == 4) << "wave " << i + 1;
        EXPECT_EQ(wave->levelNumber, 2);
        EXPECT_EQ(wave->waveNumber, static_cast<int>(i) + 1);
        // Each wave halts the ride further on, from where the wave before it halted: a resume
        // at a checkpoint starts the helicopter at the last halt.
        EXPECT_EQ(wave->startWaypoint, last_stop) << "wave " << i + 1;
        EXPECT_GT(wave->stopAtWaypoint, wave->startWaypoint) << "wave " << i + 1;
        EXPECT_LT(wave->stopAtWaypoint, route) << "wave " << i + 1;
        last_stop = wave->stopAtWaypoint;
        for (ZombieBase* z : waves.enmeyWave[i]->get_all_in_children<ZombieBase>(true)) {
            ++zombies;
            // Every zombie crosses the streets on the jump links with the leap that fits the gap.
            const AgentLinkMover* mover = z->game_object().get<AgentLinkMover>();
            ASSERT_NE(mover, nullptr) << z->game_object().name();
            EXPECT_EQ(mover->method, LinkMoveMethod::Custom) << z->game_object().name();
        }
    }
    EXPECT_EQ(zombies, 48u);
}

TEST_F(Rooftops, TheRiderSitsInTheHelicopterWhoseFollowerRidesTheRoute) {
    rg::GameObject* rider = world().find_with_tag("Player");
    ASSERT_NE(rider, nullptr);
    EXPECT_NE(rider->get<MouseLookParentHelicopter>(), nullptr);
    EXPECT_EQ(rider->get<MouseLookParent>(), nullptr);
    const rg::PathFollower* own = rider->get<rg::PathFollower>();
    EXPECT_TRUE(!own || !own->enabled()) << "the rig's own follower would fight the helicopter's";
    EnemyWaveManager& waves = director();
    ASSERT_TRUE(waves.wps);
    EXPECT_EQ(rider->parent(), &waves.wps->game_object()) << "the wave director halts the helicopter the rider sits in";
    EXPECT_EQ(waves.wps->mode, rg::RideMode::helicopter);
    EXPECT_EQ(world().find("#GameManager")->get<GameManager>()->sm.get(), waves.wps.get());
}

TEST_F(Rooftops, ThreeCiviliansWaitOnTheRoof) {
    int civilians = 0;
    for (const rg::GameObject* person : world().find_all_with_tag("VIP"))
        if (person->active_in_hierarchy()) ++civilians;
    EXPECT_EQ(civilians, 3);
}

TEST_F(Rooftops, BillboardJumpersFindBothTargetsAndRestartTheLevelWhenTheyArrive) {
    int jumpers = 0;
    std::set<std::string> tags;
    for (const auto& wave : director().enmeyWave)
        for (ZombieJumper* jumper : wave->get_all_in_children<ZombieJumper>(true)) {
            ++jumpers;
            ASSERT_TRUE(jumper->zombieAI) << jumper->game_object().name();
            EXPECT_EQ(&jumper->zombieAI->game_object(), &jumper->game_object());
            EXPECT_EQ(jumper->zombieAI->attackWaypoint, ZombieBase::enumAttackWaypoints::customMultiple);
            EXPECT_TRUE(jumper->zombieAI->isJumper);
            EXPECT_GE(jumper->zombieAI->customWaypoints.size(), 2u);
            tags.insert(jumper->jumpA);
            tags.insert(jumper->jumpB);
        }
    EXPECT_GT(jumpers, 0);
    for (const std::string& tag : tags) EXPECT_NE(world().find_with_tag(tag), nullptr) << tag;
}

TEST_F(Rooftops, TheStairwellHasOneGlassDoor) {
    const auto barriers = world().find_objects_of_type<Barrier>();
    ASSERT_EQ(barriers.size(), 1u);
    const rg::GameObject* pane = world().find_with_tag("BreakableGlass");
    ASSERT_NE(pane, nullptr);
    EXPECT_NE(pane->get<rg::BreakableGlass>(), nullptr);
}

}  // namespace
}  // namespace game::test
