// Feeds arbitrary bytes to the content loader: as a scene file, as a template file and as a
// build list. Each input gets a fresh engine with the component types the game has (the
// engine's, then the game's own, registered as the game registers them), two small test types,
// and the animation system that controller and clip fields load through. The other systems
// are left out, as module tests leave them out: the loader needs none, and building a physics
// world for every input would cost more than the rest of the run. The content folder holds a
// small valid template (plus one that contains itself), a scene and a build list.
//
// Whatever is refused must say why, starting with the file's name; whatever loads must survive
// joining the world, a frame, cloning and teardown; a build list's accepted entries must be
// well-formed names that load or are refused, never resolving outside the content folder.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/assets.hpp"
#include "engine/content/content_library.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/anim/animation.hpp"
#include "engine/audio/audio.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/render.hpp"
#include "engine/render_data/effects.hpp"
#include "engine/services/services.hpp"
#include "engine/ui/ui.hpp"
#include "engine/view/view.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/scene/build_list.hpp"
#include "game/register_game_types.hpp"

namespace {

class Walker : public rg::Behaviour {
public:
    float speed = 1.0f;
    int count = 0;
    bool running = false;
    std::string label;
    glm::vec3 offset{0.0f};
    rg::Ref<rg::GameObject> target;
    rg::Ref<Walker> partner;
    std::vector<rg::Ref<rg::GameObject>> targets;

    static void describe(rg::TypeBuilder<Walker>& t) {
        t.field("speed", &Walker::speed);
        t.field("count", &Walker::count);
        t.field("running", &Walker::running);
        t.field("label", &Walker::label);
        t.field("offset", &Walker::offset);
        t.field("target", &Walker::target);
        t.field("partner", &Walker::partner);
        t.field("targets", &Walker::targets);
    }
};

class Anchor : public rg::Component {
public:
    int value = 0;
    rg::Ref<rg::Transform> pivot;
    static void describe(rg::TypeBuilder<Anchor>& t) {
        t.field("value", &Anchor::value);
        t.field("pivot", &Anchor::pivot);
    }
};

/// The content folder, made on first use and removed when the process ends.
class FuzzContent {
public:
    FuzzContent() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rg_fuzz_content_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        outer_ = pattern;
        root_ = outer_ / "content";
        std::filesystem::create_directories(root_ / "Prefabs");
        std::ofstream(root_ / "Prefabs/Crate.json") << R"({"template": "Crate", "root": {"name": "Crate",
            "components": [{"type": "Walker", "target": {"object": "Crate/Lid"}}, {"type": "Anchor", "value": 2}],
            "children": [{"name": "Lid", "position": [0, 1, 0]}]}})";
        std::ofstream(root_ / "Prefabs/Loop.json")
            << R"({"template": "Loop", "root": {"name": "Loop", "children": [{"template": "Prefabs/Loop"}]}})";
        std::filesystem::create_directories(root_ / "scenes");
        std::ofstream(root_ / "scenes/build.json") << R"({"scenes": ["scenes/yard"]})";
        std::ofstream(root_ / "scenes/yard.json")
            << R"({"scene": "Yard", "objects": [{"template": "Prefabs/Crate"}, {"name": "Post"}]})";
        canonical_root_ = std::filesystem::canonical(root_);
    }
    ~FuzzContent() {
        std::error_code ignored;
        std::filesystem::remove_all(outer_, ignored);
    }
    const std::filesystem::path& root() const { return root_; }
    /// True if `file` (resolved) lies inside the content folder.
    bool holds(const std::filesystem::path& file) const {
        std::error_code ec;
        const std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
        if (ec) return false;
        const auto mismatch = std::mismatch(canonical_root_.begin(), canonical_root_.end(), real.begin(), real.end());
        return mismatch.first == canonical_root_.end();
    }

private:
    std::filesystem::path outer_;
    std::filesystem::path root_;
    std::filesystem::path canonical_root_;
};

const FuzzContent& content_folder() {
    static const FuzzContent folder;
    return folder;
}

void expect_refusal(const std::string& error, const std::string& file) {
    if (error.rfind(file + ": ", 0) != 0) std::abort();  // a refusal names its file, then says why
}

/// Reads `text` as a build list; an accepted list's entries are loaded as scenes.
void fuzz_build_list(std::string_view text, rg::ContentLibrary& library) {
    const std::string list_file = "content/scenes/build.json";
    const rg::BuildList list = rg::parse_build_list(text, list_file);
    if (!list.ok()) {
        expect_refusal(list.error, list_file);
        if (!list.scenes.empty()) std::abort();
        return;
    }
    constexpr std::size_t scenes_loaded = 4;  // enough to reach the files; more only costs time
    for (std::size_t i = 0; i < list.scenes.size() && i < scenes_loaded; ++i) {
        const std::string& entry = list.scenes[i];
        if (!rg::Assets::check_name(entry).empty()) std::abort();  // the list let a bad name through
        const rg::AssetPath file = library.assets().resolve(entry, "scene");
        if (file.ok() && !content_folder().holds(file.path)) std::abort();
        rg::SceneLoadResult scene = library.load_scene(entry);
        if (!scene.ok() && scene.error.empty()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rg::Engine engine;
    // The engine's types in the order install_engine_services registers them.
    rg::register_physics_types(engine.types());
    rg::register_nav_types(engine.types());
    rg::register_anim_types(engine.types());
    rg::register_audio_types(engine.types());
    rg::register_effects_types(engine.types());
    rg::register_view_types(engine.types());
    rg::register_services_types(engine.types());
    rg::register_ui_types(engine.types());
    rg::register_render_types(engine.types());
    engine.add_system<rg::AnimationSystem>(engine, content_folder().root());
    game::install_game(engine);
    engine.types().add<Walker>("Walker");
    engine.types().add<Anchor>("Anchor");
    rg::ContentLibrary library(engine, content_folder().root());

    const std::string scene_file = "content/scenes/fuzz.json";
    rg::SceneLoadResult scene = library.load_scene_text(text, scene_file);
    if (!scene.ok()) {
        expect_refusal(scene.error, scene_file);
        if (!scene.scene.roots.empty()) std::abort();
    } else {
        for (auto& root : scene.scene.roots) engine.world().adopt(std::move(root));
        engine.run_frame(1.0 / 60.0);
        if (engine.world().root_count() > 0) rg::instantiate(engine.world().root(0));
        engine.world().unload_scene();
    }

    const std::string template_file = "content/Prefabs/fuzz.json";
    rg::TemplateBuild built = library.load_template_text(text, template_file);
    if (!built.ok()) {
        expect_refusal(built.error, template_file);
        if (built.root) std::abort();
    } else {
        rg::instantiate(*built.root);
        engine.run_frame(1.0 / 60.0);
    }

    fuzz_build_list(text, library);
    return 0;
}
