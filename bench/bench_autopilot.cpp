// The autopilot's own cost per frame, against an empty frame in the same run:
//   BM_AutopilotLooks   one Autopilot::drive on the proving ground in play (wave 1, walkers in
//                       view): the look through the camera, the target choice, the aim and the
//                       trigger, with controls that go nowhere so the world stays as it is
// Counters (medians of batches run in turns with the empty frame, see README.md):
//   ns_per_frame, empty_ns_per_frame, ratio_vs_empty_frame, zombies_in_view, and for scale
//   play_ns_per_frame (the proving ground's own frame, which plays on meanwhile) and
//   share_of_play_frame
// The empty frame is an engine with the same services and the main camera only.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/autopilot/autopilot.hpp"
#include "app/autopilot/player_controls.hpp"
#include "app/autopilot/sight.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/setup/engine_services.hpp"
#include "engine/view/camera.hpp"
#include "game/core/pref_keys.hpp"
#include "game/register_game_types.hpp"

#include "bench/bench_timing.hpp"

namespace {

using namespace rg_bench;

constexpr double frame_seconds = 1.0 / 60.0;

struct NoControls final : rg::app::PlayerControls {
    void hold(std::string_view, bool) override {}
    void look(glm::vec2) override {}
    void point(glm::vec2, bool) override {}
};

void BM_AutopilotLooks(benchmark::State& state) {
    rg::Engine game;
    rg::install_engine_services(game, rg::EngineServicesOptions{.content_root = RG_BENCH_CONTENT_DIR, .real_audio = false});
    game::install_game(game);
    game.log().set_sink([](const rg::LogLine&) {});
    // A returning player: the help pages of a first start would hold the level paused.
    game.prefs().set_int(game::pref_keys::ShownHelp, game::pref_keys::ShownHelpValue);
    game.system<rg::SceneManager>()->load(1);
    game.run_frames(6 * 60, frame_seconds);  // the first walkers are on their way
    rg::Engine empty;
    rg::install_engine_services(empty, rg::EngineServicesOptions{.content_root = RG_BENCH_CONTENT_DIR, .real_audio = false});
    game::install_game(empty);
    rg::GameObject& camera = empty.world().create("Main Camera");
    camera.set_tag("MainCamera");
    camera.add<rg::Camera>();

    rg::app::Autopilot pilot(1.0, 1);
    NoControls controls;
    auto drive = [&] { pilot.drive(game, controls, frame_seconds); };
    auto empty_frame = [&] { empty.run_frame(frame_seconds); };
    auto play_frame = [&] { game.run_frame(frame_seconds); };
    std::int64_t frames = 0;
    for (auto _ : state) {
        drive();
        ++frames;
    }
    const auto [pilot_ns, empty_ns, play_ns] =
        median_frame_ns_in_turns(std::max<std::int64_t>(frames, 300), drive, empty_frame, play_frame);
    state.counters["ns_per_frame"] = pilot_ns;
    state.counters["empty_ns_per_frame"] = empty_ns;
    state.counters["ratio_vs_empty_frame"] = pilot_ns / empty_ns;
    state.counters["play_ns_per_frame"] = play_ns;
    state.counters["share_of_play_frame"] = pilot_ns / play_ns;
    state.counters["zombies_in_view"] = static_cast<double>(rg::app::look_around(game).zombies.size());
}
BENCHMARK(BM_AutopilotLooks)->Unit(benchmark::kMicrosecond);

}  // namespace
