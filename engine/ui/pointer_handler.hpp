#pragma once
/// PointerHandler: what a widget behaviour implements to be pressed, dragged and released.
///
/// A press goes to the topmost graphic under the pointer, then up from that graphic's object
/// to the nearest object (up to the canvas) with a component that is a PointerHandler: that
/// handler owns the pointer until it lifts. If the handler is disabled, its object inactive,
/// or `accepts_pointer()` is false, the press is taken and does nothing (a greyed-out button
/// does not let presses through to the view behind it).
///
/// Calls come from `UiSystem::begin_frame`, per pointer (the mouse, and each touch by id):
///   pointer_down  once, in the frame the press starts
///   pointer_drag  in each later frame while held (also in the press frame for the mouse if it
///                 moved), with the motion of the frame
///   pointer_up    once, when it lifts (`over` true if it lifted over this same handler) or is
///                 canceled (`over` false)

#include <glm/vec2.hpp>

namespace rg {

struct PointerEvent {
    /// `UiSystem::mouse_pointer` or a touch id.
    int pointer = 0;
    /// Pixels, origin bottom-left.
    glm::vec2 position{0.0f};
    /// Pixels moved this frame.
    glm::vec2 delta{0.0f};
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool accepts_pointer() const { return true; }
    virtual void pointer_down(const PointerEvent&) {}
    virtual void pointer_drag(const PointerEvent&) {}
    virtual void pointer_up(const PointerEvent&, bool /*over*/) {}
};

}  // namespace rg
