// Frame cost of the scope's picture on the software rasteriser (Mesa llvmpipe) at 1280x720:
// a lit yard of boxes seen by the main camera, against the same frame with
//   scope     a second camera drawing the yard into a 512x512 render texture shown on a lens
//             quad (no image effects)
//   blur      the scope camera with the blur of the last zoom step (spread 1.25, 10 passes
//             after the first, working size 1:1)
//   night     the scope camera with the night-vision chain (three passes, a copy, the
//             downsampling copies)
//   both      the blur and night vision together, as at the last zoom step with the sight on
// Counters: ms_per_frame (median frame time, with a 1-pixel read-back that waits for the GPU),
// ratio_vs_plain (against the frame without the scope camera, measured in turns in the same run).
// The argument picks the side: 0 scope, 1 blur, 2 night, 3 both. Needs a GL context: with no
// display it uses SDL's off-screen driver.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/render/render.hpp"
#include "engine/render_data/effects.hpp"
#include "engine/setup/engine_services.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/screen.hpp"

#include "bench/bench_timing.hpp"

namespace {

using namespace rg;
using namespace rg_bench;

constexpr int width = 1280;
constexpr int height = 720;

struct ScopeScene {
    Engine engine;
    RenderSystem* render = nullptr;

    /// `side`: -1 no scope camera, else the argument's meaning above.
    ScopeScene(int side, std::string& error) {
        install_engine_services(engine, EngineServicesOptions{.content_root = RG_BENCH_CONTENT_DIR});
        engine.shared<Screen>() = Screen{width, height, 96.0f};
        render = engine.system<RenderSystem>();
        if (!render->attach_gl(false, error)) {
            render = nullptr;
            return;
        }
        World& world = engine.world();
        GameObject& cam = world.create("Camera");
        cam.set_tag("MainCamera");
        cam.transform().set_position({0, 2, -10});
        cam.add<Camera>();
        GameObject& sun = world.create("Sun");
        sun.transform().set_euler_angles({50, 30, 0});
        Light& light = sun.add<Light>();
        light.type = LightType::directional;
        light.shadows = true;
        GameObject& floor = world.create("Floor");
        floor.transform().set_local_scale({6, 1, 6});
        floor.add<MeshRenderer>().mesh = PrimitiveMesh::plane;
        for (int i = 0; i < 100; ++i) {
            GameObject& box = world.create("Box");
            box.transform().set_position({static_cast<float>(i % 10) * 2.0f - 9.0f, 0.5f, static_cast<float>(i / 10) * 2.0f});
            MeshRenderer& r = box.add<MeshRenderer>();
            r.mesh = PrimitiveMesh::box;
            r.material.colour = {0.6f, 0.5f, 0.4f, 1};
        }
        GameObject& lens = world.create("Lens");
        lens.transform().set_position({0, 2, -9});
        MeshRenderer& quad = lens.add<MeshRenderer>();
        quad.mesh = PrimitiveMesh::quad;
        quad.material.texture = "ScopeView";
        if (side < 0) return;
        GameObject& scope = world.create("Scope");
        scope.transform().set_position({0, 2, -5});
        Camera& scope_camera = scope.add<Camera>();
        scope_camera.target_texture = "ScopeView";
        scope_camera.field_of_view = 8.0f;
        if (side == 1 || side == 3) {
            scope_camera.add_effect("KawaseBlur");
            scope_camera.set_float("KawaseBlur", "_BlurSpread", 1.25f);
            scope_camera.set_float("KawaseBlur", "_Iterations", 10);
            scope_camera.set_float("KawaseBlur", "_Downsample", 1);
        }
        if (side == 2 || side == 3) scope_camera.add_effect("NightVision");
    }
    ~ScopeScene() {
        if (render) render->detach_gl();
    }
    void frame() {
        engine.run_frame(1.0 / 60.0);
        benchmark::DoNotOptimize(read_framebuffer(1, 1));
    }
};

void ScopeFrame(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto window = RenderWindow::open(
        RenderWindowOptions{.width = width, .height = height, .vsync = false, .resizable = false, .hidden = true}, error);
    if (!window) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    ScopeScene scoped(static_cast<int>(state.range(0)), error), plain(-1, error);
    if (!scoped.render || !plain.render) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 5; ++i) {  // shaders, textures and targets are made on first use
        scoped.frame();
        plain.frame();
    }
    for (auto _ : state) scoped.frame();
    auto with = [&] { scoped.frame(); };
    auto without = [&] { plain.frame(); };
    auto [with_ns, without_ns] = median_frame_ns_in_turns(std::max<std::int64_t>(30, state.iterations()), with, without);
    state.counters["ms_per_frame"] = with_ns / 1e6;
    state.counters["ratio_vs_plain"] = with_ns / without_ns;
}

BENCHMARK(ScopeFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
