// Frame cost of the scene renderer on the software rasteriser (Mesa llvmpipe) at 1280x720,
// for crowds of zombie-like composed objects (ten MeshRenderers each, sharing primitive
// meshes), against an empty frame (sky and the final copy only) measured in the same run.
//
// Counters (see README.md for how the same-run ratios are taken):
//   ms_per_frame     median frame time: engine frame, drawing, and a 1-pixel read-back that
//                    waits for the GPU to finish
//   ratio_vs_empty   frame time / empty frame time
//   cpu_ms_per_frame, cpu_ratio_vs_empty
//                    the same from the CPU time of the whole process (the rasteriser's
//                    threads included), summed over the frames of each side: on a busy
//                    machine it moves far less than the wall clock
//   draw_calls       draw calls of the scene and its shadow pass: flat however many zombies
//   triangles        triangles drawn (scene and shadows)
// The argument is the zombie count; RenderCrowdLowQuality repeats the counts on the "Low"
// quality level (no shadow pass, render scale 0.7) to show what the levels change;
// RenderTemplateCrowd builds its zombies from the template's parts (eleven, five of them
// capsules) instead. Needs a GL context: with no display it uses SDL's
// off-screen driver (SDL_VIDEODRIVER=offscreen is set when no driver is chosen).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <span>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/setup/engine_services.hpp"
#include "engine/object/world.hpp"
#include "engine/render/render.hpp"
#include "engine/render_data/effects.hpp"
#include "engine/log/log.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/quality.hpp"
#include "engine/view/screen.hpp"

#include "bench/bench_timing.hpp"

namespace {

using namespace rg;
using namespace rg_bench;

constexpr int width = 1280;
constexpr int height = 720;

struct Part {
    PrimitiveMesh mesh;
    glm::vec3 at, scale;
    Color colour;
    glm::vec3 euler{0.0f};  ///< degrees
};

// Ten parts, four meshes: what a zombie template is made of.
const Part zombie_parts[10] = {
    {PrimitiveMesh::box, {0, 1.25f, 0}, {0.5f, 0.7f, 0.3f}, {0.35f, 0.4f, 0.3f, 1}},
    {PrimitiveMesh::sphere, {0, 1.8f, 0}, {0.3f, 0.3f, 0.3f}, {0.55f, 0.6f, 0.45f, 1}},
    {PrimitiveMesh::box, {-0.35f, 1.3f, 0.1f}, {0.15f, 0.6f, 0.15f}, {0.35f, 0.4f, 0.3f, 1}},
    {PrimitiveMesh::box, {0.35f, 1.3f, 0.1f}, {0.15f, 0.6f, 0.15f}, {0.35f, 0.4f, 0.3f, 1}},
    {PrimitiveMesh::sphere, {-0.35f, 0.95f, 0.2f}, {0.12f, 0.12f, 0.12f}, {0.55f, 0.6f, 0.45f, 1}},
    {PrimitiveMesh::sphere, {0.35f, 0.95f, 0.2f}, {0.12f, 0.12f, 0.12f}, {0.55f, 0.6f, 0.45f, 1}},
    {PrimitiveMesh::box, {-0.13f, 0.45f, 0}, {0.18f, 0.9f, 0.18f}, {0.2f, 0.2f, 0.3f, 1}},
    {PrimitiveMesh::box, {0.13f, 0.45f, 0}, {0.18f, 0.9f, 0.18f}, {0.2f, 0.2f, 0.3f, 1}},
    {PrimitiveMesh::cylinder, {0, 0.9f, 0}, {0.52f, 0.05f, 0.32f}, {0.3f, 0.2f, 0.1f, 1}},
    {PrimitiveMesh::quad, {0, 1.85f, -0.16f}, {0.2f, 0.06f, 1}, {1, 0.1f, 0.1f, 1}},
};

// The parts of content/Enemies/Zombie.json in its rest pose (arms held forward), without the
// template's 1.6 scale so the crowd stands as densely as the one above: limbs are capsules.
const Part template_parts[11] = {
    {PrimitiveMesh::box, {0, 1.0f, 0}, {0.45f, 0.3f, 0.3f}, {0.23f, 0.2f, 0.16f, 1}},
    {PrimitiveMesh::capsule, {0.13f, 0.45f, 0}, {0.22f, 0.45f, 0.22f}, {0.23f, 0.2f, 0.16f, 1}},
    {PrimitiveMesh::capsule, {-0.13f, 0.45f, 0}, {0.22f, 0.45f, 0.22f}, {0.23f, 0.2f, 0.16f, 1}},
    {PrimitiveMesh::capsule, {0, 1.35f, 0}, {0.4f, 0.3f, 0.3f}, {0.29f, 0.31f, 0.42f, 1}},
    {PrimitiveMesh::box, {0, 1.7f, 0}, {0.5f, 0.4f, 0.3f}, {0.29f, 0.31f, 0.42f, 1}},
    {PrimitiveMesh::capsule, {0.32f, 1.85f, 0.35f}, {0.16f, 0.35f, 0.16f}, {0.44f, 0.54f, 0.35f, 1}, {90, 0, 0}},
    {PrimitiveMesh::capsule, {-0.32f, 1.85f, 0.35f}, {0.16f, 0.35f, 0.16f}, {0.44f, 0.54f, 0.35f, 1}, {90, 0, 0}},
    {PrimitiveMesh::cylinder, {0, 2.05f, 0}, {0.14f, 0.06f, 0.14f}, {0.44f, 0.54f, 0.35f, 1}},
    {PrimitiveMesh::sphere, {0, 2.22f, 0}, {0.3f, 0.32f, 0.3f}, {0.44f, 0.54f, 0.35f, 1}},
    {PrimitiveMesh::sphere, {0.055f, 2.25f, 0.13f}, {0.05f, 0.05f, 0.05f}, {0.85f, 0.82f, 0.25f, 1}},
    {PrimitiveMesh::sphere, {-0.055f, 2.25f, 0.13f}, {0.05f, 0.05f, 0.05f}, {0.85f, 0.82f, 0.25f, 1}},
};

std::unique_ptr<RenderWindow> open_window(std::string& error) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    return RenderWindow::open(
        RenderWindowOptions{.width = width, .height = height, .vsync = false, .resizable = false, .hidden = true}, error);
}

