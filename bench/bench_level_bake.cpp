// The navigation bake of whole scenes at load, and the draw calls of one of their frames.
//
//   bench_level_bake [SCENE ...] [--zombies N] [--zombie TEMPLATE] [--content DIR] [Google Benchmark flags]
//
// SCENE is a build index or a scene name; without any, build entries 1 to 4 that exist and
// "Proving Ground". --content reads the scenes, templates and build list from DIR instead of
// the checkout's content folder (another branch's levels, measured with this engine). Each scene gets BM_LevelBake/<scene>, which loads it as the game does and
// then times NavigationWorld::bake_scene with the scene's own navigation settings, the cache
// left out (what a first load costs).
// Counters:
//   bake_ms          median bake (collecting the scene's colliders and links, then Recast and
//                    Detour) over the timed batches; the budget for a mission is 250 ms
//   budget_share     bake_ms / 250
//   collect_ms       the median of collecting alone (collect_scene_nav_input)
//   recast_ms        bake_ms - collect_ms: Recast's voxels, regions and polygons, and Detour
//   load_errors      errors the log kept while the scene loaded (each of the first five is
//                    printed): content that does not fit this build, so the figures are off
//   polygons, input_triangles
//   grid_cells       the bake's voxel columns (bounds of the input / cell_size squared): what
//                    Recast's time grows with
//   draw_calls       one frame drawn off-screen at 1280x720 (SDL's off-screen driver, Mesa
//                    llvmpipe without a display) from the scene's main camera, with N zombies
//                    of the template (--zombie, default Enemies/Zombie) standing in a block 8 m
//                    in front of it (--zombies, default 60: a big wave on screen); the 3-D
//                    scene's calls and the overlay's (HUD) together, -1 without a GL context.
//                    The budget with the biggest wave on screen is 150.
//   scene_draw_calls, overlay_draw_calls, triangles
//                    the same frame's calls apart, and the scene's triangles
// Bake times are absolute (there is no same-run baseline that does the same work); pin the
// program to one core and read the medians of a few repetitions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/content/content_library.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_scene_input.hpp"
#include "engine/nav/nav_scene_settings.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/render/render.hpp"
#include "engine/render_data/mesh_renderer.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/setup/engine_services.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/screen.hpp"
#include "game/register_game_types.hpp"

#include "bench/bench_timing.hpp"

namespace {

using namespace rg;
using namespace rg_bench;

constexpr double frame_seconds = 1.0 / 60.0;
constexpr double bake_budget_ms = 250.0;
constexpr int width = 1280, height = 720;
int zombies_in_view = 60;
std::string content_root = RG_BENCH_CONTENT_DIR;
std::string zombie_template = "Enemies/Zombie";

double now_ms() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct LoadedScene {
    Engine engine;
    bool ok = false;
    std::string error;
    std::size_t load_errors = 0;

    explicit LoadedScene(const std::string& scene) {
        install_engine_services(engine, EngineServicesOptions{.content_root = content_root, .real_audio = false});
        game::install_game(engine);
        engine.log().set_sink([](const LogLine&) {});
        SceneManager& scenes = *engine.system<SceneManager>();
        char* end = nullptr;
        long index = std::strtol(scene.c_str(), &end, 10);
        if (!scene.empty() && *end == '\0') scenes.load(static_cast<int>(index));
        else scenes.load(scene);
        engine.run_frame(frame_seconds);
        ok = !scenes.active_name().empty() && (scenes.active_name() == scene || scenes.active_index() == index ||
                                               scenes.active_file().find(scene) != std::string::npos);
        if (!ok) error = "scene \"" + scene + "\" did not load";
        // Content from another branch may use types this build lacks: say so, the figures would be off.
        const std::vector<std::string> errors = engine.log().texts(LogLevel::error);
        load_errors = errors.size();
        for (std::size_t i = 0; i < errors.size() && i < 5; ++i)
            std::fprintf(stderr, "%s: load error: %s\n", scene.c_str(), errors[i].c_str());
    }

    NavSceneSettings settings() {
        const SceneManager& scenes = *engine.system<SceneManager>();
        const nlohmann::json& all = scenes.active_settings();
        NavSceneSettings s;
        if (all.is_object() && all.contains("navigation"))
            s = read_nav_scene_settings(all["navigation"], scenes.active_file()).settings;
        s.use_cache = false;
        return s;
    }
};

/// Draws one frame off-screen with `zombies_in_view` zombies before the main camera; false
/// without a GL context.
bool count_draws(LoadedScene& scene, RenderStats& stats) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string error;
    auto window = RenderWindow::open(
        RenderWindowOptions{.width = width, .height = height, .vsync = false, .resizable = false, .hidden = true}, error);
    if (!window) return false;
    Engine& engine = scene.engine;
    engine.shared<Screen>() = Screen{width, height, 96.0f};
    RenderSystem* render = engine.system<RenderSystem>();
    if (!render || !render->attach_gl(false, error)) return false;
    GameObject* camera = engine.world().find_with_tag("MainCamera");
    TemplateLookup zombie = engine.system<SceneManager>()->content().get_template(zombie_template);
    if (camera && zombie.ok()) {
        const Transform& eye = camera->transform();
        glm::vec3 forward = eye.forward(), right = eye.right();
        forward.y = 0.0f;
        forward = glm::length(forward) > 1e-3f ? glm::normalize(forward) : glm::vec3(0, 0, 1);
        for (int i = 0; i < zombies_in_view; ++i) {
            float across = static_cast<float>(i % 10) - 4.5f, deep = static_cast<float>(i / 10);
            glm::vec3 at = eye.position() + forward * (8.0f + 1.5f * deep) + right * (1.2f * across);
            at.y = eye.position().y - 1.7f;
            GameObject& z = instantiate(*zombie.root, at, glm::quatLookAt(-forward, glm::vec3(0, 1, 0)));
            // Standing still where put: the frame is about what a wave costs to draw.
            for (Behaviour* b : z.get_all_in_children<Behaviour>())
                if (!dynamic_cast<MeshRenderer*>(b)) b->set_enabled(false);
        }
    }
    engine.run_frame(frame_seconds);
    engine.run_frame(frame_seconds);
    stats = render->stats();
    render->detach_gl();
    return true;
}

