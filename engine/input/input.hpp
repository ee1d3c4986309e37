#pragma once
/// The input state behaviours read each frame: keys, mouse buttons, pointer, wheel, touches,
/// focus, quit, and named axes.
///
/// The frame loop calls `begin_frame()` once at the start of every frame, then `apply()` for
/// each event the platform (or an input script) delivered since the last frame; behaviours
/// then read the queries below for the rest of the frame. "This frame" means between two
/// `begin_frame()` calls.
///
/// Coordinates are screen pixels, origin at the bottom-left corner, y up (as in the UI).
/// Mouse and touch are kept apart: a click is not a touch and a touch is not a click. The
/// touch-control layer merges them where the game wants either.
///
/// Single-threaded: use from the main thread only.

#include <bitset>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_event.hpp"
#include "engine/input/key.hpp"

namespace rg {

/// One finger on the screen, as seen this frame.
struct Touch {
    /// Stable for the touch's whole life; a lifted finger's id may be reused by a later touch.
    int id = 0;
    /// Pixels, origin bottom-left, y up.
    glm::vec2 position{0.0f};
    /// Pixels moved this frame; in the frame it began, moved since it landed.
    glm::vec2 delta{0.0f};
    TouchPhase phase = TouchPhase::began;
};

class Input {
public:
    /// Pointer motion in pixels that makes one unit of the "Mouse X" / "Mouse Y" axes.
    static constexpr float pixels_per_mouse_axis_unit = 10.0f;
    /// Most touches listed at once; a finger landing beyond that is ignored (screens track
    /// ten or so, and the limit keeps a runaway script from slowing every touch query).
    static constexpr std::size_t max_touches = 32;

    /// Starts a frame: forgets which keys and buttons went down or up, the pointer and wheel
    /// motion and the extra axis values of the last frame; touches that ended or were canceled
    /// are dropped and the others become `stationary` with zero delta until they move again.
    /// Held keys and buttons, the pointer position, focus and a quit request carry over.
    void begin_frame();

    /// Applies one event to this frame's state.
    /// - A key or button that goes down and up within one frame reads as went-down and went-up
    ///   that frame and not held afterwards. A down for an already held key, or an up for a key
    ///   that is not held (e.g. pressed before the window had focus), changes nothing.
    /// - Focus loss lets go of every held key and button (they read as went-up this frame) and
    ///   cancels every live touch, since their releases would go to another window.
    /// - A touch event for an id that is not live (other than `began`) is ignored; `began` for a
    ///   live id restarts that touch. A touch that begins and ends within one frame is seen once,
    ///   with phase `ended`.
    /// - Quit is remembered until the program ends.
    void apply(const InputEvent& event);

    /// Calls `tap` with every event `apply` is given, before it is applied, whoever applies it
    /// (the device layer, a script, the autopilot). The input recorder listens here. An empty
    /// function removes the tap. The tap must not call `apply`.
    void set_event_tap(std::function<void(const InputEvent&)> tap) { tap_ = std::move(tap); }

    // --- keyboard ---
    /// The key is held down now.
    bool key(Key key) const { return keys_held_.test(index(key)); }
    /// The key went down this frame.
    bool key_down(Key key) const { return keys_down_.test(index(key)); }
    /// The key came up this frame.
    bool key_up(Key key) const { return keys_up_.test(index(key)); }
    /// The same by key name (see key.hpp, case ignored); an unknown name reads false.
    bool key(std::string_view name) const;
    bool key_down(std::string_view name) const;
    bool key_up(std::string_view name) const;
    /// Some key or mouse button is held / went down this frame ("press any key").
    bool any_key() const;
    bool any_key_down() const;

    // --- mouse ---
    bool mouse_button(MouseButton button) const { return buttons_held_.test(index(button)); }
    bool mouse_button_down(MouseButton button) const { return buttons_down_.test(index(button)); }
    bool mouse_button_up(MouseButton button) const { return buttons_up_.test(index(button)); }
    /// Last known pointer position in pixels; (0, 0) until the pointer is first seen.
    glm::vec2 mouse_position() const { return mouse_position_; }
    /// Pointer motion this frame in pixels, y up.
    glm::vec2 mouse_delta() const { return mouse_delta_; }
    /// Wheel steps this frame: y positive for scrolling up, x positive to the right.
    glm::vec2 scroll() const { return scroll_; }

    // --- touch ---
    /// This frame's touches, in the order they began, including those that ended this frame.
    std::span<const Touch> touches() const { return touches_; }
    int touch_count() const { return static_cast<int>(touches_.size()); }
    /// The touch with this id seen this frame, or null. Valid until the next `apply` or
    /// `begin_frame`.
    const Touch* find_touch(int id) const;

    // --- window ---
    /// The user or the system asked to close; stays true once set.
    bool quit_requested() const { return quit_requested_; }
    /// The window has focus; true until a focus loss (headless runs always have focus).
    bool has_focus() const { return has_focus_; }

    // --- axes ---
    /// This frame's value of a named axis (names are exact, case counts):
    /// - "Mouse X", "Mouse Y": pointer motion this frame in pixels divided by
    ///   `pixels_per_mouse_axis_unit` (10 pixels make 1.0); "Mouse Y" is positive when the
    ///   pointer moves up. Not clamped.
    /// - "Horizontal": +1 for D or right arrow, -1 for A or left arrow; "Vertical": +1 for W or
    ///   up arrow, -1 for S or down arrow; both held cancel to 0. Clamped to [-1, 1] together
    ///   with extra values.
    /// - "Mouse ScrollWheel": wheel steps this frame (`scroll().y`).
    /// Extra values from `add_axis` are added to the above; any other name reads the sum of its
    /// extra values, and 0 if it has none.
    float axis(std::string_view name) const;

    /// Adds `value` to the named axis for this frame only (cleared by `begin_frame`). Layers
    /// above the platform use this, e.g. the touch controls feed "Mouse X" from drags.
    /// `value` must be finite.
    void add_axis(std::string_view name, float value);

private:
    struct ExtraAxis {
        std::string name;
        float value = 0.0f;
    };

    static std::size_t index(Key key) { return static_cast<std::size_t>(key); }
    static std::size_t index(MouseButton button) { return static_cast<std::size_t>(button); }

    void apply_key(const KeyEvent& event);
    void apply_button(const MouseButtonEvent& event);
    void apply_touch(const TouchEvent& event);
    void lose_focus();
    Touch* find_live_touch(int id);
    float extra_axis(std::string_view name) const;
    float key_axis(Key positive, Key positive_alt, Key negative, Key negative_alt) const;

    std::bitset<key_count> keys_held_;
    std::bitset<key_count> keys_down_;
    std::bitset<key_count> keys_up_;
    std::bitset<mouse_button_count> buttons_held_;
    std::bitset<mouse_button_count> buttons_down_;
    std::bitset<mouse_button_count> buttons_up_;
    glm::vec2 mouse_position_{0.0f};
    glm::vec2 mouse_delta_{0.0f};
    glm::vec2 scroll_{0.0f};
    std::vector<Touch> touches_;
    // Names stay once added and only their values reset each frame, so a layer that feeds an
    // axis every frame does not allocate every frame.
    std::vector<ExtraAxis> extra_axes_;
    bool quit_requested_ = false;
    bool has_focus_ = true;
    std::function<void(const InputEvent&)> tap_;
};

}  // namespace rg
