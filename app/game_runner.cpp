#include "app/game_runner.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/autopilot/autopilot.hpp"
#include "app/autopilot/menu_pilot.hpp"
#include "app/autopilot/player_controls.hpp"
#include "app/background_pause.hpp"
#include "app/content_check.hpp"
#include "app/describe_types.hpp"
#include "app/run_clock.hpp"
#include "app/run_stats.hpp"
#include "app/state_hash_game.hpp"
#include "app/ui_screen.hpp"
#include "engine/core/state_hash.hpp"
#include "app/window_events.hpp"
#include "engine/core/engine.hpp"
#include "engine/setup/engine_services.hpp"
#include "engine/input/input_recorder.hpp"
#include "engine/input/input_script.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/random/random.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_window.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/time/time.hpp"
#include "engine/view/screen.hpp"
#include "game/register_game_types.hpp"

namespace rg::app {

namespace {

constexpr const char* version_text = "rearguard 0.1.0";

/// The content folder: as given, else RG_CONTENT, else the source tree's (a build-tree run),
/// else ./content.
std::filesystem::path find_content(const Options& options) {
    if (!options.content.empty()) return options.content;
    if (const char* env = std::getenv("RG_CONTENT"); env && *env) return env;
    std::error_code ec;
    if (std::filesystem::is_directory(RG_SOURCE_CONTENT_DIR, ec)) return RG_SOURCE_CONTENT_DIR;
    return "content";
}

/// True if `content` is a folder; otherwise says so on `err`.
bool content_folder_is_there(const std::filesystem::path& content, std::ostream& err) {
    std::error_code ec;
    if (std::filesystem::is_directory(content, ec)) return true;
    err << "rearguard: content folder not found: " << content.string() << " (use --content DIR)\n";
    return false;
}

/// A scene given as a whole number is a build index; anything else is a name.
bool parse_scene_index(const std::string& text, int& index) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    index = std::stoi(text);
    return true;
}

/// The command line's limits keep this at most max_frames (seconds / frame time included).
std::int64_t frames_to_run(const Options& options, bool screenshot) {
    if (options.frames) return *options.frames;
    if (options.seconds && (options.headless || screenshot))
        return static_cast<std::int64_t>(std::ceil(*options.seconds / options.frame_time - 1e-9));
    if (screenshot) return 1;
    return -1;  // until something asks to quit (or the clock passes --seconds)
}

}  // namespace

