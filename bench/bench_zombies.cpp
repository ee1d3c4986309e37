// The per-frame cost of walking zombies, against navigation agents alone in the same run:
//   BM_ZombieFrame/N   one engine frame of N zombies (copies of Enemies/Zombie with the
//                      anim/zombie/Zombie controller: ZombieAIv2, NavMeshAgent, Animator with
//                      root motion, kinematic body with its bone colliders, groan source),
//                      each walking straight ahead to its own attack point on a flat
//                      100 x 100 m yard, against a second engine of N bare NavMeshAgents
//                      walking the same starts to the same points.
//   BM_ZombiePileUp/N  the same N zombies sent to attack points packed 0.9 m apart (just
//                      over an agent's width, so their bodies overlap), walking there and
//                      standing, for 90 s of game time, frame by frame in turns with bare
//                      agents sent to the same points.
// Counters: us_per_zombie, agent_us_per_zombie (the baseline), extra_us_per_zombie (what the
// behaviour, the animator, the body and the sound add) and ratio_vs_agents. Both frames run
// with the engine's standard services, headless, at 1/60 s. Medians of batches run in turns.
// The pile-up reports, for the second of game time ending at T = 10, 30, 60 and 90 s, the
// median zombie frame (ms_at_Ts), its ratio to the agents' (ratio_at_Ts), the zombies that
// stand attacking (attacking_at_Ts), and growth = ms_at_90s / ms_at_10s.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/content/content_library.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_services.hpp"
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
constexpr float yard_half = 50.0f;
constexpr float goal_z = 48.0f;
constexpr float pile_spacing = 0.9f;
constexpr float pile_z = -14.0f;

/// The repository's content folder, found from this file's place (bench/ beside content/).
std::filesystem::path content_root() { return std::filesystem::path(__FILE__).parent_path().parent_path() / "content"; }

/// Starts in a square grid behind the yard's south half, everyone facing +Z (north).
std::vector<glm::vec3> starts(int count) {
    std::vector<glm::vec3> out;
    int columns = 1;
    while (columns * columns < count) ++columns;
    const float x0 = -0.5f * spacing * static_cast<float>(columns - 1);
    for (int i = 0; i < count; ++i)
        out.push_back({x0 + spacing * static_cast<float>(i % columns), 0.0f,
                       -yard_half + 2.0f + spacing * static_cast<float>(i / columns)});
    return out;
}

/// Walking: straight ahead to the yard's north edge. Piling up: each start's grid place
/// shrunk to `pile_spacing`, so the crowd converges without crossing and stands packed.
std::vector<glm::vec3> goals(int count, bool pile) {
    std::vector<glm::vec3> out = starts(count);
    for (glm::vec3& at : out)
        at = pile ? glm::vec3{at.x * pile_spacing / spacing, 0.0f,
                              pile_z + (at.z + yard_half - 2.0f) * pile_spacing / spacing}
                  : glm::vec3{at.x, 0.0f, goal_z};
    return out;
}

/// An engine with the standard services and the game's types on a flat yard.
class Yard {
public:
    Yard() {
        rg::install_engine_services(engine, {.content_root = content_root()});
        game::register_game_types(engine.types());
        engine.log().set_sink([](const rg::LogLine&) {});
        rg::NavBuildInput ground;
        ground.add_box({0, -0.5f, 0}, {yard_half, 0.5f, yard_half}, glm::quat(1, 0, 0, 0));
        engine.system<rg::NavigationWorld>()->bake(ground);
    }
    void frame() { engine.run_frame(frame_seconds); }
    rg::Engine engine;
};

class Zombies : public Yard {
public:
    explicit Zombies(int count, bool pile = false) {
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
        const std::vector<glm::vec3> ends = goals(count, pile);
        for (std::size_t i = 0; i < ends.size(); ++i) {
            rg::GameObject& goal = engine.world().create("Attack point");
            goal.transform().set_position(ends[i]);
            rg::GameObject& zombie = rg::instantiate(*prototype_, starts(count)[i], glm::quat(1, 0, 0, 0));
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
    std::string error;
    int made = 0;
    std::vector<game::ZombieAIv2*> ais;

private:
    std::unique_ptr<rg::GameObject> prototype_;
};

class Agents : public Yard {
public:
    explicit Agents(int count, bool pile = false) {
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

void BM_ZombieFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Zombies zombies(count);
    if (!zombies.error.empty() || zombies.made != count) {
        state.SkipWithError(zombies.error.empty() ? "the zombie template has no ZombieAIv2" : zombies.error.c_str());
        return;
    }
    Agents agents(count);
    auto zombie_frame = [&] { zombies.frame(); };
    auto agent_frame = [&] { agents.frame(); };
    for (auto _ : state) zombie_frame();
    const auto ns = median_frame_ns_in_turns(std::max<std::int64_t>(state.iterations(), 150), zombie_frame, agent_frame);
    state.counters["us_per_zombie"] = ns[0] / 1000.0 / count;
    state.counters["agent_us_per_zombie"] = ns[1] / 1000.0 / count;
    state.counters["extra_us_per_zombie"] = (ns[0] - ns[1]) / 1000.0 / count;
    state.counters["ratio_vs_agents"] = ns[0] / ns[1];
}

BENCHMARK(BM_ZombieFrame)->Arg(150)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ZombiePileUp(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    constexpr int per_second = 60;
    constexpr int seconds[] = {10, 30, 60, 90};
    for (auto _ : state) {
        Zombies zombies(count, true);
        if (!zombies.error.empty() || zombies.made != count) {
            state.SkipWithError(zombies.error.empty() ? "the zombie template has no ZombieAIv2" : zombies.error.c_str());
            return;
        }
        Agents agents(count, true);
        auto zombie_frame = [&] { zombies.frame(); };
        auto agent_frame = [&] { agents.frame(); };
        std::vector<double> zombie_ns, agent_ns;
        int second = 0;
        for (int s : seconds) {
            for (; second < s; ++second) {
                zombie_ns.clear();
                agent_ns.clear();
                for (int f = 0; f < per_second; ++f) {
                    zombie_ns.push_back(nanoseconds_for(zombie_frame, 1));
                    agent_ns.push_back(nanoseconds_for(agent_frame, 1));
                }
            }
            const double z = median(zombie_ns), a = median(agent_ns);
            const std::string at = std::to_string(s) + "s";
            state.counters["ms_at_" + at] = z / 1e6;
            state.counters["ratio_at_" + at] = z / a;
            state.counters["attacking_at_" + at] = zombies.attacking();
        }
        state.counters["growth"] = state.counters["ms_at_90s"] / state.counters["ms_at_10s"];
    }
}

BENCHMARK(BM_ZombiePileUp)->Arg(150)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
