#include "app/autopilot/skill.hpp"

#include <algorithm>

namespace rg::app {

Skill Skill::at(double s) {
    s = std::clamp(s, 0.0, 1.0);
    const float f = static_cast<float>(s);
    return Skill{
        .reaction = 0.12 + (1.0 - s) * 0.6,
        .turn_rate = 60.0f + f * 340.0f,
        .aim_error = (1.0f - f) * 4.0f + 0.2f,
        .aim_height = 2.3f + f * 1.25f,
        .fire_cone = 1.0f + (1.0f - f) * 4.0f,
    };
}

}  // namespace rg::app
