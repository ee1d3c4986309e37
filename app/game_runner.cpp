#include "app/game_runner.hpp"

#include <cmath>
#include <filesystem>
#include <ostream>
#include <system_error>

#include "engine/core/engine.hpp"
#include "engine/core/engine_services.hpp"
#include "engine/input/input_script.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/random/random.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/time/time.hpp"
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

/// A scene given as a whole number is a build index; anything else is a name.
bool parse_scene_index(const std::string& text, int& index) {
    if (text.empty() || text.size() > 6) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    index = std::stoi(text);
    return true;
}

long frames_to_run(const Options& options) {
    if (options.frames) return *options.frames;
    if (options.seconds) return static_cast<long>(std::ceil(*options.seconds / options.frame_time - 1e-9));
    return -1;  // until something asks to quit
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
    if (!options.headless) {
        out << "rearguard: the game window arrives in a later step of development.\n"
               "Run it headless meanwhile, for example:\n"
               "  rearguard --headless --scene 0 --seconds 10\n"
               "(rearguard --help lists every option.)\n";
        return 0;
    }

    std::filesystem::path content = find_content(options);
    std::error_code ec;
    if (!std::filesystem::is_directory(content, ec)) {
        err << "rearguard: content folder not found: " << content.string() << " (use --content DIR)\n";
        return 1;
    }

    Engine engine;
    engine.log().set_sink([&out](const LogLine& line) {
        out << '[' << to_string(line.level) << "] " << line.text << std::endl;
    });
    engine.random().reseed(options.seed);
    install_engine_services(engine, EngineServicesOptions{.content_root = content, .real_audio = false});
    game::register_game_types(engine.types());
    engine.prefs().open(options.prefs.empty() ? Prefs::default_path() : std::filesystem::path(options.prefs));

    std::optional<InputScript> script;
    if (!options.input.empty()) {
        InputScriptResult loaded = InputScript::load(options.input);
        if (!loaded) {
            err << "rearguard: " << loaded.error << "\n";
            return 1;
        }
        script = std::move(loaded.script);
        engine.set_input_feed([&](Input& input) { script->feed(input, engine.time().unscaled_time()); });
    }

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

    const long frames = frames_to_run(options);
    long ran = 0;
    while ((frames < 0 || ran < frames) && !engine.quit_requested()) {
        engine.run_frame(options.frame_time);
        ++ran;
        if (scenes.fatal_error()) {
            err << "rearguard: " << scenes.fatal_message() << "\n";
            return 1;
        }
        if (ran == 1 && scenes.active_name().empty()) {
            err << "rearguard: scene \"" << options.scene << "\" could not be loaded (see the log above)\n";
            return 1;
        }
    }
    engine.log().info("Headless run ended after " + std::to_string(ran) + " frames");
    return 0;
}

}  // namespace rg::app
