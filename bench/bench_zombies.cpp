// The per-frame cost of walking zombies, against navigation agents alone in the same run:
//   BM_ZombieFrame/N   one engine frame of N zombies (copies of Enemies/Zombie with the
//                      anim/zombie/Zombie controller: ZombieAIv2, NavMeshAgent, Animator with
//                      root motion, kinematic body with its bone colliders, groan source),
//                      each walking straight ahead to its own attack point on a flat
//                      100 x 100 m yard, against a second engine of N bare NavMeshAgents
//                      walking the same starts to the same points.
// Counters: us_per_zombie, agent_us_per_zombie (the baseline), extra_us_per_zombie (what the
// behaviour, the animator, the body and the sound add) and ratio_vs_agents. Both frames run
// with the engine's standard services, headless, at 1/60 s. Medians of batches run in turns.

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
    explicit Zombies(int count) {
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
        for (const glm::vec3& at : starts(count)) {
            rg::GameObject& goal = engine.world().create("Attack point");
            goal.transform().set_position({at.x, 0.0f, goal_z});
            rg::GameObject& zombie = rg::instantiate(*prototype_, at, glm::quat(1, 0, 0, 0));
            if (auto* ai = zombie.get<game::ZombieAIv2>()) {
                ai->attackWaypoint = game::ZombieAIv2::enumAttackWaypoints::custom;
                ai->customWaypoint = &goal.transform();
                ++made;
            }
        }
        frame();
    }
    std::string error;
    int made = 0;

private:
    std::unique_ptr<rg::GameObject> prototype_;
};

class Agents : public Yard {
public:
    explicit Agents(int count) {
        for (const glm::vec3& at : starts(count)) {
            rg::GameObject& o = engine.world().create("Zombie");
            o.transform().set_position(at);
            auto& agent = o.add<rg::NavMeshAgent>();
            agent.speed = 1.2f;
            agent.radius = 0.4f;
            agent.height = 3.7f;
            agent.set_destination({at.x, 0.0f, goal_z});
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

}  // namespace
