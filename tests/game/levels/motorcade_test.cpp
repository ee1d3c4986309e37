#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/text.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/pref_keys.hpp"
#include "game/enemies/critical_object_explosion.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "game/waves/enemy_wave.hpp"
#include "game/waves/enemy_wave_manager.hpp"
#include "game/waves/president_controller.hpp"
#include "game/ui/gui_manager.hpp"
#include "game/waves/show_at_waypoint.hpp"
#include "game/waves/story.hpp"
#include "support/game_fixture.hpp"

namespace game::test {
namespace {

/// The yaw the rig takes when the mission resumes at each start wave, and so the way each
/// wave's halt must look: where that wave comes from.
constexpr float kStartWaveYaw[8] = {-57, -60, 100, -130, -100, 40, 120, -30};

/// The shipped first mission, loaded from the game's content by its name.
struct Motorcade : GameFixture {
    Motorcade() : GameFixture({.frame_seconds = 1.0 / 60.0}) {
        // A returning player: the help pages of a first start would hold the level paused.
        engine.prefs().set_int(pref_keys::ShownHelp, pref_keys::ShownHelpValue);
    }
    void load() {
        scenes().load("Motorcade");
        step_frames(2);
    }
    std::size_t count(const std::string& line) const { return engine.log().count(line); }
    EnemyWaveManager* director() {
        rg::GameObject* gm = engine.world().find_with_tag("GameManager");
        return gm ? gm->get<EnemyWaveManager>() : nullptr;
    }
    /// The wave templates in play order (inactive scene objects).
    std::vector<rg::GameObject*> waves() {
        std::vector<rg::GameObject*> out;
        if (EnemyWaveManager* d = director())
            for (auto& w : d->enmeyWave) out.push_back(w.get());
        return out;
    }
    glm::vec3 waypoint(int index) {
        rg::GameObject* route = engine.world().find("Route");
        return route->child(static_cast<std::size_t>(index)).transform().position();
    }
};

/// Degrees from +Z toward +X of the horizontal direction `d`.
float bearing(const glm::vec3& d) { return std::atan2(d.x, d.z) * 180.0f / 3.14159265f; }
float angle_between(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

TEST_F(Motorcade, LoadsCleanAsLevelOneWithEightWavesOf64Zombies) {
    load();
    ASSERT_EQ(scenes().active_name(), "Motorcade") << log_text();
    EXPECT_EQ(engine.log().count(rg::LogLevel::error), 0u) << log_text();
    EXPECT_EQ(engine.log().count(rg::LogLevel::warning), 0u) << log_text();
    EXPECT_EQ(count("Announcement: Wave 1 of 8"), 1u) << log_text();
    rg::GameObject* gm = engine.world().find_with_tag("GameManager");
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->get<GameManager>()->level, 1) << "the level keys the checkpoint and the completion record";

    const std::vector<rg::GameObject*> list = waves();
    ASSERT_EQ(list.size(), 8u);
    const std::size_t per_wave[8] = {4, 6, 7, 8, 9, 8, 10, 12};
    std::size_t total = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        ASSERT_NE(list[i], nullptr) << "wave " << i + 1;
        rg::Ref<EnemyWave> wave = list[i]->get<EnemyWave>();
        ASSERT_TRUE(wave) << "wave " << i + 1;
        EXPECT_EQ(wave->levelNumber, 1) << "wave " << i + 1;
        EXPECT_EQ(wave->waveNumber, static_cast<int>(i) + 1);
        EXPECT_EQ(wave->checkPoint, i == 2 || i == 5) << "checkpoints at waves 3 and 6, wave " << i + 1;
        if (i > 0) {
            EXPECT_EQ(wave->startWaypoint, list[i - 1]->get<EnemyWave>()->stopAtWaypoint) << "wave " << i + 1;
        }
        const std::size_t zombies = list[i]->get_all_in_children<ZombieAIv2>(true).size();
        EXPECT_EQ(zombies, per_wave[i]) << "wave " << i + 1;
        total += zombies;
    }
    // 100 a kill, 150 a headshot: the limits 7500 and 8280 ask for more than 22 and 38 headshots.
    EXPECT_EQ(total, 64u);
}

TEST_F(Motorcade, ThePresidentAndHisAideWalkWithThePlayerAndTheStreetHasItsHazards) {
    load();
    rg::GameObject* player = engine.world().find_with_tag("Player");
    ASSERT_NE(player, nullptr);
    std::vector<rg::GameObject*> people = engine.world().find_all_with_tag("VIP");
    ASSERT_EQ(people.size(), 2u);
    int presidents = 0;
    for (rg::GameObject* person : people) {
        if (person->get<PresidentController>()) ++presidents;
        bool rides_with_the_player = false;
        for (const rg::GameObject* o = person->parent(); o; o = o->parent()) rides_with_the_player |= o == player;
        EXPECT_TRUE(rides_with_the_player) << person->name();
        const glm::vec3 off = person->transform().position() - player->transform().position();
        EXPECT_LT(glm::length(off), 5.0f) << person->name();
        // Behind the walk (south), where no wave comes from: out of the line of fire.
        for (float yaw : kStartWaveYaw) EXPECT_GT(angle_between(bearing(off), yaw), 45.0f) << person->name();
    }
    EXPECT_EQ(presidents, 1);

    EXPECT_EQ(engine.world().find_all_with_tag("BreakableGlass").size(), 1u) << "one pane for the level's barriers";
    EXPECT_EQ(engine.world().find_all_with_tag("Barrier").size(), 1u);
    rg::GameObject* tanker = engine.world().find("Fuel Tanker");
    ASSERT_NE(tanker, nullptr);
    EXPECT_TRUE(tanker->get<CriticalObjectExplosion>());
    // The three drops off the overpass are in the baked mesh.
    EXPECT_TRUE(std::regex_search(log_text(), std::regex("Navigation mesh baked for scene 'Motorcade': [0-9]+ polygons, 3 links")))
        << log_text();
}

TEST_F(Motorcade, EveryWaveComesFromWhereItsHaltLooksAndGoesForItsOwnBreachPoints) {
    load();
    rg::GameObject* points = engine.world().find("#EnemyWaypoints");
    ASSERT_NE(points, nullptr);
    const std::vector<rg::GameObject*> list = waves();
    ASSERT_EQ(list.size(), 8u);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const glm::vec3 halt = waypoint(list[i]->get<EnemyWave>()->stopAtWaypoint);
        glm::vec3 toward_zombies(0.0f);
        for (ZombieAIv2* zombie : list[i]->get_all_in_children<ZombieAIv2>(true)) {
            const glm::vec3 at = zombie->transform().position();
            // The breach point it will pick: the nearest child of "#EnemyWaypoints".
            glm::vec3 best(0.0f);
            float best_distance = 1e9f;
            for (std::size_t k = 0; k < points->child_count(); ++k) {
                glm::vec3 p = points->child(k).transform().position();
                if (glm::distance(at, p) < best_distance) best_distance = glm::distance(at, p), best = p;
            }
            const glm::vec3 breach = best - halt;
            EXPECT_LT(glm::length(breach), 7.0f) << "wave " << i + 1 << ", " << zombie->game_object().name()
                                                 << " goes for another halt's breach point";
            EXPECT_LT(angle_between(bearing(breach), kStartWaveYaw[i]), 30.0f) << "wave " << i + 1;
            toward_zombies += glm::normalize(at - halt);
        }
        EXPECT_LT(angle_between(bearing(toward_zombies), kStartWaveYaw[i]), 30.0f)
            << "wave " << i + 1 << " comes from where a resumed rig looks";
    }
}

