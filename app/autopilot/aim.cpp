#include "app/autopilot/aim.hpp"

#include <algorithm>
#include <cmath>

namespace rg::app {

float wrap_degrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

namespace {

// One axis: learn from the last turn's answer, then ask for this frame's turn.
float learn(float& gain, float sent, float turned) {
    if (std::fabs(sent) > 0.05f) {
        const float seen = turned / sent;
        // A turn that went the wrong way or nowhere (a clamp, a scene switch) teaches nothing.
        if (seen > 0.02f && seen < 100.0f) gain = 0.7f * gain + 0.3f * seen;
    }
    return gain;
}

}  // namespace

glm::vec2 LookAim::step(float yaw, float pitch, float yaw_error, float pitch_error, float turn_rate, float dt) {
    if (has_last_) {
        learn(gain_.x, last_units_.x, wrap_degrees(yaw - last_yaw_));
        learn(gain_.y, last_units_.y, pitch - last_pitch_);
    }
    const float most = turn_rate * dt;
    // Slows into the target over the last part of the turn, so it does not overshoot.
    const auto turn = [&](float error) { return std::clamp(error * 0.6f, -most, most); };
    glm::vec2 units{turn(wrap_degrees(yaw_error)) / gain_.x, turn(pitch_error) / gain_.y};
    last_units_ = units;
    last_yaw_ = yaw;
    last_pitch_ = pitch;
    has_last_ = true;
    return units;
}

}  // namespace rg::app
