/*
 * Maps one SDL event at a time to at most one engine event. `translate_sdl_event` picks the case
 * by event type, and small helpers convert key codes, buttons and positions; a helper that finds
 * no match returns empty, and so does the whole call. Mouse and finger positions take separate
 * paths but meet in the same space, drawable pixels with y up. The one thing remembered between
 * calls is the caller's `SdlFingerIds`, so events must be passed in the order SDL delivered them,
 * with the same object each time.
 */
#include "engine/input/sdl_input.hpp"

#include <algorithm>

#include <SDL.h>

namespace rg {
namespace {

// The range branches turn an offset in SDL's codes into the same offset in `Key`, so they rely on
// both sides listing these keys consecutively. Reordering or inserting inside those runs of `Key`
// would silently give wrong keys. Codes outside the runs go through the switch.
std::optional<Key> key_from_sdl(SDL_Keycode code) {
    // SDL letter codes are the lower-case characters: 'c' is 2 past `SDLK_a`, which gives `Key::a`
    // + 2 = `Key::c`.
    if (code >= SDLK_a && code <= SDLK_z) {
        return static_cast<Key>(static_cast<int>(Key::a) + (code - SDLK_a));
    }
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::digit_0) + (code - SDLK_0));
    }
    // The run starts at 1 because SDL puts keypad 0 after keypad 9, while `Key` puts it first.
    // Keypad 0 therefore has its own case in the switch.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) {
        return static_cast<Key>(static_cast<int>(Key::keypad_1) + (code - SDLK_KP_1));
    }
    // Stops at F12, the last function key `Key` has; F13 and up end in the default case.
    if (code >= SDLK_F1 && code <= SDLK_F12) {
        return static_cast<Key>(static_cast<int>(Key::f1) + (code - SDLK_F1));
    }
    switch (code) {
        case SDLK_KP_0: return Key::keypad_0;
        case SDLK_KP_PLUS: return Key::keypad_plus;
        case SDLK_KP_MINUS: return Key::keypad_minus;
        case SDLK_KP_MULTIPLY: return Key::keypad_multiply;
        case SDLK_KP_DIVIDE: return Key::keypad_divide;
        case SDLK_KP_PERIOD: return Key::keypad_period;
        case SDLK_KP_ENTER: return Key::keypad_enter;
        case SDLK_SPACE: return Key::space;
        case SDLK_RETURN: return Key::return_key;
        case SDLK_ESCAPE: return Key::escape;
        case SDLK_AC_BACK: return Key::escape;  // Android's back key, which SDL reports as AC Back
        case SDLK_TAB: return Key::tab;
        case SDLK_BACKSPACE: return Key::backspace;
        case SDLK_DELETE: return Key::delete_key;
        case SDLK_INSERT: return Key::insert;
        case SDLK_HOME: return Key::home;
        case SDLK_END: return Key::end;
        case SDLK_PAGEUP: return Key::page_up;
        case SDLK_PAGEDOWN: return Key::page_down;
        case SDLK_CAPSLOCK: return Key::caps_lock;
        case SDLK_LSHIFT: return Key::left_shift;
        case SDLK_RSHIFT: return Key::right_shift;
        case SDLK_LCTRL: return Key::left_ctrl;
        case SDLK_RCTRL: return Key::right_ctrl;
        case SDLK_LALT: return Key::left_alt;
        case SDLK_RALT: return Key::right_alt;
        case SDLK_UP: return Key::up;
        case SDLK_DOWN: return Key::down;
        case SDLK_LEFT: return Key::left;
        case SDLK_RIGHT: return Key::right;
        case SDLK_PLUS: return Key::plus;
        case SDLK_MINUS: return Key::minus;
        case SDLK_EQUALS: return Key::equals;
        case SDLK_COMMA: return Key::comma;
        case SDLK_PERIOD: return Key::period;
        case SDLK_SLASH: return Key::slash;
        case SDLK_BACKSLASH: return Key::backslash;
        case SDLK_SEMICOLON: return Key::semicolon;
        case SDLK_QUOTE: return Key::apostrophe;
        case SDLK_LEFTBRACKET: return Key::left_bracket;
        case SDLK_RIGHTBRACKET: return Key::right_bracket;
        case SDLK_BACKQUOTE: return Key::backquote;
        default: return std::nullopt;
    }
}

// Extra buttons, such as the side buttons SDL calls X1 and X2, give empty.
std::optional<MouseButton> button_from_sdl(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::left;
        case SDL_BUTTON_RIGHT: return MouseButton::right;
        case SDL_BUTTON_MIDDLE: return MouseButton::middle;
        default: return std::nullopt;
    }
}

// Window units to drawable pixels, per axis; 1 where a size is unknown.
glm::vec2 pixel_scale(const SdlScreen& screen) {
    // Each axis starts at 1 and is replaced only when both of its sizes are positive, which also
    // keeps the division away from zero.
    glm::vec2 scale(1.0f);
    for (int axis = 0; axis < 2; ++axis) {
        if (screen.window_size[axis] > 0.0f && screen.pixel_size[axis] > 0.0f) {
            scale[axis] = screen.pixel_size[axis] / screen.window_size[axis];
        }
    }
    return scale;
}

// The pixel height that y is flipped against.
float screen_height(const SdlScreen& screen) {
    // Falls back to the window height when the pixel height is unknown. `pixel_scale` leaves y at
    // scale 1 in that case, so the flip still subtracts like from like.
    return screen.pixel_size.y > 0.0f ? screen.pixel_size.y : screen.window_size.y;
}

