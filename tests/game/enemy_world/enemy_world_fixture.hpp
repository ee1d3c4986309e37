#pragma once
// An engine with the standard services and the game's types, scenes built from scene text, and
// frames of a fixed length.

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/engine_services.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/register_game_types.hpp"

namespace game::test {

class EnemyWorld : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.02;

    rg::Engine engine;

    EnemyWorld() {
        rg::install_engine_services(engine, {.content_root = RG_TEST_CONTENT_DIR});
        game::register_game_types(engine.types());
    }

    /// Builds `objects_json` (the members of a scene's "objects" list) into the world, in order.
    void build(std::string_view objects_json) {
        const std::string text = R"({"scene": "Enemy world test", "objects": [)" + std::string(objects_json) + "]}";
        auto result = engine.system<rg::SceneManager>()->content().load_scene_text(text, "enemy_world_test.json");
        ASSERT_TRUE(result.ok()) << result.error;
        engine.world().adopt_roots(std::move(result.scene.roots));
    }

    rg::GameObject& object(std::string_view path) {
        rg::GameObject* found = engine.world().find(path);
        EXPECT_NE(found, nullptr) << "no object " << path;
        return *found;
    }

    template <class T>
    T& component(std::string_view path) {
        T* found = object(path).get<T>();
        EXPECT_NE(found, nullptr) << "no component on " << path;
        return *found;
    }

    void frame() { engine.run_frame(kFrame); }
    /// Runs whole frames covering `seconds` of game time.
    void run_for(double seconds) { engine.run_frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }

    rg::NavigationWorld& nav() { return *engine.system<rg::NavigationWorld>(); }
};

}  // namespace game::test
