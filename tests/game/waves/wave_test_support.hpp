#pragma once
// A mission played frame by frame on the game harness: a scratch copy of the game's content
// with a build list of its own (0 menu, 1 the scene under test, 2 a next scene), frames of one
// fixed step (1/50 s), and helpers to read the announcement, kill the zombies and step game
// time. Look-ups see active objects only.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/text.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "support/game_fixture.hpp"

namespace game::test {

using json = nlohmann::json;

inline constexpr double kFrame = 0.02;

/// An idle zombie: it has no navigation mesh to walk on, so it waits to be killed.
inline json zombie(const std::string& name = "Zombie", glm::vec3 at = {0, 0, 0}) {
    return {{"name", name},
            {"tag", "Enemy"},
            {"position", {at.x, at.y, at.z}},
            {"components", json::array({{{"type", "NavMeshAgent"}}, {{"type", "ZombieAIv2"}}})}};
}

struct WavePlan {
    int zombies = 2;
    bool checkPoint = false;
    int startWaypoint = 0;
    int stopAtWaypoint = 1;
    json extra_children = json::array();
};

struct MissionPlan {
    std::vector<WavePlan> waves = std::vector<WavePlan>(7);
    int level = 1;
    float levelWaveDelay = 0.0f;
    bool firstWaveAppearInstantly = false;
    bool survival = false;
    int spawn_points = 4;
    int civilians = 0;
    json extra_objects = json::array();
    json director_overrides = json::object();
};

/// The mission scene: the player's rig on a route of 8 waypoints, the HUD pieces the director
/// talks to, the wave templates, and "#GameManager" last (its creation looks the others up).
inline std::string mission_scene(const MissionPlan& plan) {
    json objects = json::array();
    json waypoints = json::array();
    for (int i = 0; i < 8; ++i) waypoints.push_back({{"name", "WP" + std::to_string(i)}, {"position", {0, 0, 4 * i}}});
    objects.push_back({{"name", "Route"}, {"children", waypoints}});
    objects.push_back({{"name", "Player"},
                       {"tag", "Player"},
                       {"components", json::array({{{"type", "PathFollower"}, {"route", {{"object", "Route"}}}, {"speed", 8}}})},
                       {"children", json::array({{{"name", "Main Camera"},
                                                   {"tag", "MainCamera"},
                                                   {"components", json::array({{{"type", "Camera"}}})}}})}});
    objects.push_back({{"name", "#EnemyWaypoints"}, {"children", json::array({{{"name", "Door"}, {"position", {0, 0, 60}}}})}});
    // Survival has no "ActiveWave": kills then reach the director.
    if (!plan.survival) objects.push_back({{"name", "ActiveWave"}, {"tag", "ActiveWave"}});
    objects.push_back({{"name", "WaveText"},
                       {"children", json::array({{{"name", "Label"}, {"components", json::array({{{"type", "Text"}}})}}})}});
    objects.push_back({{"name", "StoryText"}, {"active", false}, {"children", json::array({{{"name", "Radio"}, {"active", false}}})}});
    objects.push_back({{"name", "Fire-Button"}, {"components", json::array({{{"type", "TouchButton"}}})}});
    objects.push_back({{"name", "NextWeapon"},
                       {"children", json::array({{{"name", "Bar"}, {"components", json::array({{{"type", "Slider"}}})}}})}});
    objects.push_back({{"name", "CheckpointNotice"}, {"active", false}});
    json spawn_points = json::array();
    json points = json::array();
    for (int i = 0; i < plan.spawn_points; ++i) {
        points.push_back({{"name", "SP" + std::to_string(i)}, {"position", {10 * i, 0, 30}}});
        spawn_points.push_back({{"object", "#SpawnPoints/SP" + std::to_string(i)}});
    }
    objects.push_back({{"name", "#SpawnPoints"}, {"children", points}});
    for (int i = 0; i < plan.civilians; ++i)
        objects.push_back({{"name", "Civilian" + std::to_string(i)}, {"tag", "VIP"}, {"position", {-5 - i, 0, 0}}});

    json wave_refs = json::array();
    for (std::size_t w = 0; w < plan.waves.size(); ++w) {
        const WavePlan& wave = plan.waves[w];
        json children = json::array();
        for (int z = 0; z < wave.zombies; ++z) children.push_back(zombie("Zombie" + std::to_string(z)));
        for (const json& extra : wave.extra_children) children.push_back(extra);
        const std::string name = "Wave" + std::to_string(w + 1);
        objects.push_back({{"name", name},
                           {"active", false},
                           {"components", json::array({{{"type", "EnemyWave"},
                                                        {"stopAtWaypoint", wave.stopAtWaypoint},
                                                        {"startWaypoint", wave.startWaypoint},
                                                        {"levelNumber", plan.level},
                                                        {"waveNumber", static_cast<int>(w) + 1},
                                                        {"checkPoint", wave.checkPoint}}})},
                           {"children", children}});
        wave_refs.push_back({{"object", name}});
    }
    for (const json& extra : plan.extra_objects) objects.push_back(extra);

    json director = {{"type", "EnemyWaveManager"},
                     {"enmeyWave", wave_refs},
                     {"levelWaveDelay", plan.levelWaveDelay},
                     {"firstWaveAppearInstantly", plan.firstWaveAppearInstantly},
                     {"waveTextObj", {{"object", "WaveText"}}},
                     {"nextWeapon", {{"object", "NextWeapon"}}},
                     {"nextWeaponSlider", {{"object", "NextWeapon/Bar"}}},
                     {"storyText", {{"object", "StoryText"}}},
                     {"wps", {{"object", "Player"}}},
                     {"SurvivalSpawnPoints", spawn_points}};
    if (!plan.survival) director["activeWave"] = {{"object", "ActiveWave"}};
    if (plan.survival) director["enemyPrefabs"] = json::array({{{"template", "Enemies/TestZombie"}}});
    director.update(plan.director_overrides);
    objects.push_back({{"name", "#GameManager"},
                       {"tag", "GameManager"},
                       {"components", json::array({{{"type", "GameManager"},
                                                    {"level", plan.level},
                                                    {"GameMode", plan.survival ? "survival" : "story"},
                                                    {"checkpointGO", {{"object", "CheckpointNotice"}}},
                                                    {"sm", {{"object", "Player"}}}},
                                                   director})}});
    return json{{"scene", "Under Test"}, {"objects", objects}}.dump(1);
}

/// The game harness with the mission scene of `plan` at build index 1; start() loads it.
class Mission : public GameHarness {
public:
    explicit Mission(const MissionPlan& plan = {})
        : GameHarness({.frame_seconds = kFrame,
                       .content = ContentSource::scratch,
                       .build_list = {"scenes/menu", "scenes/under_test", "scenes/next"}}) {
        write_content("scenes/next.json", R"({"scene": "Next", "objects": [{"name": "NextMarker"}]})");
        write_content("scenes/under_test.json", mission_scene(plan));
        write_content("Enemies/TestZombie.json", json{{"template", "TestZombie"}, {"root", zombie("TestZombie")}}.dump());
    }
    /// Stores prefs first, if a test wants them, then call start(): loads the scene under
    /// test and runs its first frame.
    void start() {
        load_scene(1);
        EXPECT_EQ(scenes().active_index(), 1) << "the scene under test was refused:\n" << log_text();
    }

