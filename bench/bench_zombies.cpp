// The per-frame cost of walking zombies, against navigation agents alone in the same run:
//   BM_ZombieFrame/N   fresh crowds of N zombies (copies of Enemies/Zombie with the
//                      anim/zombie/Zombie controller: ZombieAIv2, NavMeshAgent, Animator with
//                      root motion, kinematic body with its bone colliders, groan source),
//                      each walking straight ahead to its own attack point on a flat yard
//                      100 m wide, against a second engine of N bare NavMeshAgents walking the
//                      same starts to the same points. The attack points stand at least 60 m
//                      ahead of every start, so all of them walk the whole time measured.
//   BM_ZombiePileUp/N  the same N zombies sent to attack points packed 0.9 m apart (just
//                      over an agent's width, so their bodies overlap), walking there and
//                      standing, for 90 s of game time, against bare agents sent to the same
//                      points.
// Both engines run with the standard services, headless, at 1/60 s, and their frames are
// timed one by one in turns (a zombie frame, then an agent frame), so a burst of load from
// elsewhere hits both alike. Each benchmark iteration is one such pair; Time is the zombie
// frame's.
//
// BM_ZombieFrame counters, over frames_timed pairs from the first frame after the crowds are
// made: the zombie tick's p50_ms and p99_ms, the agents' agent_p50_ms and agent_p99_ms,
// ratio_vs_agents (p50 over p50) and ratio_p99; per zombie (from the p50s) us_per_zombie,
// agent_us_per_zombie and extra_us_per_zombie (what the behaviour, the animator, the body and
// the sound add); attacking_at_end (0: everyone was still walking).
// BM_ZombiePileUp counters, for the 5 s of game time ending at T = 10, 30, 60 and 90 s: the
// zombie tick's p50 (ms_at_Ts) and p99 (p99_ms_at_Ts), the ratio of p50s to the agents'
// (ratio_at_Ts), the zombies that stand attacking (attacking_at_Ts); growth and growth_p99 =
// the 90 s figure over the 10 s one.
//
// The yard's crowd holds up to 2,048 agents, set as a scene does, through its "navigation"
// settings (the default 1,024 would leave half of 2,000 zombies standing).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/content_library.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/setup/engine_services.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "game/register_game_types.hpp"

#include "bench/bench_timing.hpp"

