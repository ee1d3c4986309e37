#pragma once
/// SceneManager: the build list, the active scene, and switching scenes at frame boundaries.
///
/// Set up once per engine:
///
///     auto& scenes = engine.add_system<rg::SceneManager>(engine, content_folder);
///     scenes.load(0);                       // the front-end menu, at the first frame
///     ... each frame: if (scenes.fatal_error()) exit with scenes.fatal_message();
///
/// Every load is a request: the switch happens in the next `begin_frame` (frame step 2), never
/// in the middle of a frame. A later request made before then replaces an earlier one. A switch:
///   1. the new scene's file is built into detached objects (a broken file stops here: its
///      message is logged as an error and the current scene stays);
///   2. engine.notify_scene_unloading(); the world unloads the old scene (its objects get
///      on_disable and on_destroy; objects kept across loads and class-wide values stay);
///      load_count() counts up;
///   3. the new roots join the world in file order, each waking its behaviours (awake,
///      on_enable) in hierarchy order; objects of later roots are not in the world yet while
///      an earlier root wakes, so look them up in `start` or hold a reference field;
///   4. engine.notify_scene_loaded(); the info line "Loaded scene 'Name' (index N)".
/// If the front-end menu (index 0) fails while no scene is loaded yet, or the build list cannot
/// be read, fatal_error() turns true: the program has nothing to show and should exit with
/// fatal_message().
///
/// Background loads (load_async) parse the file on a worker thread. In deterministic mode (the
/// default, for tests and headless runs) the swap happens at the first frame boundary after
/// the request, waiting for the worker if needed, so a run stays a pure function of its
/// inputs; otherwise at the first boundary after the parse is over. Either way only once the
/// operation's allow_activation is true.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/engine_system.hpp"
#include "engine/scene/build_list.hpp"
#include "engine/scene/scene_load_operation.hpp"

namespace rg {

class ContentLibrary;
struct ContentDocument;
class Engine;

struct SceneManagerOptions {
    /// Swap background loads at the first frame boundary after the request (see above).
    bool deterministic = true;
};

class SceneManager final : public EngineSystem {
public:
    /// Reads the build list from `<content_root>/scenes/build.json` at once (a list that cannot be
    /// read is a fatal error); scene files are read only when loaded.
    SceneManager(Engine& engine, std::filesystem::path content_root, SceneManagerOptions options = {});
    ~SceneManager() override;

    /// The content this manager loads from; its templates live as long as the manager.
    /// (Include engine/content/content_library.hpp to use it.)
    ContentLibrary& content() { return *content_; }

    // --- the build list ---
    int scene_count() const { return static_cast<int>(build_list_.size()); }
    /// Asset name of build entry `index` ("scenes/level1"), or "" out of range.
    std::string_view scene_asset(int index) const;

    // --- requests, carried out at the next frame boundary ---
    /// Loads build entry `index`. An index outside the build list is logged as an error.
    void load(int index);
    /// Loads a scene by its name (the "scene" member of its file), by its file's stem
    /// ("level1"), or by asset name ("scenes/level1"; one outside the build list is allowed and
    /// has index -1). A name that matches nothing is logged as an error, `No scene "<name>" in
    /// the build list`; a scene file that is there but cannot be used is logged with the reason
    /// (`asset "<name>" is not a regular file (content/<name>.json)`, see Assets::resolve).
    void load(std::string_view name);
    /// As load, with the file read and parsed in the background.
    std::shared_ptr<SceneLoadOperation> load_async(int index);
    std::shared_ptr<SceneLoadOperation> load_async(std::string_view name);
    /// Loads the active scene again (from its file). With no active scene: a warning.
    void reload();
    /// True while a request waits for its frame boundary.
    bool switch_pending() const { return pending_.has_value(); }

    // --- the active scene ---
    /// Name of the active scene, or "" before the first load.
    const std::string& active_name() const { return active_.name; }
    /// The active scene's file as shown in messages ("content/scenes/level1.json"), or "" before
    /// the first load.
    const std::string& active_file() const { return active_.file; }
    /// Build index of the active scene; -1 before the first load or for a scene outside the list.
    int active_index() const { return active_.index; }
    /// The active scene's "settings" object as written in its file (null if it has none).
    const nlohmann::json& active_settings() const;
    /// Scene switches carried out so far: 0 before the first, one more for each load or
    /// reload that replaced the scene (a refused file counts nothing). It counts up before the
    /// new scene's objects join the world, so their awake already reads the new number; what a
    /// behaviour class reports once per scene it keeps against this number.
    int load_count() const { return load_count_; }

    /// True when the program cannot go on (see above); fatal_message() says why.
    bool fatal_error() const { return !fatal_message_.empty(); }
    const std::string& fatal_message() const { return fatal_message_; }

    /// Background loads swap at the first boundary after the request (true) or when ready.
    bool deterministic() const { return options_.deterministic; }
    void set_deterministic(bool on) { options_.deterministic = on; }

    void begin_frame() override;

private:
    struct Target {
        std::string asset;
        int index = -1;
        std::string error;  // why there is nothing to load
    };
    struct Request {
        Target target;
        std::shared_ptr<SceneLoadOperation> operation;  // null for a plain load
    };
    struct Active {
        std::string name;
        std::string asset;
        std::string file;
        int index = -1;
        bool loaded = false;
        /// The file's "settings", or null before the first load.
        std::unique_ptr<nlohmann::json> settings;
    };

    Target find_index(int index) const;
    Target find_name(std::string_view name);
    void request(Target target, std::shared_ptr<SceneLoadOperation> operation);
    std::shared_ptr<SceneLoadOperation> start_async(Target target);
    void switch_to(const Request& request, ContentDocument document);
    void report_failure(const Target& target, const std::string& message);
    std::string scene_name_in_file(int index) const;

    Engine& engine_;
    std::unique_ptr<ContentLibrary> content_;
    SceneManagerOptions options_;
    std::vector<std::string> build_list_;
    std::vector<std::string> known_names_;  // scene names of build entries, learnt as they are read
    std::optional<Request> pending_;
    Active active_;
    int load_count_ = 0;
    std::string fatal_message_;
};

}  // namespace rg
