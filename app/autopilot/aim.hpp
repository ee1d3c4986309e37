#pragma once
// Turning the view as a hand on a mouse does: towards an aim point at no more than a set
// rate, through the look axes only. How far one unit of the axes turns the view depends on the
// player's sensitivity and on the sights; the aim learns it from how the view answered the
// last turn, as a player gets the feel of a mouse.

#include <glm/vec2.hpp>

namespace rg::app {

class LookAim {
public:
    /// The look-axis units to send this frame to turn by (`yaw_error`, `pitch_error`) degrees,
    /// at most `turn_rate` degrees per second over `dt` seconds. `yaw`/`pitch` are the view's
    /// angles now (degrees), from which the answer to the last turn is measured.
    glm::vec2 step(float yaw, float pitch, float yaw_error, float pitch_error, float turn_rate, float dt);

    /// Degrees the view turns per axis unit, as learnt so far (x: yaw, y: pitch).
    glm::vec2 gain() const { return gain_; }

private:
    // Starts high: until it has felt the mouse, its turns are small rather than too fast.
    glm::vec2 gain_{20.0f, 20.0f};
    glm::vec2 last_units_{0.0f};
    float last_yaw_ = 0.0f, last_pitch_ = 0.0f;
    bool has_last_ = false;
};

/// `degrees` brought into (-180, 180].
float wrap_degrees(float degrees);

}  // namespace rg::app