/// An engine drawing a lit floor and `zombies` composed zombies in view of the main camera.
struct RenderScene {
    Engine engine;
    RenderSystem* render = nullptr;

    RenderScene(int zombies, std::span<const Part> parts, std::string& error) {
        install_engine_services(engine, EngineServicesOptions{.content_root = "content"});
        engine.shared<Screen>() = Screen{width, height, 96.0f};
        render = engine.system<RenderSystem>();
        if (!render->attach_gl(false, error)) {
            render = nullptr;
            return;
        }
        World& world = engine.world();
        GameObject& cam = world.create("Camera");
        cam.set_tag("MainCamera");
        cam.transform().set_position({0, 7, -12});
        cam.transform().set_euler_angles({22, 0, 0});
        cam.add<Camera>();
        if (zombies == 0) return;  // the empty frame: sky and the final copy
        GameObject& sun = world.create("Sun");
        sun.transform().set_euler_angles({50, 30, 0});
        Light& light = sun.add<Light>();
        light.type = LightType::directional;
        light.shadows = true;
        GameObject& floor = world.create("Floor");
        floor.transform().set_local_scale({6, 1, 6});
        floor.add<MeshRenderer>().mesh = PrimitiveMesh::plane;
        constexpr int columns = 25;
        for (int z = 0; z < zombies; ++z) {
            GameObject& root = world.create("Zombie");
            root.transform().set_position(
                {(static_cast<float>(z % columns) - columns / 2.0f) * 1.1f, 0, static_cast<float>(z / columns) * 1.4f});
            for (const Part& part : parts) {
                GameObject& o = world.create("Part", &root);
                o.transform().set_local_position(part.at);
                o.transform().set_local_scale(part.scale);
                o.transform().set_local_euler_angles(part.euler);
                MeshRenderer& r = o.add<MeshRenderer>();
                r.mesh = part.mesh;
                r.material.colour = part.colour;
            }
        }
    }
    ~RenderScene() {
        if (render) render->detach_gl();
    }

    void frame() {
        engine.run_frame(1.0 / 60.0);
        benchmark::DoNotOptimize(read_framebuffer(1, 1));  // waits for the drawing to finish
    }
};

/// CPU time of the whole process so far (every thread), in nanoseconds.
double process_cpu_ns() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

void run_crowd(benchmark::State& state, int quality_level, std::span<const Part> parts = zombie_parts) {
    std::string error;
    auto window = open_window(error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    const int zombies = static_cast<int>(state.range(0));
    RenderScene scene(zombies, parts, error), empty(0, parts, error);
    if (!scene.render || !empty.render) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (Engine* e : {&scene.engine, &empty.engine}) e->shared<Quality>().set_level(quality_level, true, e->log());
    for (int i = 0; i < 5; ++i) {  // shaders, textures and targets are made on first use
        scene.frame();
        empty.frame();
    }
    for (auto _ : state) scene.frame();

    // Each side also adds up the CPU time the whole process (llvmpipe's threads included)
    // spends on its frames: on a shared machine that moves far less than the wall clock.
    double crowd_cpu_ns = 0.0, empty_cpu_ns = 0.0;
    std::int64_t crowd_frames = 0, empty_frames = 0;
    auto crowd = [&] {
        double before = process_cpu_ns();
        scene.frame();
        crowd_cpu_ns += process_cpu_ns() - before;
        ++crowd_frames;
    };
    auto bare = [&] {
        double before = process_cpu_ns();
        empty.frame();
        empty_cpu_ns += process_cpu_ns() - before;
        ++empty_frames;
    };
    auto [crowd_ns, empty_ns] = median_frame_ns_in_turns(std::max<std::int64_t>(30, state.iterations()), crowd, bare);
    state.counters["ms_per_frame"] = crowd_ns / 1e6;
    state.counters["ratio_vs_empty"] = crowd_ns / empty_ns;
    double crowd_cpu = crowd_cpu_ns / static_cast<double>(crowd_frames);
    double empty_cpu = empty_cpu_ns / static_cast<double>(empty_frames);
    state.counters["cpu_ms_per_frame"] = crowd_cpu / 1e6;
    state.counters["cpu_ratio_vs_empty"] = crowd_cpu / empty_cpu;
    state.counters["draw_calls"] = scene.render->stats().draw_calls;
    state.counters["triangles"] = static_cast<double>(scene.render->stats().triangles);
}

/// The default level ("Medium": 1024 px shadows, render scale 0.85).
void RenderCrowd(benchmark::State& state) { run_crowd(state, 1); }
/// "Low": no shadow pass, render scale 0.7.
void RenderCrowdLowQuality(benchmark::State& state) { run_crowd(state, 0); }
/// "Medium", zombies of the template's parts (capsule limbs).
void RenderTemplateCrowd(benchmark::State& state) { run_crowd(state, 1, template_parts); }

BENCHMARK(RenderCrowd)->Arg(20)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RenderCrowdLowQuality)->Arg(20)->Arg(150)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RenderTemplateCrowd)->Arg(150)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
