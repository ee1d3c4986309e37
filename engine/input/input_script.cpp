#include "engine/input/input_script.hpp"

#include <fstream>
#include <sstream>

#include "engine/input/overloaded.hpp"

namespace rg {

InputScriptResult InputScript::load(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) {
        text << file.rdbuf();
    }
    if (!file) {
        return {std::nullopt, path.string() + ": cannot be read"};
    }
    return parse(text.str(), path.string());
}

void InputScript::feed(Input& input, double now) {
    for (const InputEvent& release : pending_releases_) {
        input.apply(release);
    }
    pending_releases_.clear();
    while (next_ < steps_.size() && steps_[next_].time <= now) {
        play(steps_[next_].action, input);
        ++next_;
    }
}

void InputScript::play(const Action& action, Input& input) {
    const glm::vec2 pointer = input.mouse_position();
    std::visit(
        Overloaded{
            [&](const KeyEvent& e) { input.apply(e); },
            [&](const Tap& e) {
                input.apply(KeyEvent{e.key, true});
                pending_releases_.emplace_back(KeyEvent{e.key, false});
            },
            [&](const Press& e) {
                input.apply(MouseButtonEvent{e.button, e.down, e.at.value_or(pointer)});
            },
            [&](const Click& e) {
                const glm::vec2 at = e.at.value_or(pointer);
                input.apply(MouseButtonEvent{e.button, true, at});
                pending_releases_.emplace_back(MouseButtonEvent{e.button, false, at});
            },
            [&](const MoveBy& e) { input.apply(MouseMotionEvent{pointer + e.delta, e.delta}); },
            [&](const MoveTo& e) {
                input.apply(MouseMotionEvent{e.position, e.position - pointer});
            },
            [&](const ScrollEvent& e) { input.apply(e); },
            [&](const TouchStep& e) {
                // Ending without a place: the touch ends where it is.
                const Touch* touch = input.find_touch(e.id);
                const glm::vec2 here = touch != nullptr ? touch->position : glm::vec2(0.0f);
                input.apply(TouchEvent{e.id, e.phase, e.at.value_or(here)});
            },
            [&](const FocusEvent& e) { input.apply(e); },
            [&](const QuitEvent& e) { input.apply(e); },
        },
        action);
}

}  // namespace rg
