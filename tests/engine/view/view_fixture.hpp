#pragma once
// A fresh engine with the view types, a 1280 x 720 screen and a main camera at the origin
// looking along +Z.

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/world.hpp"
#include "engine/view/view.hpp"

namespace rg::test {

struct ViewTest : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    Screen& screen = engine.shared<Screen>();
    Camera* camera = nullptr;

    ViewTest() {
        register_view_types(engine.types());
        screen.width = 1280;
        screen.height = 720;
        camera = &make_camera("Main Camera", "MainCamera");
    }

    Camera& make_camera(const std::string& name, const std::string& tag) {
        GameObject& o = world.create(name);
        o.set_tag(tag);
        return o.add<Camera>();
    }
};

}  // namespace rg::test
