// Cost of gathering one frame's draw list (no GL) from a scene of many objects of which few
// are drawn: 300 MeshRenderers in 30 ten-part zombies, one sun, and the rest of the objects
// plain ones carrying one behaviour each (a scene's logic and props).
//
// The renderer's DrawListGatherer follows the world through component sets, so a gather walks
// the 300 renderers and the sun, whatever else the world holds.
//
// Counters:
//   us_per_gather    median microseconds of one gather
//   ratio_vs_small   that time / the same gather in a scene of 1,000 objects with the same 300
//                    renderers, measured in the same run: 1 when the cost follows what is
//                    drawn, not the size of the scene
//   ratio_vs_steady  (GatherAfterToggle) a gather in a frame where one renderer was switched
//                    off or on, which re-sorts the renderer set into hierarchy order, / a
//                    gather with nothing changed, in the same scene and run
// The argument is the number of objects in the scene.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render_data/effects.hpp"

#include "bench/bench_timing.hpp"

namespace {

using namespace rg;
using namespace rg_bench;

constexpr int zombie_count = 30;
constexpr int parts_per_zombie = 10;
constexpr int props_per_group = 10;

/// A behaviour that draws nothing, standing for the logic and props of a scene.
class Prop : public Behaviour {};

/// An engine whose world holds `objects` objects, 300 of them with a MeshRenderer.
struct GatherScene {
    Engine engine;
    std::unique_ptr<DrawListGatherer> gatherer;
    DrawList list;
    MeshRenderer* toggled = nullptr;
    ViewInfo view{glm::vec3(0.0f, 2.0f, -10.0f), glm::mat4(1.0f), 1.0f};

    explicit GatherScene(int objects) {
        World& world = engine.world();
        GameObject& sun = world.create("Sun");
        Light& light = sun.add<Light>();
        light.type = LightType::directional;
        int made = 1;
        for (int z = 0; z < zombie_count; ++z) {
            GameObject& root = world.create("Zombie");
            root.transform().set_position({static_cast<float>(z % 6), 0.0f, static_cast<float>(z / 6)});
            ++made;
            for (int p = 0; p < parts_per_zombie; ++p) {
                GameObject& part = world.create("Part", &root);
                part.transform().set_local_position({0.0f, 0.2f * static_cast<float>(p), 0.0f});
                MeshRenderer& r = part.add<MeshRenderer>();
                r.mesh = p % 3 == 0 ? PrimitiveMesh::sphere : PrimitiveMesh::box;
                toggled = &r;
                ++made;
            }
        }
        while (made < objects) {
            GameObject& group = world.create("Props");
            group.add<Prop>();
            ++made;
            for (int i = 0; i < props_per_group - 1 && made < objects; ++i, ++made) world.create("Prop", &group).add<Prop>();
        }
        gatherer = std::make_unique<DrawListGatherer>(engine);
    }

    void gather() {
        gatherer->gather(view, list);
        benchmark::DoNotOptimize(list.opaque.data());
    }
    /// A frame where one renderer (the last zombie's last part) went off or came back.
    void toggle_and_gather() {
        toggled->set_enabled(!toggled->enabled());
        gather();
    }
};

void GatherDrawList(benchmark::State& state) {
    GatherScene scene(static_cast<int>(state.range(0)));
    GatherScene small(1000);
    for (int i = 0; i < 5; ++i) {
        scene.gather();
        small.gather();
    }
    for (auto _ : state) scene.gather();

    auto big = [&] { scene.gather(); };
    auto base = [&] { small.gather(); };
    auto [big_ns, small_ns] = median_frame_ns_in_turns(std::max<std::int64_t>(200, state.iterations()), big, base);
    state.counters["us_per_gather"] = big_ns / 1e3;
    state.counters["ratio_vs_small"] = big_ns / small_ns;
}

void GatherAfterToggle(benchmark::State& state) {
    GatherScene scene(static_cast<int>(state.range(0)));
    GatherScene steady(static_cast<int>(state.range(0)));
    for (int i = 0; i < 5; ++i) {
        scene.toggle_and_gather();
        steady.gather();
    }
    for (auto _ : state) scene.toggle_and_gather();

    auto toggled = [&] { scene.toggle_and_gather(); };
    auto unchanged = [&] { steady.gather(); };
    auto [toggled_ns, steady_ns] = median_frame_ns_in_turns(std::max<std::int64_t>(200, state.iterations()), toggled, unchanged);
    state.counters["us_per_gather"] = toggled_ns / 1e3;
    state.counters["ratio_vs_steady"] = toggled_ns / steady_ns;
}

BENCHMARK(GatherDrawList)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(GatherAfterToggle)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