int run_game(const Options& options, std::ostream& out, std::ostream& err) {
    if (options.help) {
        out << usage_text();
        return 0;
    }
    if (options.version) {
        out << version_text << "\n";
        return 0;
    }
    if (options.check_content) {
        const std::filesystem::path content = find_content(options);
        if (!content_folder_is_there(content, err)) return 1;
        return run_content_check(content, out);
    }
    if (options.describe_types) {
        const std::filesystem::path content = find_content(options);
        if (!content_folder_is_there(content, err)) return 1;
        return run_describe_types(content, out);
    }
    // The script is read first: a file it cannot use stops the run before anything opens.
    std::optional<InputScript> script;
    if (!options.input.empty()) {
        InputScriptResult loaded = InputScript::load(options.input);
        if (!loaded) {
            err << "rearguard: --input " << loaded.error << "\n";
            return 1;
        }
        script = std::move(loaded.script);
    }
    // The window comes next: without a display the run stops before any content loads.
    const bool screenshot = !options.screenshot.empty();
    std::unique_ptr<RenderWindow> window;
    if (!options.headless) {
        std::string error;
        window = RenderWindow::open(RenderWindowOptions{.width = options.width,
                                                        .height = options.height,
                                                        .gles = options.gles,
                                                        .vsync = !screenshot,
                                                        .resizable = !screenshot,
                                                        .hidden = screenshot},
                                    error);
        if (!window) {
            err << "rearguard: " << error << "\n"
                << "For example:  SDL_VIDEODRIVER=offscreen rearguard --screenshot shot.png --frames 60\n"
                << "         or:  rearguard --headless --scene 0 --seconds 10\n";
            return 1;
        }
    }

    const std::filesystem::path content = find_content(options);
    if (!content_folder_is_there(content, err)) return 1;

    // Declared before the engine so that log lines of its shutdown still find a (empty) handle.
    Ref<RunStats> stats;
    Engine engine;
    engine.log().set_sink([&out, &stats](const LogLine& line) {
        out << '[' << to_string(line.level) << "] " << line.text << std::endl;
        if (stats) stats->on_log_line(line.text);
    });
    engine.random().reseed(options.seed);
    use_run_time_as_wall_clock(engine);
    // Sound only in a real windowed game: headless and screenshot runs stay silent.
    const bool real_audio = window && !screenshot;
    install_engine_services(engine, EngineServicesOptions{.content_root = content, .real_audio = real_audio});
    // Scene and renderer share the engine's lifetime; the GL side goes before the window does.
    struct DetachOnExit {
        RenderSystem* render;
        ~DetachOnExit() {
            if (render) render->detach_gl();
        }
    } detach{nullptr};
    if (window) {
        RenderSystem& render = *engine.system<RenderSystem>();
        std::string error;
        if (!render.attach_gl(window->gles(), error)) {
            err << "rearguard: the renderer cannot start: " << error << "\n";
            return 1;
        }
        detach.render = &render;
        engine.log().info("Rendering with OpenGL " + window->description());
    }
    game::install_game(engine);
    stats = Ref<RunStats>(&RunStats::install(engine));
    register_game_state_hash(engine);
    engine.prefs().open(options.prefs.empty() ? Prefs::default_path() : std::filesystem::path(options.prefs));

    BackgroundPause pause(engine);
    std::optional<WindowEvents> events;
    // The autopilot plays on in the background: it needs no focus, and a pause that the
    // window's focus made would be missing from its recording, so its replay would part ways.
    if (window) events.emplace(engine, *window, screenshot || options.autopilot ? nullptr : &pause);
    // The frame's input: a script, else the window's devices; the recorder hears all of it.
    // What the game lays out on screen follows the screen's size: a headless run takes --size,
    // and a replay the sizes the recorded run had (the recording lists them).
    Screen& screen = engine.shared<Screen>();
    if (!window) {
        screen.width = options.width;
        screen.height = options.height;
    }
    std::optional<InputRecorder> recorder;
    if (!options.record.empty()) {
        recorder.emplace();
        recorder->attach(engine.input());
    }
    double frame_dt = options.frame_time;
    std::size_t feeding_frame = 0, next_screen = 0;  // the frame being fed (0-based)
    std::optional<Autopilot> autopilot;
    if (options.autopilot) autopilot.emplace(options.autopilot_skill, options.seed);
    std::optional<MenuPilot> menu_pilot;
    if (options.campaign) menu_pilot.emplace();
    bool story_done = false;
    // The pointer rests mid-window, where a locked pointer is held.
    const glm::vec2 pointer_rest{static_cast<float>(options.width) / 2.0f, static_cast<float>(options.height) / 2.0f};
    engine.set_input_feed([&](Input& input) {
        if (recorder) recorder->begin_frame(engine.time().unscaled_time(), frame_dt);
        if (script) {
            script->feed(input, engine.time().unscaled_time());
            // A recording's screen sizes come in the frames they came in the recorded run.
            const auto& sizes = script->screen_sizes();
            while (next_screen < sizes.size() && sizes[next_screen].frame <= feeding_frame) {
                screen.width = sizes[next_screen].width;
                screen.height = sizes[next_screen].height;
                ++next_screen;
            }
        } else if (events) {
            events->pump(autopilot ? nullptr : &input);
        }
        if (recorder) recorder->screen(screen.width, screen.height);
        match_ui_to_screen(engine);
        if (autopilot) {
            DeviceControls controls(input, pointer_rest);
            const MenuPilot::Step step =
                menu_pilot ? menu_pilot->drive(engine, controls, frame_dt) : MenuPilot::Step::not_at_menu;
            if (step == MenuPilot::Step::story_done) story_done = true;
            if (step == MenuPilot::Step::not_at_menu) autopilot->drive(engine, controls, frame_dt);
        }
    });
    const auto save_recording = [&]() -> bool {
        if (!recorder) return true;
        recorder->detach();
        std::string error;
        if (!recorder->save(options.record, error)) {
            err << "rearguard: --record " << error << "\n";
            return false;
        }
        engine.log().info("Recorded " + std::to_string(recorder->frame_count()) + " frames of input to " +
                          options.record);
        return true;
    };

    SceneManager& scenes = *engine.system<SceneManager>();
    if (scenes.fatal_error()) {
        err << "rearguard: " << scenes.fatal_message() << "\n";
        return 1;
    }
    if (options.scene.empty()) {
        scenes.load(0);
    } else if (int index = 0; parse_scene_index(options.scene, index)) {
        scenes.load(index);
    } else {
        scenes.load(options.scene);
    }

    // Headless and screenshot runs use the fixed frame time; the window uses the clock.
    const bool fixed_time = !window || screenshot;
    // A recording plays at its own frame times, and ends with its last frame unless told otherwise.
    const std::vector<double> recorded_times = script ? script->frame_times() : std::vector<double>{};
    std::int64_t frames = frames_to_run(options, screenshot);
    if (!recorded_times.empty() && !options.frames && !options.seconds)
        frames = static_cast<std::int64_t>(recorded_times.size());
    std::int64_t ran = 0;
    std::string started_scene;
    int started_index = -1;
    // --repeat-scene: completed plays of the starting scene.
    int plays = 0;
    // The story from the menu: each mission's figures are told when the game leaves it, and
    // the count starts afresh in the next scene (a restart reloads the same scene and keeps it).
    std::string playing_scene;
    int missions_completed = 0;
    const auto tell_mission = [&](const std::string& now_playing) {
        if (now_playing == playing_scene) return;
        if (!playing_scene.empty() && stats->tally().mission_complete) {
            engine.log().info(summary_line(playing_scene, stats->final_tally()));
            ++missions_completed;
        }
        stats->next_mission();
        playing_scene = now_playing;
    };
    auto last = std::chrono::steady_clock::now();
    while ((frames < 0 || ran < frames) && !engine.quit_requested()) {
        if (window && script) events->pump(nullptr);  // keep the window alive under scripted input
        double dt = options.frame_time;
        if (static_cast<std::size_t>(ran) < recorded_times.size()) {
            dt = recorded_times[static_cast<std::size_t>(ran)];
        } else if (!fixed_time) {
            auto now = std::chrono::steady_clock::now();
            dt = std::clamp(std::chrono::duration<double>(now - last).count(), 1e-4, 0.1);
            last = now;
        }
        frame_dt = dt;
        feeding_frame = static_cast<std::size_t>(ran);
        engine.run_frame(dt);
        ++ran;
        if (scenes.fatal_error()) {
            err << "rearguard: " << scenes.fatal_message() << "\n";
            return 1;
        }
        if (ran == 1 && scenes.active_name().empty()) {
            err << "rearguard: scene \"" << options.scene << "\" could not be loaded (see the log above)\n";
            return 1;
        }
        if (ran == 1) {
            started_scene = scenes.active_name();
            started_index = scenes.active_index();
        }
        if (options.repeat_scene && ran > 1 && scenes.active_name() != started_scene && !scenes.switch_pending()) {
            // The run left its scene (a completed mission loads the next): play it again.
            if (stats->tally().mission_complete) {
                ++plays;
                engine.log().info(summary_line(started_scene, stats->final_tally(), plays));
            }
            stats->next_mission();
            if (started_index >= 0) scenes.load(started_index);
            else scenes.load(started_scene);
        }
        if (options.campaign) {
            tell_mission(scenes.active_name());
            if (story_done && !window) break;
        } else if (autopilot && !window && !options.repeat_scene && stats->tally().mission_complete) {
            break;
        }
        if (options.hash && ran % options.hash_every == 0)
            engine.log().info("State hash at frame " + std::to_string(ran) + ": " + hash_text(hash_state(engine)));
        if (!fixed_time && options.seconds && engine.time().unscaled_time() >= *options.seconds) break;
        if (window) {
            if (screenshot && (ran == frames || engine.quit_requested())) {
                glm::ivec2 size = window->drawable_size();
                std::string error;
                if (!write_png(options.screenshot, size.x, size.y, read_framebuffer(size.x, size.y), error)) {
                    err << "rearguard: " << error << "\n";
                    return 1;
                }
                engine.log().info("Screenshot of frame " + std::to_string(ran) + " written to " + options.screenshot);
            }
            window->swap();
        }
    }
    if (!save_recording()) return 1;
    if (options.hash)
        engine.log().info("State hash at the end (frame " + std::to_string(ran) + "): " + hash_text(hash_state(engine)));
    if (window) {
        engine.log().info("Run ended after " + std::to_string(ran) + " frames");
        return 0;
    }
    engine.log().info("Headless run ended after " + std::to_string(ran) + " frames");
    if (options.campaign) {
        if (!story_done && stats->tally().mission_complete) tell_mission("");
        else if (!story_done) engine.log().info(summary_line(playing_scene, stats->final_tally()));
        engine.log().info(campaign_line(engine, missions_completed, story_done));
        return 0;
    }
    // A play completed in the last seconds, before the game left the scene, counts too.
    if (options.repeat_scene && stats->tally().mission_complete) ++plays;
    engine.log().info(summary_line(started_scene, stats->final_tally(), options.repeat_scene ? plays : -1));
    return 0;
}

}  // namespace rg::app
