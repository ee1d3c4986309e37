/*
 * Folds a stream of input events into state that can be polled: what is held now, what changed
 * this frame and how far things moved. apply hands an event to the tap, then to the code for its
 * type, which updates the held bits, the edge bits, the touch list or the motion sums. begin_frame
 * wipes the per-frame part and must run before a new frame's events, or old edges and deltas would
 * be read again. The queries change nothing; axis combines this state with the values put in by
 * add_axis.
 */
#include "engine/input/input.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/input/overloaded.hpp"

namespace rg {
namespace {

bool is_live(const Touch& touch) {
    return touch.phase != TouchPhase::ended && touch.phase != TouchPhase::canceled;
}

}  // namespace

void Input::begin_frame() {
    keys_down_.reset();
    keys_up_.reset();
    buttons_down_.reset();
    buttons_up_.reset();
    mouse_delta_ = glm::vec2(0.0f);
    scroll_ = glm::vec2(0.0f);
    // Must come before the loop below, which would turn an ended touch back into a live,
    // stationary one.
    std::erase_if(touches_, [](const Touch& touch) { return !is_live(touch); });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::stationary;
        touch.delta = glm::vec2(0.0f);
    }
    for (ExtraAxis& axis : extra_axes_) {
        axis.value = 0.0f;
    }
}

void Input::apply(const InputEvent& event) {
    if (tap_) tap_(event);
    std::visit(Overloaded{
                   [this](const KeyEvent& e) { apply_key(e); },
                   [this](const MouseButtonEvent& e) { apply_button(e); },
                   [this](const MouseMotionEvent& e) {
                       mouse_position_ = e.position;
                       // Summed, since several motions can arrive in one frame: deltas of 3 and 4
                       // pixels read as 7, while the position is just the latest.
                       mouse_delta_ += e.delta;
                   },
                   [this](const ScrollEvent& e) { scroll_ += e.steps; },
                   [this](const TouchEvent& e) { apply_touch(e); },
                   [this](const FocusEvent& e) {
                       if (e.gained) {
                           has_focus_ = true;
                       } else {
                           lose_focus();
                       }
                   },
                   [this](const QuitEvent&) { quit_requested_ = true; },
               },
               event);
}

void Input::apply_key(const KeyEvent& event) {
    const std::size_t i = index(event.key);
    assert(i < key_count && "not a Key value");
    // Equal means no change: a second down for a held key, or an up for a key not held. Returning
    // here keeps such events from setting an edge bit.
    if (event.down == keys_held_.test(i)) {
        return;
    }
    keys_held_.set(i, event.down);
    (event.down ? keys_down_ : keys_up_).set(i);
}

void Input::apply_button(const MouseButtonEvent& event) {
    // Taken before the early return, so an event that changes no button still updates the pointer;
    // mouse_delta_ is left alone.
    mouse_position_ = event.position;
    const std::size_t i = index(event.button);
    assert(i < mouse_button_count && "not a MouseButton value");
    if (event.down == buttons_held_.test(i)) {
        return;
    }
    buttons_held_.set(i, event.down);
    (event.down ? buttons_down_ : buttons_up_).set(i);
}

void Input::apply_touch(const TouchEvent& event) {
    Touch* touch = find_live_touch(event.id);
    if (event.phase == TouchPhase::began) {
        if (touch == nullptr) {
            // Touches that ended this frame still count towards the limit. Later events of a
            // finger turned away here find no live touch and are dropped.
            if (touches_.size() >= max_touches) {
                return;
            }
            touch = &touches_.emplace_back();
            touch->id = event.id;
        }
        touch->position = event.position;
        touch->delta = glm::vec2(0.0f);
        touch->phase = TouchPhase::began;
        return;
    }
    if (touch == nullptr) {
        return;
    }
    const glm::vec2 step = event.position - touch->position;
    // Landing at x = 10, then moving to 13 and 15 in the same frame, gives a delta of 5 with the
    // phase still began.
    touch->delta += step;
    touch->position = event.position;
    switch (event.phase) {
        case TouchPhase::moved:
        case TouchPhase::stationary:
            // A touch that began this frame keeps reading as began, so no landing is missed.
            if (touch->phase == TouchPhase::stationary && step != glm::vec2(0.0f)) {
                touch->phase = TouchPhase::moved;
            }
            break;
        case TouchPhase::ended:
        case TouchPhase::canceled:
            touch->phase = event.phase;
            break;
        case TouchPhase::began:
            break;
    }
}

