// Mission 3, the Airfield: what the level's rules fix (six waves, 36 zombies, checkpoints at
// waves 3 and 5, the aircraft, the President and his agents, the glass door, the swarm) and the
// moments its data alone decides: the aircraft standing untouched, the swarm let go at the
// aircraft when the scouts are dead, the end of the mission leading to "Game Win", and the
// briefing, radio lines, music and ambience playing at their moments with the spoken words on
// the HUD.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/breakable_glass.hpp"
#include "engine/ui/text.hpp"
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
#include "game/waves/story.hpp"
#include "game/waves/vip_controller.hpp"
#include "support/game_fixture.hpp"

namespace game::test {
namespace {

constexpr const char* kScene = "Airfield";
constexpr int kLevel = 3;

/// The words of a voice line (e.g. "airfield_radio_1") as the voice table in the content's
/// sounds/voice/README.md gives them; empty when the line is not in the table.
std::string spoken_words(const std::string& line) {
    std::ifstream in(std::string(RG_TEST_CONTENT_DIR) + "/sounds/voice/README.md");
    const std::string key = "| sounds/voice/" + line + " |";
    for (std::string row; std::getline(in, row);) {
        if (row.rfind(key, 0) != 0) continue;
        std::string words = row.substr(key.size());
        if (const auto end = words.rfind('|'); end != std::string::npos) words.erase(end);
        const auto first = words.find_first_not_of(' '), last = words.find_last_not_of(' ');
        return first == std::string::npos ? std::string() : words.substr(first, last - first + 1);
    }
    return {};
}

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
    /// An object by its path from an active root, shown or not ("HUD/Escape Radio").
    rg::GameObject* object(const std::string& path) {
        const auto slash = path.find('/');
        rg::GameObject* root = engine.world().find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        rg::Transform* below = root->transform().find(path.substr(slash + 1));
        return below ? &below->game_object() : nullptr;
    }
    rg::AudioSource* source(const std::string& path) {
        rg::GameObject* o = object(path);
        return o ? o->get<rg::AudioSource>() : nullptr;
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

TEST_F(Airfield, AFreshStartPlaysTheMusicTheAmbienceAndTheBriefingWithItsWordsShown) {
    load();
    for (const char* loop : {"Music", "Ambience"}) {
        SCOPED_TRACE(loop);
        rg::AudioSource* s = source(loop);
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->loop);
        EXPECT_TRUE(s->is_playing());
    }
    rg::AudioSource* briefing = source("HUD/Opening Radio/Briefing");
    ASSERT_NE(briefing, nullptr);
    rg::Text* words = object("HUD/Opening Radio/Briefing")->get<rg::Text>();
    ASSERT_NE(words, nullptr);
    const std::string spoken = spoken_words("airfield_briefing");
    ASSERT_FALSE(spoken.empty()) << "the voice table names the briefing";
    EXPECT_NE(words->text.find(spoken), std::string::npos) << "the HUD shows what is said: " << words->text;
    EXPECT_FALSE(briefing->is_playing()) << "the opening radio line comes first";
    EXPECT_FALSE(words->enabled());
    step_frames(6 * 60);
    EXPECT_TRUE(briefing->is_playing()) << log_text();
    EXPECT_TRUE(words->enabled()) << "the words show while the briefing plays";
    EXPECT_EQ(engine.log().count(rg::LogLevel::warning), 0u) << log_text();
}

TEST_F(Airfield, RadioLinesPlayAtTheirMomentsWithTheirWordsOnTheHud) {
    // Wave 5 resumed from its checkpoint: no briefing; the hangar line as the wave is placed, the
    // swarm line once the scouts are gone and their pack is let go.
    load(5);
    ASSERT_NE(wave_in_play(), nullptr) << log_text();
    rg::AudioSource* briefing = source("HUD/Opening Radio/Briefing");
    ASSERT_NE(briefing, nullptr);
    rg::Transform* hangar = wave_in_play()->transform().find("Radio Hangar Secured");
    rg::Transform* swarm = wave_in_play()->transform().find("Swarm Radio");
    ASSERT_NE(hangar, nullptr);
    ASSERT_NE(swarm, nullptr);
    struct Line {
        rg::Transform* radio;
        const char* voice;
    };
    auto check_playing = [&](const Line& line) {
        SCOPED_TRACE(line.voice);
        rg::AudioSource* s = line.radio->game_object().get_in_children<rg::AudioSource>();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->is_playing());
        EXPECT_EQ(s->clip.asset, std::string("sounds/voice/") + line.voice);
        StoryTextController* text = line.radio->game_object().get_in_children<StoryTextController>();
        ASSERT_NE(text, nullptr);
        ASSERT_NE(text->text.get(), nullptr);
        EXPECT_TRUE(text->text->enabled());
        EXPECT_EQ(text->text->text, spoken_words(line.voice));
    };
    step_frames(30);
    check_playing({hangar, "airfield_radio_1"});
    rg::GameObject& swarming = swarm->child(0).game_object();
    EXPECT_FALSE(swarming.active_self()) << "held back while the scouts live";
    step_frames(5 * 60);
    EXPECT_FALSE(swarming.active_self());
    rg::Transform* cue = wave_in_play()->transform().find("Swarm Cue");
    ASSERT_NE(cue, nullptr);
    for (ZombieAI* scout : cue->game_object().get_all_in_children<ZombieAI>()) scout->Kill();
    for (int frame = 0; frame < 15 * 60 && !swarming.active_self(); ++frame) step_frames(1);
    ASSERT_TRUE(swarming.active_self()) << log_text();
    step_frames(2);
    check_playing({swarm, "airfield_radio_2"});
    EXPECT_FALSE(briefing->is_playing()) << "the briefing is a fresh start's";
}

TEST_F(Airfield, TheEscapeRadioPlaysAsThePresidentSetsOffWithItsWordsBesideTheIcon) {
    load(6);
    rg::AudioSource* voice = source("Escape Radio Voice");
    ASSERT_NE(voice, nullptr);
    rg::GameObject* icon = object("HUD/Escape Radio");
    ASSERT_NE(icon, nullptr);
    rg::Text* words = object("HUD/Escape Radio/Words")->get<rg::Text>();
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(words->text, spoken_words("airfield_radio_3"));
    EXPECT_FALSE(voice->is_playing());
    EXPECT_FALSE(icon->active_self());
    step_frames(4 * 60);
    EXPECT_TRUE(voice->is_playing()) << log_text();
    EXPECT_EQ(voice->clip.asset, "sounds/voice/airfield_radio_3");
    EXPECT_TRUE(icon->active_in_hierarchy()) << "the icon and its words show as the line plays";
}

}  // namespace
}  // namespace game::test