/// Degrees from +Z toward +X of the way `o` faces.
float yaw_of(const rg::GameObject& o) { return bearing(o.transform().forward()); }

TEST_F(Motorcade, TheRigFacesItsStartWaveAndTheEscortStaysBehindAtEveryYaw) {
    for (int wave = 1; wave <= 8; ++wave) {
        engine.prefs().set_int("checkpoint1", wave);
        load();
        rg::GameObject* player = engine.world().find_with_tag("Player");
        ASSERT_NE(player, nullptr);
        EXPECT_LT(angle_between(yaw_of(*player), kStartWaveYaw[wave - 1]), 0.5f) << "start wave " << wave;
        // The President stays south of the player whichever way the rig was turned.
        for (rg::GameObject* person : engine.world().find_all_with_tag("VIP")) {
            const glm::vec3 off = person->transform().position() - player->transform().position();
            EXPECT_GT(angle_between(bearing(off), 0.0f), 150.0f) << person->name() << ", start wave " << wave;
        }
    }
}

/// The words of each voice line, by asset name, from the table of content/sounds/voice/README.md
/// ("| sounds/voice/<name> | <words> |").
std::map<std::string, std::string> voice_words() {
    std::map<std::string, std::string> out;
    std::ifstream in(std::string(RG_TEST_CONTENT_DIR) + "/sounds/voice/README.md");
    const std::regex row(R"(^\|\s*(sounds/voice/\S+)\s*\|\s*(.*?)\s*\|\s*$)");
    std::smatch m;
    for (std::string line; std::getline(in, line);)
        if (std::regex_match(line, m, row)) out[m[1]] = m[2];
    return out;
}

