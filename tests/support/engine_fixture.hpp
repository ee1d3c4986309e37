#pragma once
/// EngineHarness: an engine set up the way the game sets it up, driven frame by frame by a
/// test. It holds no game types, so engine suites use it as they are; the game's tests build
/// on it in game_fixture.hpp.
///
/// What it sets up, in order:
///  1. the content folder: the shipped content/ read in place, or a scratch copy of it in a
///     fresh temporary folder (named ".../content", so messages read "content/...") that the
///     test may write into and that is removed afterwards; a scratch copy gets the build list
///     of the options before anything reads it;
///  2. `engine`: a fresh rg::Engine with every engine type and system installed
///     (rg::install_engine_services, silent audio, deterministic scene loads).
/// Nothing is loaded and no frame has run when the constructor returns.
///
/// Stepping: every frame this harness runs lasts `frame_seconds` (one value per harness, from
/// its options); a number of seconds becomes a number of frames by `frames_for`, the one
/// rounding rule (see there). Tests that want a frame of another length call
/// `engine.run_frame(seconds)` themselves.
///
/// Look-ups match as rg::World::find does: a plain name matches the first object of that
/// name in hierarchy order (roots in creation order, each subtree depth first);
/// "Root/Child/Grandchild" (a leading '/' allowed) starts at a root of that name. An object
/// waiting for its deferred destruction is never found, nor anything beneath it. The rule for
/// inactive objects is the one difference between the two kinds of look-up:
///  - `object` and `component` see active objects only (active in the hierarchy), as the
///    game's own look-ups do;
///  - `find_including_inactive` sees inactive objects too, for what a scene parks switched off.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/time/time.hpp"

namespace rg {
class SceneManager;
}

namespace rg::test {

/// The game's shipped content folder (the source tree's content/).
const std::filesystem::path& shipped_content();

/// Where a harness's content comes from.
enum class ContentSource {
    shipped,  ///< the shipped content/ folder, read in place; nothing may be written to it
    scratch,  ///< a temporary copy of it, removed with the harness; tests may add and replace files
};

struct HarnessOptions {
    /// Length of every frame the harness runs, in seconds of unscaled time (> 0). The default
    /// is one fixed step, so each frame runs exactly one fixed_update and physics step.
    double frame_seconds = Time::fixed_step;
    ContentSource content = ContentSource::shipped;
    /// Scratch content only: the build list ("scenes/menu", ...) written to scenes/build.json
    /// before the scene manager reads it. Empty keeps the shipped list.
    std::vector<std::string> build_list = {};
};

/// What a failed look-up or a refused set-up step throws: it ends the test with the message
/// (GoogleTest reports an exception thrown in a test as that test's failure).
struct HarnessError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class EngineHarness {
public:
    explicit EngineHarness(HarnessOptions options = {});
    virtual ~EngineHarness();
    EngineHarness(const EngineHarness&) = delete;
    EngineHarness& operator=(const EngineHarness&) = delete;

private:
    struct Scratch;
    HarnessOptions options_;
    std::unique_ptr<Scratch> scratch_;  // declared before `engine`: it outlives the engine
    std::filesystem::path content_root_;

public:
    /// The engine under test.
    Engine engine;

    // --- content ---
    /// The content folder the engine reads (the ".../content" folder itself).
    const std::filesystem::path& content_root() const { return content_root_; }
    /// Writes `text` to `<content root>/<relative>`, making folders as needed, replacing any
    /// file there. Scratch content only: with shipped content it throws HarnessError.
    void write_content(const std::string& relative, const std::string& text) const;

    // --- scenes ---
    SceneManager& scenes() const;
    World& world() const { return engine.world(); }
    /// Builds the objects of `objects_json` (the members of a scene file's "objects" list, as
    /// text) straight into the world as roots, in order: all are linked before any wakes, as in
    /// a scene load. No scene switch happens and no frame runs. Refused text throws
    /// HarnessError with the loader's message.
    void build(std::string_view objects_json);
    /// Requests the scene at build index `index` (or by name, stem or asset name) and runs one
    /// frame, at whose start the switch happens. Whether it loaded is for the caller to check.
    void load_scene(int index);
    void load_scene(std::string_view name);

    // --- look-ups (rule in the header comment) ---
    /// The active object at `path`; throws HarnessError when there is none.
    GameObject& object(std::string_view path) const;
    /// The first T on the active object at `path`; throws HarnessError when either is missing.
    template <class T>
    T& component(std::string_view path) const {
        T* found = object(path).template get<T>();
        if (!found) throw_no_component(path, typeid(T).name());
        return *found;
    }
    /// The object at `path`, active or not; nullptr when there is none.
    GameObject* find_including_inactive(std::string_view path) const;

    // --- stepping ---
    double frame_seconds() const { return options_.frame_seconds; }
    /// Frames that make up `seconds`: seconds / frame_seconds() rounded to the nearest whole
    /// number, an exact half rounding up (0.5 frames is one frame, 0.49 is none). A duration
    /// that rounds below zero throws HarnessError.
    int frames_for(double seconds) const;
    /// Runs one frame.
    void frame();
    /// Runs `count` frames (>= 0).
    void step_frames(int count);
    /// Runs frames_for(seconds) frames.
    void step(double seconds);
    /// A count of frames goes to step_frames; a literal like `step(2)` would read as seconds.
    void step(int) = delete;

    // --- reading ---
    /// Scaled game time since the engine started, in seconds (rg::Time::time).
    double now() const;
    /// Every kept log line, one per line: for failure messages.
    std::string log_text() const;

protected:
    /// Called after every frame the harness runs: a place for a subsystem fixture to note
    /// what each frame showed.
    virtual void after_frame() {}

private:
    [[noreturn]] static void throw_no_component(std::string_view path, const char* type);
};

/// The harness as a GoogleTest fixture.
class EngineFixture : public ::testing::Test, public EngineHarness {
protected:
    explicit EngineFixture(HarnessOptions options = {}) : EngineHarness(std::move(options)) {}
};

}  // namespace rg::test
