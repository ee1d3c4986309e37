#pragma once
// A level for zombie tests: a flat navigation mesh, an optional level manager, and scenes built
// from scene text that may place copies of the zombie templates. Frames are 1/50 s.

#include <cctype>
#include <memory>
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
#include "game/core/game_manager.hpp"
#include "game/core/score_controller.hpp"
#include "game/register_game_types.hpp"

namespace game::test {

inline constexpr double kFrame = 0.02;

/// A case's label as a test name: letters and digits, the rest turned into '_'.
inline std::string case_name(std::string name) {
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

class ZombieLevel : public ::testing::Test {
protected:
    rg::Engine engine;

    ZombieLevel() {
        rg::install_engine_services(engine, {.content_root = RG_TEST_CONTENT_DIR});
        game::register_game_types(engine.types());
        rg::NavBuildInput ground;
        ground.add_box({0, -0.5f, 0}, {40, 0.5f, 40}, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(engine.system<rg::NavigationWorld>()->bake(ground).ok);
    }

    /// Builds the objects of `objects_json` (the members of a scene's "objects" list) into the
    /// world, in order.
    void build(std::string_view objects_json) {
        const std::string text = R"({"scene": "Zombie test", "objects": [)" + std::string(objects_json) + "]}";
        auto result = engine.system<rg::SceneManager>()->content().load_scene_text(text, "zombie_test.json");
        ASSERT_TRUE(result.ok()) << result.error;
        engine.world().adopt_roots(std::move(result.scene.roots));
    }

    /// A level manager on "#GameManager", as every mission has.
    GameManager& add_level_manager(bool attacks_player_mission = false, bool player_moves = true) {
        rg::GameObject& object = engine.world().create("#GameManager");
        object.set_tag("GameManager");
        object.set_active(false);
        auto& manager = object.add<GameManager>();
        manager.AttacksPlayerMission = attacks_player_mission;
        manager.playerMoves = player_moves;
        object.set_active(true);
        return manager;
    }

    rg::GameObject& object(std::string_view path) {
        rg::GameObject* found = engine.world().find(path);
        EXPECT_NE(found, nullptr) << "no object " << path;
        return *found;
    }

    template <class T>
    T& component(std::string_view path) {
        T* found = object(path).get<T>();
        EXPECT_NE(found, nullptr);
        return *found;
    }

    /// Runs frames until `seconds` of game time have passed.
    void run_for(double seconds) { engine.run_frames(static_cast<int>(seconds / kFrame + 0.5), kFrame); }

    bool reloading() { return engine.shared<GameManager>().reloading; }
    int score() { return ScoreController::GetScore(engine); }
    bool logged(std::string_view text) { return engine.log().contains(text); }
};

}  // namespace game::test
