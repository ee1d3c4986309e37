#pragma once
// Scenes baked from their files: a scratch content folder, an engine with a SceneManager,
// physics (colliders register as in the game) and a NavigationWorld.

#include <string>

#include "../content/content_test_support.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/scene_manager.hpp"
#include "nav_test_level.hpp"

namespace rg::nav_test {

/// One object entry with a BoxCollider of `size` at `position`; `extra` is spliced into the
/// object ("rotation": ..., "scale": ...) and `collider_extra` into the collider.
inline std::string box_object(const std::string& name, const std::string& position, const std::string& size,
                              const std::string& extra = "", const std::string& collider_extra = "") {
    return R"({"name": ")" + name + R"(", "position": )" + position + extra +
           R"(, "components": [{"type": "BoxCollider", "size": )" + size + collider_extra + "}]}";
}

/// A scene file named `name` with `settings` (a JSON object text, "" for none) and objects.
inline std::string scene_file(const std::string& name, const std::string& settings, const std::string& objects) {
    std::string text = R"({"scene": ")" + name + R"(", )";
    if (!settings.empty()) text += R"("settings": )" + settings + ", ";
    return text + R"("objects": [)" + objects + "]}";
}

class NavSceneFixture : public NavFixture {
public:
    NavSceneFixture() {
        register_physics_types(engine.types());
        engine.add_system<PhysicsWorld>(engine);
    }

    /// Writes the build list (scene files given as "name" -> text) and loads `first`.
    void load_scenes(const std::vector<std::pair<std::string, std::string>>& files, const std::string& first) {
        std::string list;
        for (const auto& [stem, text] : files) {
            folder.write("scenes/" + stem + ".json", text);
            list += std::string(list.empty() ? "" : ", ") + "\"scenes/" + stem + "\"";
        }
        folder.write("scenes/build.json", R"({"scenes": [)" + list + "]}");
        scenes = &engine.add_system<SceneManager>(engine, folder.root());
        load(first);
    }
    void load(const std::string& stem) {
        scenes->load(stem);
        engine.run_frame(frame);
    }
    /// Kept log lines that start with `prefix`.
    std::vector<std::string> lines_starting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& t : engine.log().texts())
            if (t.rfind(prefix, 0) == 0) out.push_back(t);
        return out;
    }

    test::ContentFolder folder;
    SceneManager* scenes = nullptr;
};

}  // namespace rg::nav_test
