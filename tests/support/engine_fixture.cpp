/*
 * Puts an engine on a content folder, feeds it scenes and frames, and finds objects for tests. The
 * constructor settles the content root before it installs the engine services, so what they read
 * is the finished folder, build list included. Stepping and scene loads both run their frames
 * through frame(), which gives the engine the harness's one frame length and then calls
 * after_frame(). The look-ups share a single search over the world's roots, with a flag that says
 * whether inactive objects count. Refused requests surface as HarnessError.
 */
#include "support/engine_fixture.hpp"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/content/content_library.hpp"
#include "engine/setup/engine_services.hpp"
#include "engine/log/log.hpp"
#include "engine/object/world.hpp"
#include "engine/scene/scene_manager.hpp"

namespace rg::test {

const std::filesystem::path& shipped_content() {
    // Built on the first call and kept for the whole run, so the returned reference stays valid
    // for every harness.
    static const std::filesystem::path root = RG_TEST_CONTENT_DIR;
    return root;
}

/// A fresh temporary folder holding a copy of the shipped content as ".../content".
struct EngineHarness::Scratch {
    std::filesystem::path outer;
    std::filesystem::path root;

    Scratch() {
        // mkdtemp overwrites the six X's in place, so the pattern has to be a writable string;
        // afterwards it holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "rg_game_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw HarnessError("cannot make a scratch folder under " + pattern);
        outer = pattern;
        root = outer / "content";
        std::filesystem::copy(shipped_content(), root, std::filesystem::copy_options::recursive);
    }
    ~Scratch() {
        // Passing an error code keeps a failed removal from throwing, since an exception that
        // leaves a destructor ends the program.
        std::error_code ignored;
        std::filesystem::remove_all(outer, ignored);
    }
};

EngineHarness::EngineHarness(HarnessOptions options) : options_(std::move(options)) {
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths;
    // frames_for divides by this value.
    if (!(options_.frame_seconds > 0.0)) throw HarnessError("a harness's frames must last longer than 0 s");
    if (options_.content == ContentSource::scratch) {
        scratch_ = std::make_unique<Scratch>();
        content_root_ = scratch_->root;
        // write_content needs both scratch_ and content_root_, so this comes after they are set. A
        // list holding only "scenes/menu" is written as {"scenes":["scenes/menu"]}.
        if (!options_.build_list.empty())
            write_content("scenes/build.json", nlohmann::json{{"scenes", options_.build_list}}.dump());
    } else {
        if (!options_.build_list.empty()) throw HarnessError("a build list of its own needs scratch content");
        content_root_ = shipped_content();
    }
    install_engine_services(engine, {.content_root = content_root_});
}

// Defaulted here rather than in the header because unique_ptr can delete a Scratch only where that
// type is complete.
EngineHarness::~EngineHarness() = default;

void EngineHarness::write_content(const std::string& relative, const std::string& text) const {
    if (!scratch_) throw HarnessError("content/" + relative + " not written: the shipped content is read-only here");
    const std::filesystem::path file = content_root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is flushed
    // before a later call reads the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

SceneManager& EngineHarness::scenes() const { return *engine.system<SceneManager>(); }

void EngineHarness::build(std::string_view objects_json) {
    const std::string text = R"({"scene": "Test scene", "objects": [)" + std::string(objects_json) + "]}";
    SceneLoadResult result = scenes().content().load_scene_text(text, "test_scene.json");
    if (!result.ok()) throw HarnessError("scene text refused: " + result.error);
    world().adopt_roots(std::move(result.scene.roots));
}

void EngineHarness::load_scene(int index) {
    scenes().load(index);
    frame();
}

void EngineHarness::load_scene(std::string_view name) {
    scenes().load(name);
    frame();
}

namespace {

// Climbs through the parents because a path look-up lands directly on its target and may have
// passed a doomed ancestor without checking it. first_named needs no climb: it comes down from a
// root and stops at the first doomed object.
bool waits_for_destruction(const GameObject& o) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p->destroy_pending()) return true;
    return false;
}

bool seen(const GameObject& o, bool active_only) {
    return !waits_for_destruction(o) && (!active_only || o.active_in_hierarchy());
}

// Pre-order from `o`; a subtree whose top is not seen is left out whole.
GameObject* first_named(GameObject& o, std::string_view name, bool active_only) {
    if (o.destroy_pending() || (active_only && !o.active_in_hierarchy())) return nullptr;
    if (o.name() == name) return &o;
    for (std::size_t i = 0; i < o.child_count(); ++i)
        if (GameObject* found = first_named(o.child(i), name, active_only)) return found;
    return nullptr;
}

// Any '/' selects the path form, even a leading one: "Box" searches whole subtrees, while "/Box"
// matches root objects only.
GameObject* look_up(const World& world, std::string_view path, bool active_only) {
    if (path.find('/') == std::string_view::npos) {
        for (std::size_t i = 0; i < world.root_count(); ++i)
            if (GameObject* found = first_named(world.root(i), path, active_only)) return found;
        return nullptr;
    }
    // A path (a leading '/' allowed) starts at a root of that name; the first such root with
    // an object seen at the rest of the path wins.
    if (path.front() == '/') path.remove_prefix(1);
    // For "Shelf/Box" the slash is at 5: the root must be called "Shelf" and "Box" is looked up
    // below it. With no slash left, the root itself is the candidate.
    const std::size_t slash = path.find('/');
    for (std::size_t i = 0; i < world.root_count(); ++i) {
        GameObject& root = world.root(i);
        if (root.name() != path.substr(0, slash)) continue;
        GameObject* candidate = &root;
        if (slash != std::string_view::npos) {
            Transform* t = root.transform().find(path.substr(slash + 1));
            candidate = t ? &t->game_object() : nullptr;
        }
        if (candidate && seen(*candidate, active_only)) return candidate;
    }
    return nullptr;
}

}  // namespace

