#pragma once
// A bare level for the effects tests: objects built straight into the world from scene-file
// text, frames of a length each suite picks, and key presses fed to the next frame.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/input/input.hpp"
#include "engine/input/input_event.hpp"
#include "support/game_fixture.hpp"

namespace game::test {

using json = nlohmann::json;

/// A component entry of a scene file.
inline json comp(const std::string& type, json fields = json::object()) {
    fields["type"] = type;
    return fields;
}
/// An object with components (and any other members in `extra`).
inline json thing(const std::string& name, std::vector<json> components, json extra = json::object()) {
    extra["name"] = name;
    extra["components"] = json(std::move(components));
    return extra;
}

class EffectsLevel : public GameFixture {
protected:
    explicit EffectsLevel(double frame_seconds = 0.02) : GameFixture({.frame_seconds = frame_seconds}) {
        engine.set_input_feed([this](rg::Input& input) {
            for (const rg::InputEvent& event : pending_) input.apply(event);
            pending_.clear();
        });
    }

    /// Builds `objects` (members of a scene file's "objects" list) as roots; no frame runs.
    void place(const json& objects) {
        std::string members = objects.dump();
        build(std::string_view(members).substr(1, members.size() - 2));
    }

    /// Runs one frame in which `key` goes down, and one in which it comes back up.
    void press(rg::Key key) {
        pending_ = {rg::KeyEvent{key, true}};
        frame();
        pending_ = {rg::KeyEvent{key, false}};
        frame();
    }

private:
    std::vector<rg::InputEvent> pending_;
};

}  // namespace game::test
