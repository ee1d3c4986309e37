#pragma once
/// Turns SDL2 events into the engine's input events. Only sdl_input.cpp includes SDL.
///
/// - Keys: SDL key codes (the layout's printed key), so "w" is the key labelled W. Key repeats
///   and keys without an engine name give nothing.
/// - Mouse: left, right and middle buttons, motion and wheel. Window coordinates are scaled to
///   drawable pixels and flipped to y up. Mouse events SDL makes up from touches are dropped,
///   and so are touches it makes up from the mouse: mouse and touch stay separate.
/// - Touch: SDL's normalized finger coordinates are scaled to drawable pixels, y up. Fingers
///   get small ids (0, 1, 2 ... lowest free first) that stay fixed while the finger is down.
/// - Window focus gained/lost, and app backgrounding on phones, become focus events;
///   SDL_QUIT and app termination become quit.
/// Anything else gives nothing.

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/input_event.hpp"

union SDL_Event;

namespace rg {

/// Window size in SDL's window units (what mouse events use, `SDL_GetWindowSize`) and in
/// drawable pixels (`SDL_GL_GetDrawableSize`); they differ on high-density screens. A zero
/// size leaves coordinates unscaled.
struct SdlScreen {
    glm::vec2 window_size{0.0f};
    glm::vec2 pixel_size{0.0f};
};

/// Gives SDL fingers (64-bit device and finger ids, any values) small stable touch ids.
class SdlFingerIds {
public:
    /// The id of a finger that just landed: the lowest id no other finger holds.
    int acquire(std::int64_t device, std::int64_t finger);
    /// The id held by a finger that is down, or empty.
    std::optional<int> find(std::int64_t device, std::int64_t finger) const;
    /// Frees the finger's id (if it holds one) for later fingers.
    void release(std::int64_t device, std::int64_t finger);
    /// Frees every id (focus loss: lifts that happen elsewhere never reach us).
    void clear() { fingers_.clear(); }
    std::size_t size() const { return fingers_.size(); }

private:
    struct Finger {
        std::int64_t device;
        std::int64_t finger;
        int id;
    };
    std::vector<Finger> fingers_;
};

/// The engine event for one SDL event, or empty if it means nothing to the input state.
/// Finger ids are taken on finger down and given back on finger up through `fingers`.
std::optional<InputEvent> translate_sdl_event(const SDL_Event& event, const SdlScreen& screen,
                                              SdlFingerIds& fingers);

}  // namespace rg
