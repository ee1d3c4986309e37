#pragma once
// A level for the look, sight and movement tests: a scratch copy of the game's content with a
// build list of its own (0 menu, 1 to 3 test scenes, so scene number 2 can be played), frames
// of one fixed step (1/50 s), and input events fed to the next frame.

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/input.hpp"
#include "engine/input/input_event.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/view/zoom_state.hpp"
#include "support/game_fixture.hpp"

namespace game::test {

using json = nlohmann::json;

inline constexpr double kFrame = 0.02;

class ViewLevel : public GameFixture {
protected:
    ViewLevel()
        : GameFixture({.frame_seconds = kFrame,
                       .content = ContentSource::scratch,
                       .build_list = {"scenes/menu", "scenes/view_1", "scenes/view_2", "scenes/view_3"}}) {
        engine.set_input_feed([this](rg::Input& input) {
            for (const rg::InputEvent& event : pending_) input.apply(event);
            pending_.clear();
        });
    }

    /// Writes `objects` as test scene `number` (1 to 3) and loads it (one frame runs).
    void play(int number, const json& objects) {
        const std::string name = "view_" + std::to_string(number);
        write_content("scenes/" + name + ".json", json{{"scene", name}, {"objects", objects}}.dump());
        load_scene(number);
        ASSERT_EQ(scenes().active_index(), number) << "the test scene was refused:\n" << log_text();
    }

    /// Runs one frame with these input events.
    void frame_with(std::vector<rg::InputEvent> events) {
        pending_ = std::move(events);
        frame();
    }

    static rg::InputEvent mouse_move(glm::vec2 delta) { return rg::MouseMotionEvent{{640, 360}, delta}; }
    static rg::InputEvent mouse(rg::MouseButton button, bool down) { return rg::MouseButtonEvent{button, down, {640, 360}}; }
    static rg::InputEvent key(rg::Key k, bool down) { return rg::KeyEvent{k, down}; }
    static rg::InputEvent touch(int id, rg::TouchPhase phase, glm::vec2 at) { return rg::TouchEvent{id, phase, at}; }

    /// The touch-control layer as the levels have it: a canvas, the layer panel and a
    /// full-screen look area.
    static json touch_layer() {
        const json full = {{"type", "RectTransform"}, {"anchor_min", {0, 0}}, {"anchor_max", {1, 1}},
                           {"offset_min", {0, 0}}, {"offset_max", {0, 0}}};
        json look = {{"name", "Look"},
                     {"components", json::array({full, {{"type", "Image"}, {"color", {0, 0, 0, 0}}}, {{"type", "LookArea"}}})}};
        json panel = {{"name", "TouchControls"},
                      {"components", json::array({full, {{"type", "TouchControls"}}})},
                      {"children", json::array({look})}};
        return {{"name", "HUD"},
                {"components", json::array({{{"type", "Canvas"}, {"render_mode", "screen overlay"}}})},
                {"children", json::array({panel})}};
    }

    /// Sets the weapon's class-wide zoom flag. Only the weapon controller writes it in the game;
    /// these tests have no weapon, so they write the same bytes through a copy of its layout.
    void set_zoomed(bool zoomed) {
        struct Layout {
            bool zoomed;
            float buttonMultipler;
        };
        static_assert(std::is_standard_layout_v<ZoomState> && std::is_trivially_copyable_v<ZoomState>);
        static_assert(sizeof(Layout) == sizeof(ZoomState) && alignof(Layout) == alignof(ZoomState));
        ZoomState& state = engine.shared<ZoomState>();
        const Layout layout{zoomed, state.buttonMultipler()};
        std::memcpy(static_cast<void*>(&state), &layout, sizeof layout);
        ASSERT_EQ(state.zoomed(), zoomed);
    }

private:
    std::vector<rg::InputEvent> pending_;
};

}  // namespace game::test