    /// Steps until `done` holds (checked after each frame); false if `limit` seconds pass first.
    template <class Pred>
    bool run_until(Pred done, double limit = 30.0) {
        const double end = now() + limit;
        while (now() < end) {
            frame();
            if (done()) return true;
        }
        return false;
    }

    /// The announcement as the player sees it: "" while it is hidden.
    std::string announcement() const {
        rg::GameObject* text = world().find("WaveText");
        if (!text || !text->active_in_hierarchy()) return "";
        auto* label = text->get_in_children<rg::Text>();
        return label ? label->text : "";
    }

    std::vector<ZombieAIv2*> living_zombies() const {
        std::vector<ZombieAIv2*> out;
        for (rg::GameObject* enemy : world().find_all_with_tag("Enemy"))
            if (auto* ai = enemy->get<ZombieAIv2>(); ai && ai->alive) out.push_back(ai);
        return out;
    }
    int kill_all() {
        auto zombies = living_zombies();
        for (ZombieAIv2* ai : zombies) ai->Kill();
        return static_cast<int>(zombies.size());
    }

    struct Shown {
        double time;
        std::string text;
    };
    /// Every announcement text the player saw, with the game time it appeared.
    std::vector<Shown> shown;
    std::vector<std::string> texts_shown() const {
        std::vector<std::string> out;
        for (const auto& s : shown) out.push_back(s.text);
        return out;
    }
    double time_shown(const std::string& text) const {
        for (const auto& s : shown)
            if (s.text == text) return s.time;
        return -1.0;
    }

protected:
    void after_frame() override { note_text(); }

private:
    void note_text() {
        std::string text = announcement();
        if (text != last_text_) {
            if (!text.empty()) shown.push_back({now(), text});
            last_text_ = text;
        }
    }
    std::string last_text_;
};

}  // namespace game::test
