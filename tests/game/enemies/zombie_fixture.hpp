#pragma once
// A level for zombie tests: the shipped content read in place, a flat navigation mesh, an
// optional level manager, and scenes built from scene text that may place copies of the
// zombie templates. Frames are 1/50 s (one fixed step each); look-ups see active objects only.

#include <cctype>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/log/log.hpp"
#include "engine/nav/navigation.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/score_controller.hpp"
#include "support/game_fixture.hpp"

namespace game::test {

inline constexpr double kFrame = 0.02;

/// A case's label as a test name: letters and digits, the rest turned into '_'.
inline std::string case_name(std::string name) {
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
}

class ZombieLevel : public GameFixture {
protected:
    ZombieLevel() : GameFixture({.frame_seconds = kFrame}) {
        rg::NavBuildInput ground;
        ground.add_box({0, -0.5f, 0}, {40, 0.5f, 40}, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(engine.system<rg::NavigationWorld>()->bake(ground).ok);
    }

    /// A level manager on "#GameManager", as every mission has.
    GameManager& add_level_manager(bool attacks_player_mission = false, bool player_moves = true) {
        rg::GameObject& holder = engine.world().create("#GameManager");
        holder.set_tag("GameManager");
        holder.set_active(false);
        auto& manager = holder.add<GameManager>();
        manager.AttacksPlayerMission = attacks_player_mission;
        manager.playerMoves = player_moves;
        holder.set_active(true);
        return manager;
    }

    bool reloading() { return engine.shared<GameManager>().reloading; }
    int score() { return ScoreController::GetScore(engine); }
    bool logged(std::string_view text) { return engine.log().contains(text); }
};

}  // namespace game::test