// Scales first, then flips, because the height is in pixels. With a 800 x 600 window drawn at 1600
// x 1200, the point (100, 50) becomes (200, 1200 - 100) = (200, 1100).
glm::vec2 mouse_point(const SdlScreen& screen, Sint32 x, Sint32 y) {
    const glm::vec2 scale = pixel_scale(screen);
    return {static_cast<float>(x) * scale.x, screen_height(screen) - static_cast<float>(y) * scale.y};
}

// Finger coordinates run from 0 to 1 with y down, so y is flipped before scaling: (0.25, 0.25) on
// 1600 x 1200 pixels gives (400, 900).
glm::vec2 finger_point(const SdlScreen& screen, float x, float y) {
    // Pixel size is used only if both axes are known, so x and y never come out in different
    // units.
    const glm::vec2 size = screen.pixel_size.x > 0.0f && screen.pixel_size.y > 0.0f
                               ? screen.pixel_size
                               : screen.window_size;
    return {x * size.x, (1.0f - y) * size.y};
}

std::optional<InputEvent> translate_finger(const SDL_TouchFingerEvent& finger,
                                           const SdlScreen& screen, SdlFingerIds& fingers) {
    // Checked before `acquire`, so a touch made up from the mouse never takes an id.
    if (finger.touchId == SDL_MOUSE_TOUCHID) {
        return std::nullopt;
    }
    const glm::vec2 position = finger_point(screen, finger.x, finger.y);
    // Finger down is the one event that may take a new id; up and motion must find one already
    // held.
    if (finger.type == SDL_FINGERDOWN) {
        return TouchEvent{fingers.acquire(finger.touchId, finger.fingerId), TouchPhase::began,
                          position};
    }
    // A finger may be unknown here because `clear()` ran on focus loss while it was still down.
    // Its later moves and lift are ignored until it lands again.
    const std::optional<int> id = fingers.find(finger.touchId, finger.fingerId);
    if (!id) {
        return std::nullopt;
    }
    if (finger.type == SDL_FINGERUP) {
        // `id` is a copy, so the ended event still carries the number after it has been freed for
        // the next finger.
        fingers.release(finger.touchId, finger.fingerId);
        return TouchEvent{*id, TouchPhase::ended, position};
    }
    return TouchEvent{*id, TouchPhase::moved, position};
}

}  // namespace

int SdlFingerIds::acquire(std::int64_t device, std::int64_t finger) {
    if (const auto held = find(device, finger)) {
        return *held;  // a down without its up: keep the id it has
    }
    // Tries 0, 1, 2 and so on until no held finger has the number: with 0 and 2 held, the new
    // finger gets 1. The search ends after at most `size()` + 1 tries.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; })) {
        ++id;
    }
    fingers_.push_back(Finger{device, finger, id});
    return id;
}

// Device and finger must both match, since two touch devices may use the same finger number.
std::optional<int> SdlFingerIds::find(std::int64_t device, std::int64_t finger) const {
    for (const Finger& f : fingers_) {
        if (f.device == device && f.finger == finger) {
            return f.id;
        }
    }
    return std::nullopt;
}

// The remaining fingers keep their ids, as an id is stored with its finger and not taken from its
// position in the vector. An unknown finger changes nothing.
void SdlFingerIds::release(std::int64_t device, std::int64_t finger) {
    std::erase_if(fingers_, [&](const Finger& f) { return f.device == device && f.finger == finger; });
}

std::optional<InputEvent> translate_sdl_event(const SDL_Event& event, const SdlScreen& screen,
                                              SdlFingerIds& fingers) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes SDL send further key downs with `repeat` set; dropping them
            // leaves one press and one release.
            if (event.key.repeat != 0) {
                return std::nullopt;
            }
            const auto key = key_from_sdl(event.key.keysym.sym);
            if (!key) {
                return std::nullopt;
            }
            return KeyEvent{*key, event.type == SDL_KEYDOWN};
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const auto button = button_from_sdl(event.button.button);
            if (event.button.which == SDL_TOUCH_MOUSEID || !button) {
                return std::nullopt;
            }
            return MouseButtonEvent{*button, event.type == SDL_MOUSEBUTTONDOWN,
                                    mouse_point(screen, event.button.x, event.button.y)};
        }
        case SDL_MOUSEMOTION: {
            if (event.motion.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;
            }
            const glm::vec2 scale = pixel_scale(screen);
            // The movement is a difference, so it is scaled and its y negated, but the screen
            // height plays no part: `yrel` 5 at scale 2 gives -10.
            return MouseMotionEvent{
                mouse_point(screen, event.motion.x, event.motion.y),
                {static_cast<float>(event.motion.xrel) * scale.x,
                 -static_cast<float>(event.motion.yrel) * scale.y}};
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) {
                return std::nullopt;
            }
            // SDL reports opposite signs when the direction is flipped; multiplying by -1 turns
            // them back.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            glm::vec2 steps(event.wheel.preciseX, event.wheel.preciseY);
            if (steps == glm::vec2(0.0f)) {
                // Sources that fill only the whole steps.
                steps = {static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)};
            }
            return ScrollEvent{steps * flip};
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return translate_finger(event.tfinger, screen, fingers);
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                return FocusEvent{true};
            }
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // No ended events are sent for fingers still down, so the focus event is the sole
                // sign that their touches are over.
                fingers.clear();
                return FocusEvent{false};
            }
            return std::nullopt;
        // Going to the background is handled like losing focus, including the forgotten fingers.
        case SDL_APP_WILLENTERBACKGROUND:
            fingers.clear();
            return FocusEvent{false};
        case SDL_APP_DIDENTERFOREGROUND:
            return FocusEvent{true};
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            return QuitEvent{};
        default:
            return std::nullopt;
    }
}

}  // namespace rg