TEST_F(Motorcade, EachVoiceLineShowsItsSpokenWordsAndTheRadioComesAtItsStoryMoments) {
    const std::map<std::string, std::string> words = voice_words();
    ASSERT_FALSE(words.empty()) << "no voice table in content/sounds/voice/README.md";
    load();
    rg::GameObject* hud = engine.world().find("HUD");
    ASSERT_NE(hud, nullptr);
    // The HUD's line for each clip: the radio lines carry their words, the briefing's are the
    // opening radio's "Briefing".
    rg::GameObject* opening = hud->find_child("Opening Radio");
    ASSERT_NE(opening, nullptr);
    rg::GameObject* briefing_text = opening->find_child("Briefing");
    ASSERT_NE(briefing_text, nullptr);
    std::map<std::string, rg::GameObject*> shown_by;
    std::map<std::string, int> cued_at;
    for (ShowAtWaypoint* cue : engine.world().find_objects_of_type<ShowAtWaypoint>(true))
        for (auto& o : cue->objects)
            if (o) cued_at[o->name()] = cue->waypointIndex;
    bool music = false, ambience = false;
    for (rg::AudioSource* source : engine.world().find_objects_of_type<rg::AudioSource>(true)) {
        const std::string& clip = source->clip.asset;
        if (clip == "sounds/music/motorcade") music = source->loop && source->play_on_awake;
        if (clip == "sounds/ambient/city_night") ambience = source->loop && source->play_on_awake;
        if (clip.rfind("sounds/voice/", 0) != 0) continue;
        const bool is_briefing = static_cast<bool>(source->game_object().get<StoryTeller>());
        shown_by[clip] = is_briefing ? briefing_text : &source->game_object();
    }
    EXPECT_TRUE(music) << "the mission's music loops from the start";
    EXPECT_TRUE(ambience) << "the city at night loops from the start";

    // The briefing and the three radio lines, each with the radio moment it belongs to.
    const struct { const char* clip; int waypoint; } lines[] = {
        {"sounds/voice/motorcade_briefing", -1},
        {"sounds/voice/motorcade_radio_1", 5},   // the pharmacy (checkpoint wave) cleared
        {"sounds/voice/motorcade_radio_2", 8},   // the halt under the overpass
        {"sounds/voice/motorcade_radio_3", 11},  // the last push to the garage
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.clip);
        ASSERT_TRUE(words.count(line.clip)) << "not in the voice table";
        ASSERT_TRUE(shown_by.count(line.clip)) << "no source plays it";
        rg::GameObject* shown = shown_by[line.clip];
        auto text = shown->get<rg::Text>();
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text, words.at(line.clip));
        if (line.waypoint >= 0) {
            EXPECT_EQ(shown->parent(), hud) << "radio lines are drawn on the HUD";
            ASSERT_TRUE(cued_at.count(shown->name())) << shown->name() << " is never shown";
            EXPECT_EQ(cued_at[shown->name()], line.waypoint) << shown->name();
            EXPECT_FALSE(shown->active_self()) << "hidden until its waypoint";
        }
    }
}

TEST_F(Motorcade, ACheckpointResumesTheWalkAtItsWave) {
    for (int wave : {3, 6}) {
        engine.prefs().set_int("checkpoint1", wave);
        load();
        rg::GameObject* player = engine.world().find_with_tag("Player");
        ASSERT_NE(player, nullptr);
        const int start = waves()[static_cast<std::size_t>(wave - 1)]->get<EnemyWave>()->startWaypoint;
        EXPECT_LT(glm::distance(player->transform().position(), waypoint(start)), 0.5f) << "wave " << wave;
        step_frames(4 * 60);  // a later wave is announced 2 s after it is placed
        EXPECT_EQ(count("Announcement: Wave 1 of 8"), 0u);
        EXPECT_EQ(count("Announcement: Wave " + std::to_string(wave) + " of 8"), 1u) << log_text();
    }
}

// Leaving for the menu from the pause menu in the middle of a checkpoint wave stores what the
// level had stored, and nothing of the unfinished wave: the checkpoint stays, no completion
// record, and the score is not kept as one.
TEST_F(Motorcade, LeavingMidWaveFromThePauseMenuStoresNothingOfTheUnfinishedWave) {
    engine.prefs().set_int("checkpoint1", 3);
    load();
    step_frames(6 * 60);  // the wave is placed and its zombies are on their way
    GUIManager* hud = nullptr;
    if (rg::GameObject* gui = engine.world().find("#GUI")) hud = gui->get_in_children<GUIManager>(true);
    ASSERT_NE(hud, nullptr);
    hud->RootMenuButtonClick();  // the pause menu opens
    hud->MenuMenunClick();       // and its Menu button leaves the level
    for (int frame = 0; frame < 10 * 60 && scenes().active_index() != 0; ++frame) step_frames(1);
    ASSERT_EQ(scenes().active_index(), 0) << log_text();
    engine.prefs().flush();
    EXPECT_EQ(engine.prefs().get_int("checkpoint1"), 3);
    EXPECT_FALSE(engine.prefs().has_key(pref_keys::CompletedLevel(1)));
    EXPECT_EQ(count("Mission complete: CompletedLevel_1"), 0u);
}

}  // namespace
}  // namespace game::test
