#pragma once
/// What the platform tells the input state: one key, button, motion, scroll, touch, focus or
/// quit event at a time.
///
/// Coordinates are screen pixels with the origin at the bottom-left corner and y pointing up,
/// the same frame the UI uses; a pointer moving up has a positive y delta. The SDL translation
/// (sdl_input.hpp) and input scripts (input_script.hpp) produce these; tests build them by hand.

#include <cstddef>
#include <optional>
#include <string_view>
#include <variant>

#include <glm/vec2.hpp>

#include "engine/input/key.hpp"

namespace rg {

enum class MouseButton { left, right, middle };
inline constexpr std::size_t mouse_button_count = 3;

/// "left", "right" or "middle".
std::string_view mouse_button_name(MouseButton button);
/// The button with this name, ignoring ASCII case; empty for an unknown name.
std::optional<MouseButton> mouse_button_from_name(std::string_view name);

/// Where a touch is in its life. A touch is `began` in the frame its finger lands, then
/// `moved` or `stationary` in each later frame, and `ended` (lifted) or `canceled` (taken away
/// by the system, e.g. on focus loss) in its last frame.
enum class TouchPhase { began, moved, stationary, ended, canceled };

/// "began", "moved", "stationary", "ended" or "canceled".
std::string_view touch_phase_name(TouchPhase phase);

/// A key went down (`down` true) or came up. Key repeats are not events.
struct KeyEvent {
    Key key;
    bool down;
};

/// A mouse button went down or came up with the pointer at `position` (pixels).
struct MouseButtonEvent {
    MouseButton button;
    bool down;
    glm::vec2 position;
};

/// The pointer moved by `delta` pixels and is now at `position`.
struct MouseMotionEvent {
    glm::vec2 position;
    glm::vec2 delta;
};

/// The wheel turned: `steps.y` positive away from the user (scroll up), `steps.x` positive to
/// the right. One notch is one step; trackpads give fractions.
struct ScrollEvent {
    glm::vec2 steps;
};

/// A finger `id` began, moved, ended or was canceled at `position` (pixels). `stationary` is
/// taken as a move to the same place.
struct TouchEvent {
    int id;
    TouchPhase phase;
    glm::vec2 position;
};

/// The window gained (`gained` true) or lost keyboard and pointer focus.
struct FocusEvent {
    bool gained;
};

/// The user or the system asked the game to close.
struct QuitEvent {};

using InputEvent = std::variant<KeyEvent, MouseButtonEvent, MouseMotionEvent, ScrollEvent,
                                TouchEvent, FocusEvent, QuitEvent>;

}  // namespace rg
