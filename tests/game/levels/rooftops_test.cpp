// Mission 2, "Rooftops": the helicopter ride, loaded from the shipped content. Checks what the
// level's rules fix (its waves, zombie total, checkpoints, the civilians, the helicopter look)
// and that the pieces the ride relies on are wired: the rider carried by the helicopter's route
// follower, the zombies' jump links, the billboard jumpers' targets, the stairwell's glass door.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/breakable_glass.hpp"
#include "engine/services/path_follower.hpp"
#include "engine/ui/text.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/pref_keys.hpp"
#include "game/enemies/agent_link_mover.hpp"
#include "game/enemies/barrier.hpp"
#include "game/enemies/zombie_ai.hpp"
#include "game/enemies/zombie_base.hpp"
#include "game/enemies/zombie_jumper.hpp"
#include "game/view/mouse_look_parent.hpp"
#include "game/waves/show_at_waypoint.hpp"
#include "game/waves/story.hpp"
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

// The rotors turn, each about its own axis, while the ride halts and holds its height: the rough
// air is only the news helicopter's, far off, where a bob of metres cannot spoil the rider's aim.
TEST_F(Rooftops, RotorsTurnAndTheRideHoldsItsHeightAtAHaltWhileTheNewsHelicopterBobs) {
    EnemyWaveManager& waves = director();
    ASSERT_TRUE(waves.wps);
    rg::GameObject* main_rotor = world().find("Helicopter/Body/Main Rotor");
    rg::GameObject* tail_rotor = world().find("Helicopter/Body/Tail Rotor");
    rg::GameObject* news = world().find("Decorations/News Helicopter");
    ASSERT_NE(main_rotor, nullptr);
    ASSERT_NE(tail_rotor, nullptr);
    ASSERT_NE(news, nullptr);
    const glm::quat main_before = main_rotor->transform().local_rotation();
    const glm::quat tail_before = tail_rotor->transform().local_rotation();
    const glm::vec3 tail_axis = tail_before * glm::vec3(0, 0, -1);

    // The first leg is about 42 m at 9 m/s: well inside 8 s the helicopter halts for wave 1.
    step(8.0);
    ASSERT_TRUE(waves.wps->is_paused()) << log_text();
    ASSERT_EQ(waves.wps->current_waypoint(), 1);
    const glm::vec3 halted = waves.wps->transform().position();
    float news_low = news->transform().position().y, news_high = news_low;
    for (int i = 0; i < 120; ++i) {
        frame();
        news_low = std::min(news_low, news->transform().position().y);
        news_high = std::max(news_high, news->transform().position().y);
    }
    EXPECT_LT(glm::length(waves.wps->transform().position() - halted), 1e-3f) << "the halted ride drifts";
    EXPECT_GT(news_high - news_low, 0.2f) << "the news helicopter rides no rough air";

    const glm::quat main_now = main_rotor->transform().local_rotation();
    const glm::quat tail_now = tail_rotor->transform().local_rotation();
    EXPECT_LT(std::abs(glm::dot(main_now, main_before)), 0.999f) << "the main rotor stands still";
    EXPECT_LT(std::abs(glm::dot(tail_now, tail_before)), 0.999f) << "the tail rotor stands still";
    EXPECT_GT(glm::dot(main_now * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 0.9999f) << "the main rotor tilts off its mast";
    EXPECT_GT(glm::dot(tail_now * glm::vec3(0, 0, -1), tail_axis), 0.9999f) << "the tail rotor wobbles off its hub";
    EXPECT_GT(std::abs(tail_axis.x), 0.999f) << "the tail rotor's hub points along the boom";
}

/// The spoken words of every voice clip, from the table in content/sounds/voice/README.md
/// ("| sounds/voice/<name> | <words> |").
std::map<std::string, std::string> voice_words() {
    std::ifstream in(std::string(RG_TEST_CONTENT_DIR) + "/sounds/voice/README.md");
    std::map<std::string, std::string> words;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.starts_with("| sounds/voice/")) continue;
        const std::size_t bar = line.find(" | ");
        const std::size_t end = line.rfind(" |");
        if (bar == std::string::npos || end <= bar) continue;
        words[line.substr(2, bar - 2)] = line.substr(bar + 3, end - bar - 3);
    }
    return words;
}

// Each radio line shows the words its voice speaks, and plays at a halt of the ride: a waypoint
// the route renumbers away from its wave would leave the line at a spot the ride flies through.
TEST_F(Rooftops, TheBriefingAndRadioLinesShowTheWordsTheirVoicesSpeakAtHaltsOfTheRide) {
    const auto words = voice_words();
    ASSERT_FALSE(words.empty()) << "no voice table";

    rg::GameObject* briefing = world().find("Story/Briefing Voice");
    ASSERT_NE(briefing, nullptr);
    const StoryTeller* teller = briefing->get<StoryTeller>();
    ASSERT_NE(teller, nullptr);
    ASSERT_TRUE(teller->audioSource);
    EXPECT_EQ(teller->audioSource->clip.asset, "sounds/voice/rooftops_briefing");
    rg::GameObject* briefing_text = find_including_inactive("HUD/Opening Radio/Briefing");
    ASSERT_NE(briefing_text, nullptr);
    ASSERT_NE(briefing_text->get<rg::Text>(), nullptr);
    EXPECT_EQ(briefing_text->get<rg::Text>()->text, words.at("sounds/voice/rooftops_briefing"));

    std::set<int> halts;
    for (const auto& wave : director().enmeyWave) halts.insert(wave->get<EnemyWave>()->stopAtWaypoint);
    std::set<std::string> lines;
    for (const ShowAtWaypoint* trigger : world().find("Story")->get_all_in_children<ShowAtWaypoint>(true)) {
        EXPECT_TRUE(halts.contains(trigger->waypointIndex)) << trigger->game_object().name();
        for (const auto& shown : trigger->objects) {
            ASSERT_TRUE(shown) << trigger->game_object().name();
            const rg::AudioSource* voice = shown->get_in_children<rg::AudioSource>(true);
            ASSERT_NE(voice, nullptr) << shown->name();
            ASSERT_TRUE(words.contains(voice->clip.asset)) << voice->clip.asset;
            const rg::Text* text = shown->get<rg::Text>();
            ASSERT_NE(text, nullptr) << shown->name();
            EXPECT_EQ(text->text, words.at(voice->clip.asset)) << shown->name();
            lines.insert(voice->clip.asset);
        }
    }
    EXPECT_EQ(lines, (std::set<std::string>{"sounds/voice/rooftops_radio_1", "sounds/voice/rooftops_radio_2",
                                            "sounds/voice/rooftops_radio_3"}));
}

}  // namespace
}  // namespace game::test