void Input::lose_focus() {
    has_focus_ = false;
    // The held bits are copied to the up bits before they are cleared; or-ing keeps releases
    // already seen this frame.
    keys_up_ |= keys_held_;
    keys_held_.reset();
    buttons_up_ |= buttons_held_;
    buttons_held_.reset();
    for (Touch& touch : touches_) {
        if (is_live(touch)) {
            touch.phase = TouchPhase::canceled;
        }
    }
}

// At most one live touch has a given id, because began reuses a live one, so the first match is
// the right one. The pointer is good until touches_ grows or shrinks.
Touch* Input::find_live_touch(int id) {
    for (Touch& touch : touches_) {
        if (touch.id == id && is_live(touch)) {
            return &touch;
        }
    }
    return nullptr;
}

const Touch* Input::find_touch(int id) const {
    // Latest first: a finger lifted and a new one with the same id landed in one frame gives
    // the new one.
    for (auto it = touches_.rbegin(); it != touches_.rend(); ++it) {
        if (it->id == id) {
            return &*it;
        }
    }
    return nullptr;
}

bool Input::key(std::string_view name) const {
    const auto k = key_from_name(name);
    return k && key(*k);
}

bool Input::key_down(std::string_view name) const {
    const auto k = key_from_name(name);
    return k && key_down(*k);
}

bool Input::key_up(std::string_view name) const {
    const auto k = key_from_name(name);
    return k && key_up(*k);
}

bool Input::any_key() const { return keys_held_.any() || buttons_held_.any(); }

bool Input::any_key_down() const { return keys_down_.any() || buttons_down_.any(); }

float Input::axis(std::string_view name) const {
    const float extra = extra_axis(name);
    if (name == "Mouse X") {
        return mouse_delta_.x / pixels_per_mouse_axis_unit + extra;
    }
    if (name == "Mouse Y") {
        return mouse_delta_.y / pixels_per_mouse_axis_unit + extra;
    }
    if (name == "Horizontal") {
        // With D held and an extra 0.5, the sum of 1.5 is cut to 1; with A held it gives -0.5.
        return std::clamp(key_axis(Key::d, Key::right, Key::a, Key::left) + extra, -1.0f, 1.0f);
    }
    if (name == "Vertical") {
        return std::clamp(key_axis(Key::w, Key::up, Key::s, Key::down) + extra, -1.0f, 1.0f);
    }
    if (name == "Mouse ScrollWheel") {
        return scroll_.y + extra;
    }
    return extra;
}

void Input::add_axis(std::string_view name, float value) {
    assert(std::isfinite(value) && "axis values must be finite");
    for (ExtraAxis& axis : extra_axes_) {
        if (axis.name == name) {
            axis.value += value;
            return;
        }
    }
    extra_axes_.push_back(ExtraAxis{std::string(name), value});
}

float Input::extra_axis(std::string_view name) const {
    for (const ExtraAxis& axis : extra_axes_) {
        if (axis.name == name) {
            return axis.value;
        }
    }
    return 0.0f;
}

float Input::key_axis(Key positive, Key positive_alt, Key negative, Key negative_alt) const {
    // Two keys for one side count once, so D and right arrow together still give 1.
    const bool plus = key(positive) || key(positive_alt);
    const bool minus = key(negative) || key(negative_alt);
    return static_cast<float>(static_cast<int>(plus) - static_cast<int>(minus));
}

}  // namespace rg