namespace {

using namespace rg_bench;
constexpr double frame_seconds = 1.0 / 60.0;
constexpr float spacing = 2.0f;
constexpr float yard_half_width = 50.0f;
constexpr float yard_south = -50.0f;
/// The attack points' line: the far edge of the old 100 x 100 m yard, or further for crowds
/// whose front rows start within walk_ahead of it.
constexpr float goal_z_least = 48.0f;
constexpr float walk_ahead = 60.0f;
constexpr float pile_spacing = 0.9f;
constexpr float pile_z = -14.0f;
/// 10 s of game time: at 1.2 m/s the front row covers 12 m of its 60.
constexpr int frames_timed = 600;
/// The yard's "settings": {"navigation": ...} as a scene file would carry them.
constexpr const char* yard_navigation = R"({"max_agents": 2048})";

/// The repository's content folder.
std::filesystem::path content_root() { return RG_BENCH_CONTENT_DIR; }

int columns_for(int count) {
    int columns = 1;
    while (columns * columns < count) ++columns;
    return columns;
}

/// Starts in a square grid from the yard's south edge, everyone facing +Z (north).
std::vector<glm::vec3> starts(int count) {
    std::vector<glm::vec3> out;
    const int columns = columns_for(count);
    const float x0 = -0.5f * spacing * static_cast<float>(columns - 1);
    for (int i = 0; i < count; ++i)
        out.push_back({x0 + spacing * static_cast<float>(i % columns), 0.0f,
                       yard_south + 2.0f + spacing * static_cast<float>(i / columns)});
    return out;
}

float goal_z(int count) {
    const int rows = (count + columns_for(count) - 1) / columns_for(count);
    return std::max(goal_z_least, yard_south + 2.0f + spacing * static_cast<float>(rows - 1) + walk_ahead);
}

/// Walking: straight ahead to the goal line. Piling up: each start's grid place shrunk to
/// `pile_spacing`, so the crowd converges without crossing and stands packed.
std::vector<glm::vec3> goals(int count, bool pile) {
    std::vector<glm::vec3> out = starts(count);
    for (glm::vec3& at : out)
        at = pile ? glm::vec3{at.x * pile_spacing / spacing, 0.0f,
                              pile_z + (at.z - yard_south - 2.0f) * pile_spacing / spacing}
                  : glm::vec3{at.x, 0.0f, goal_z(count)};
    return out;
}

/// An engine with the standard services and the game's types on a flat yard reaching 2 m
/// past the goal line, its crowd sized by the yard's navigation settings.
class Yard {
public:
    explicit Yard(int count) {
        rg::install_engine_services(engine, {.content_root = content_root()});
        game::install_game(engine);
        engine.log().set_sink([](const rg::LogLine&) {});
        rg::NavigationWorld& nav = *engine.system<rg::NavigationWorld>();
        const rg::NavSceneSettingsRead settings =
            rg::read_nav_scene_settings(nlohmann::json::parse(yard_navigation), "bench_zombies yard");
        nav.set_crowd(settings.settings.crowd);
        const float north = goal_z(count) + 2.0f;
        rg::NavBuildInput ground;
        ground.add_box({0, -0.5f, 0.5f * (yard_south + north)}, {yard_half_width, 0.5f, 0.5f * (north - yard_south)},
                       glm::quat(1, 0, 0, 0));
        ok = nav.bake(ground).ok;
    }
    void frame() { engine.run_frame(frame_seconds); }
    rg::Engine engine;
    bool ok = false;
};

class Zombies : public Yard {
public:
    explicit Zombies(int count, bool pile = false) : Yard(count) {
        auto& content = engine.system<rg::SceneManager>()->content();
        auto variant = content.load_template_text(
            R"({"template": "BenchZombie", "root": {"template": "Enemies/Zombie",
                "components": [{"type": "Animator", "controller": "anim/zombie/Zombie"}]}})",
            "bench_zombie.json");
        if (!variant.ok()) {
            error = variant.error;
            return;
        }
        prototype_ = std::move(variant.root);
        const std::vector<glm::vec3> from = starts(count), ends = goals(count, pile);
        for (std::size_t i = 0; i < ends.size(); ++i) {
            rg::GameObject& goal = engine.world().create("Attack point");
            goal.transform().set_position(ends[i]);
            rg::GameObject& zombie = rg::instantiate(*prototype_, from[i], glm::quat(1, 0, 0, 0));
            if (auto* ai = zombie.get<game::ZombieAIv2>()) {
                ai->attackWaypoint = game::ZombieAIv2::enumAttackWaypoints::custom;
                ai->customWaypoint = &goal.transform();
                ais.push_back(ai);
                ++made;
            }
        }
        frame();
    }
    int attacking() const {
        return static_cast<int>(std::count_if(ais.begin(), ais.end(), [](const auto* ai) { return ai->attacking; }));
    }
    /// Why the benchmark cannot run, or "" if it can.
    std::string problem(int count) const {
        if (!ok) return "the yard's navigation mesh did not bake";
        if (!error.empty()) return error;
        if (made != count) return "the zombie template has no ZombieAIv2";
        if (engine.system<rg::NavigationWorld>()->crowd_agent_count() != count) return "not every zombie has a place in the crowd";
        return "";
    }
    std::string error;
    int made = 0;
    std::vector<game::ZombieAIv2*> ais;

private:
    std::unique_ptr<rg::GameObject> prototype_;
};

