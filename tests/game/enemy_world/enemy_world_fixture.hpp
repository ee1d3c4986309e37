#pragma once
// The game harness over the shipped content, with frames of one fixed step (1/50 s) and
// look-ups of active objects only; the navigation mesh is each test's own to bake.

#include <gtest/gtest.h>

#include "engine/nav/navigation.hpp"
#include "support/game_fixture.hpp"

namespace game::test {

class EnemyWorld : public GameFixture {
protected:
    static constexpr double kFrame = 0.02;

    EnemyWorld() : GameFixture({.frame_seconds = kFrame}) {}

    rg::NavigationWorld& nav() { return *engine.system<rg::NavigationWorld>(); }
};

}  // namespace game::test
