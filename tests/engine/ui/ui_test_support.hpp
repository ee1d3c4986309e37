#pragma once
// Shared by the UI tests: an engine with the UI types and system, input fed per frame, and
// small helpers that build widgets.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/ui.hpp"

namespace rg::test {

struct UiFixture : ::testing::Test {
    Engine engine;
    UiSystem& ui;
    std::vector<InputEvent> pending;

    UiFixture() : ui(make_system(engine)) {
        engine.set_input_feed([this](Input& in) {
            for (const InputEvent& e : pending) in.apply(e);
            pending.clear();
        });
    }

    static UiSystem& make_system(Engine& e) {
        register_ui_types(e.types());
        return e.add_system<UiSystem>(e);
    }

    /// Runs one frame with these input events.
    void frame(std::vector<InputEvent> events = {}) {
        pending = std::move(events);
        engine.run_frame(1.0 / 60.0);
    }

    GameObject& canvas(const std::string& name = "Canvas", int sorting_order = 0) {
        GameObject& object = engine.world().create(name);
        object.add<Canvas>().sorting_order = sorting_order;
        return object;
    }

    /// A widget with a RectTransform and, unless told otherwise, an Image.
    GameObject& widget(GameObject& parent, const std::string& name, glm::vec2 anchor_min, glm::vec2 anchor_max,
                       glm::vec2 offset_min, glm::vec2 offset_max, bool with_image = true) {
        GameObject& object = engine.world().create(name, &parent);
        object.add<RectTransform>().set(anchor_min, anchor_max, offset_min, offset_max);
        if (with_image) object.add<Image>();
        return object;
    }

    /// A widget of fixed size with its bottom-left corner at `corner`, anchored bottom-left.
    GameObject& box(GameObject& parent, const std::string& name, glm::vec2 corner, glm::vec2 size) {
        return widget(parent, name, {0, 0}, {0, 0}, corner, corner + size);
    }

    static InputEvent mouse_down(glm::vec2 p, MouseButton b = MouseButton::left) { return MouseButtonEvent{b, true, p}; }
    static InputEvent mouse_up(glm::vec2 p, MouseButton b = MouseButton::left) { return MouseButtonEvent{b, false, p}; }
    static InputEvent mouse_move(glm::vec2 to, glm::vec2 delta) { return MouseMotionEvent{to, delta}; }
    static InputEvent touch(int id, TouchPhase phase, glm::vec2 p) { return TouchEvent{id, phase, p}; }
    static InputEvent key(Key k, bool down) { return KeyEvent{k, down}; }
};

inline void expect_rect(const UiRect& actual, const UiRect& wanted) {
    EXPECT_NEAR(actual.x, wanted.x, 1e-3f);
    EXPECT_NEAR(actual.y, wanted.y, 1e-3f);
    EXPECT_NEAR(actual.width, wanted.width, 1e-3f);
    EXPECT_NEAR(actual.height, wanted.height, 1e-3f);
}

}  // namespace rg::test