class Agents : public Yard {
public:
    explicit Agents(int count, bool pile = false) : Yard(count) {
        const std::vector<glm::vec3> from = starts(count), ends = goals(count, pile);
        for (std::size_t i = 0; i < from.size(); ++i) {
            rg::GameObject& o = engine.world().create("Zombie");
            o.transform().set_position(from[i]);
            auto& agent = o.add<rg::NavMeshAgent>();
            agent.speed = 1.2f;
            agent.radius = 0.4f;
            agent.height = 3.7f;
            agent.set_destination(ends[i]);
        }
        frame();
    }
};

/// Milliseconds of each frame, the zombies' and the agents', timed one by one in turns.
struct FrameTimes {
    std::vector<double> zombie_ms, agent_ms;
    /// Times one zombie frame and one agent frame; returns the zombie frame's seconds.
    double pair(Zombies& zombies, Agents& agents) {
        auto zombie_frame = [&] { zombies.frame(); };
        auto agent_frame = [&] { agents.frame(); };
        const double z = nanoseconds_for(zombie_frame, 1);
        const double a = nanoseconds_for(agent_frame, 1);
        zombie_ms.push_back(z / 1e6);
        agent_ms.push_back(a / 1e6);
        return z / 1e9;
    }
};

void BM_ZombieFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Zombies zombies(count);
    if (const std::string why = zombies.problem(count); !why.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    Agents agents(count);
    if (!agents.ok || agents.engine.system<rg::NavigationWorld>()->crowd_agent_count() != count) {
        state.SkipWithError("not every bare agent has a place in the crowd");
        return;
    }
    FrameTimes times;
    for (auto _ : state) state.SetIterationTime(times.pair(zombies, agents));
    const double p50 = median(times.zombie_ms), agent_p50 = median(times.agent_ms);
    const double p99 = percentile(times.zombie_ms, 0.99), agent_p99 = percentile(times.agent_ms, 0.99);
    state.counters["p50_ms"] = p50;
    state.counters["p99_ms"] = p99;
    state.counters["agent_p50_ms"] = agent_p50;
    state.counters["agent_p99_ms"] = agent_p99;
    state.counters["ratio_vs_agents"] = p50 / agent_p50;
    state.counters["ratio_p99"] = p99 / agent_p99;
    state.counters["us_per_zombie"] = p50 * 1000.0 / count;
    state.counters["agent_us_per_zombie"] = agent_p50 * 1000.0 / count;
    state.counters["extra_us_per_zombie"] = (p50 - agent_p50) * 1000.0 / count;
    state.counters["attacking_at_end"] = zombies.attacking();
}

BENCHMARK(BM_ZombieFrame)
    ->Arg(150)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(frames_timed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ZombiePileUp(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    constexpr int per_second = 60;
    constexpr int window_seconds = 5;
    constexpr int seconds[] = {10, 30, 60, 90};
    for (auto _ : state) {
        Zombies zombies(count, true);
        if (const std::string why = zombies.problem(count); !why.empty()) {
            state.SkipWithError(why.c_str());
            return;
        }
        Agents agents(count, true);
        double zombie_seconds = 0.0;
        int second = 0;
        for (int s : seconds) {
            FrameTimes window;
            for (; second < s; ++second) {
                // Only the last window_seconds before the mark are kept.
                if (second == s - window_seconds) window = FrameTimes{};
                for (int f = 0; f < per_second; ++f) zombie_seconds += window.pair(zombies, agents);
            }
            const std::string at = std::to_string(s) + "s";
            state.counters["ms_at_" + at] = median(window.zombie_ms);
            state.counters["p99_ms_at_" + at] = percentile(window.zombie_ms, 0.99);
            state.counters["ratio_at_" + at] = median(window.zombie_ms) / median(window.agent_ms);
            state.counters["attacking_at_" + at] = zombies.attacking();
        }
        state.counters["growth"] = state.counters["ms_at_90s"] / state.counters["ms_at_10s"];
        state.counters["growth_p99"] = state.counters["p99_ms_at_90s"] / state.counters["p99_ms_at_10s"];
        state.SetIterationTime(zombie_seconds);
    }
}

BENCHMARK(BM_ZombiePileUp)->Arg(150)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