/// Voxel columns of the single tile Recast fills for these vertices (x, y, z each).
double grid_cells(const std::vector<float>& xyz, float cell_size) {
    if (xyz.size() < 3 || !(cell_size > 0.0f)) return 0.0;
    float min_x = xyz[0], max_x = xyz[0], min_z = xyz[2], max_z = xyz[2];
    for (std::size_t i = 0; i + 2 < xyz.size(); i += 3) {
        min_x = std::min(min_x, xyz[i]);
        max_x = std::max(max_x, xyz[i]);
        min_z = std::min(min_z, xyz[i + 2]);
        max_z = std::max(max_z, xyz[i + 2]);
    }
    return std::ceil((max_x - min_x) / cell_size) * std::ceil((max_z - min_z) / cell_size);
}

void BM_LevelBake(benchmark::State& state, std::string scene_name) {
    LoadedScene scene(scene_name);
    if (!scene.ok) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    NavigationWorld& nav = *scene.engine.system<NavigationWorld>();
    NavSceneSettings settings = scene.settings();
    NavBakeResult result;
    for (auto _ : state) result = nav.bake_scene(settings);
    if (!result.ok) {
        state.SkipWithError(("bake failed: " + result.error).c_str());
        return;
    }
    std::vector<double> bakes, collects;
    std::size_t input_triangles = 0;
    std::vector<float> input_bounds;
    for (int i = 0; i < 15; ++i) {
        double t0 = now_ms();
        nav.bake_scene(settings);
        double t1 = now_ms();
        NavBuildInput input = collect_scene_nav_input(scene.engine.world(), settings.build, scene.engine.log());
        double t2 = now_ms();
        bakes.push_back(t1 - t0);
        collects.push_back(t2 - t1);
        input_triangles = input.triangle_count();
        input_bounds = input.vertices();
    }
    state.counters["bake_ms"] = median(bakes);
    state.counters["budget_share"] = median(bakes) / bake_budget_ms;
    state.counters["collect_ms"] = median(collects);
    state.counters["recast_ms"] = median(bakes) - median(collects);
    state.counters["load_errors"] = static_cast<double>(scene.load_errors);
    state.counters["polygons"] = result.polygon_count;
    state.counters["input_triangles"] = static_cast<double>(input_triangles);
    state.counters["grid_cells"] = grid_cells(input_bounds, settings.build.cell_size);
    RenderStats stats;
    const bool drawn = count_draws(scene, stats);
    state.counters["draw_calls"] = drawn ? stats.draw_calls + stats.overlay_draw_calls : -1;
    state.counters["scene_draw_calls"] = drawn ? stats.draw_calls : -1;
    state.counters["overlay_draw_calls"] = drawn ? stats.overlay_draw_calls : -1;
    state.counters["triangles"] = drawn ? static_cast<double>(stats.triangles) : -1;
}

/// Build entries 1 to 4 that exist, then "Proving Ground" unless one of them is it.
std::vector<std::string> default_scenes() {
    Engine engine;
    install_engine_services(engine, EngineServicesOptions{.content_root = content_root, .real_audio = false});
    engine.log().set_sink([](const LogLine&) {});
    SceneManager& scenes = *engine.system<SceneManager>();
    std::vector<std::string> names;
    bool proving_ground = false;
    for (int i = 1; i <= 4 && i < scenes.scene_count(); ++i) {
        std::string asset(scenes.scene_asset(i));
        if (!std::filesystem::is_regular_file(std::filesystem::path(content_root) / (asset + ".json"))) continue;
        names.push_back(std::to_string(i));
        proving_ground = proving_ground || asset == "scenes/proving_ground";
    }
    if (!proving_ground) names.push_back("Proving Ground");
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> passed{argv[0]};
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--zombies" && i + 1 < argc) zombies_in_view = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--content" && i + 1 < argc) content_root = argv[++i];
        else if (arg == "--zombie" && i + 1 < argc) zombie_template = argv[++i];
        else if (arg.rfind("--", 0) == 0) passed.push_back(argv[i]);
        else scenes.push_back(arg);
    }
    if (scenes.empty()) scenes = default_scenes();
    for (const std::string& scene : scenes)
        benchmark::RegisterBenchmark(("BM_LevelBake/" + scene).c_str(), BM_LevelBake, scene)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(5);
    int passed_count = static_cast<int>(passed.size());
    benchmark::Initialize(&passed_count, passed.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
