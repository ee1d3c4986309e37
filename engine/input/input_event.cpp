/*
 * Turns mouse buttons and touch phases into their lower-case names, and button names back into
 * values, through tables indexed by the enum value.
 */
#include "engine/input/input_event.hpp"

#include <array>
#include <cassert>

#include "engine/input/ascii.hpp"

namespace rg {
namespace {

// The order must match MouseButton, as the value is the index: middle is 2, the third name.
constexpr std::array<std::string_view, mouse_button_count> mouse_button_names = {"left", "right",
                                                                                 "middle"};
// Same rule for TouchPhase: canceled is 4, the last entry.
constexpr std::array<std::string_view, 5> touch_phase_names = {"began", "moved", "stationary",
                                                               "ended", "canceled"};

}  // namespace

std::string_view mouse_button_name(MouseButton button) {
    const auto index = static_cast<std::size_t>(button);
    assert(index < mouse_button_count && "not a MouseButton value");
    return mouse_button_names[index];
}

std::optional<MouseButton> mouse_button_from_name(std::string_view name) {
    for (std::size_t i = 0; i < mouse_button_count; ++i) {
        // "RIGHT" matches at i = 1, which casts back to MouseButton::right.
        if (equals_ignoring_ascii_case(mouse_button_names[i], name)) {
            return static_cast<MouseButton>(i);
        }
    }
    return std::nullopt;
}

std::string_view touch_phase_name(TouchPhase phase) {
    const auto index = static_cast<std::size_t>(phase);
    assert(index < touch_phase_names.size() && "not a TouchPhase value");
    return touch_phase_names[index];
}

}  // namespace rg
