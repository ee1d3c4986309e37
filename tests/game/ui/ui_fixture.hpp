#pragma once
// A level for the HUD tests: a scratch copy of the game's content with a build list of its own
// (0 the shipped menu, 1 the test scene), frames of 1/50 s, and helpers that build the HUD's
// widgets as content would.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/input.hpp"
#include "engine/input/input_event.hpp"
#include "engine/scene/scene_manager.hpp"
#include "support/game_fixture.hpp"

namespace game::test {

using json = nlohmann::json;

// Widgets as a scene file writes them.
inline json rect(float x0, float y0, float x1, float y1) {
    return {{"type", "RectTransform"}, {"anchor_min", {x0, y0}}, {"anchor_max", {x1, y1}},
            {"offset_min", {0, 0}}, {"offset_max", {0, 0}}};
}
inline json widget(const std::string& name, json components, json children = json::array()) {
    return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}
inline json button(const std::string& name) {
    return widget(name, json::array({rect(0.4f, 0.4f, 0.6f, 0.6f), {{"type", "Image"}}, {{"type", "Button"}}}));
}
inline json object_ref(const std::string& path) { return {{"object", path}}; }

class UiLevel : public GameFixture {
protected:
    UiLevel()
        : GameFixture({.frame_seconds = 0.02,
                       .content = ContentSource::scratch,
                       .build_list = {"scenes/menu", "scenes/ui_1"}}) {
        engine.set_input_feed([this](rg::Input& input) {
            for (const rg::InputEvent& event : pending_) input.apply(event);
            pending_.clear();
        });
    }

    /// Writes `objects` as scene 1 and loads it (one frame runs).
    void play(const json& objects) {
        write_content("scenes/ui_1.json", json{{"scene", "ui_1"}, {"objects", objects}}.dump());
        load_scene(1);
        ASSERT_EQ(scenes().active_index(), 1) << "the test scene was refused:\n" << log_text();
    }

    /// Runs one frame with these input events.
    void frame_with(std::vector<rg::InputEvent> events) {
        pending_ = std::move(events);
        frame();
    }
    /// One frame in which `k` is pressed, then one in which it is let go.
    void press(rg::Key k) {
        frame_with({rg::KeyEvent{k, true}});
        frame_with({rg::KeyEvent{k, false}});
    }

private:
    std::vector<rg::InputEvent> pending_;
};

}  // namespace game::test