// The second search runs only after the first has failed, to tell a switched-off object from an
// absent one in the message. An object waiting for destruction is reported as absent.
GameObject& EngineHarness::object(std::string_view path) const {
    if (GameObject* found = look_up(world(), path, true)) return *found;
    throw HarnessError("no active object \"" + std::string(path) + "\"" +
                       (look_up(world(), path, false) ? " (there is an inactive one)" : ""));
}

void EngineHarness::throw_no_component(std::string_view path, const char* type) {
    throw HarnessError("no component " + std::string(type) + " on \"" + std::string(path) + "\"");
}

GameObject* EngineHarness::find_including_inactive(std::string_view path) const {
    return look_up(world(), path, false);
}

int EngineHarness::frames_for(double seconds) const {
    // Floor of the quotient plus a half sends halves upward on both sides of zero, where
    // std::round would take -0.5 to -1. At 0.02 s a frame, 0.45 s is 22.5 frames and gives 23;
    // -0.009 s is -0.45 frames and gives 0.
    const double frames = std::floor(seconds / options_.frame_seconds + 0.5);
    if (frames < 0.0)
        throw HarnessError("cannot step " + std::to_string(seconds) + " s: a duration cannot be negative");
    // Tested while still a double, because converting a value too large for int is undefined
    // behaviour.
    if (frames > std::numeric_limits<int>::max()) throw HarnessError("cannot step " + std::to_string(seconds) + " s at once");
    return static_cast<int>(frames);
}

// The hook comes after the engine's frame, so an override sees the state that frame left behind.
void EngineHarness::frame() {
    engine.run_frame(options_.frame_seconds);
    after_frame();
}

void EngineHarness::step_frames(int count) {
    // Without this check a negative count would skip the loop and pass for a successful step of no
    // frames.
    if (count < 0) throw HarnessError("cannot step " + std::to_string(count) + " frames");
    for (int i = 0; i < count; ++i) frame();
}

void EngineHarness::step(double seconds) { step_frames(frames_for(seconds)); }

double EngineHarness::now() const { return engine.time().time(); }

std::string EngineHarness::log_text() const {
    std::string all;
    for (const std::string& line : engine.log().texts()) all += line + "\n";
    return all;
}

}  // namespace rg::test
