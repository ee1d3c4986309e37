#pragma once
/// GameHarness: the engine harness (engine_fixture.hpp: content, engine and services, scene
/// building, look-ups, stepping) set up as the game sets up its engine (game::install_game:
/// the game's layer table, and every game behaviour type after the engine's own). Each game
/// folder's test fixture derives from GameFixture (or, for objects a test makes itself, from
/// GameHarness) and adds only what is its own: its frame length, its content and scenes, its
/// helpers.

#include <utility>

#include <gtest/gtest.h>

#include "game/register_game_types.hpp"
#include "support/engine_fixture.hpp"

namespace game::test {

using rg::test::ContentSource;
using rg::test::HarnessOptions;

class GameHarness : public rg::test::EngineHarness {
public:
    explicit GameHarness(HarnessOptions options = {}) : EngineHarness(std::move(options)) {
        install_game(engine);
    }
};

/// The game harness as a GoogleTest fixture.
class GameFixture : public ::testing::Test, public GameHarness {
protected:
    explicit GameFixture(HarnessOptions options = {}) : GameHarness(std::move(options)) {}
};

}  // namespace game::test
