// Feeds arbitrary bytes to the content loader, once as a scene file and once as a template
// file, in a fresh engine with two registered types and a content folder holding a small
// valid template (plus one that contains itself). Whatever is refused must say why, starting
// with the file's name; whatever loads must survive joining the world, a frame, cloning and
// teardown.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_library.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"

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
    }
    ~FuzzContent() {
        std::error_code ignored;
        std::filesystem::remove_all(outer_, ignored);
    }
    const std::filesystem::path& root() const { return root_; }

private:
    std::filesystem::path outer_;
    std::filesystem::path root_;
};

const FuzzContent& content_folder() {
    static const FuzzContent folder;
    return folder;
}

void expect_refusal(const std::string& error, const std::string& file) {
    if (error.rfind(file + ": ", 0) != 0) std::abort();  // a refusal names its file, then says why
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rg::Engine engine;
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
    return 0;
}
