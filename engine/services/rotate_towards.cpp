/*
 * Measures the angle between rotations, uses it to bound a slerp, and builds a facing from a
 * direction.
 */
#include "engine/services/rotate_towards.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace rg {

float angle_between(const glm::quat& a, const glm::quat& b) {
    // q and -q are the same rotation, hence the absolute value; the cap stops rounding above 1
    // from making acos return NaN.
    float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return glm::degrees(2.0f * std::acos(d));
}

glm::quat rotate_towards(const glm::quat& from, const glm::quat& to, float max_degrees) {
    float angle = angle_between(from, to);
    if (angle <= max_degrees || angle <= 0.0f) return to;
    // For rotations 90 degrees apart and a limit of 30, the slerp fraction is 1/3.
    return glm::normalize(glm::slerp(from, to, max_degrees / angle));
}

bool look_rotation(const glm::vec3& direction, glm::quat& out) {
    float length = glm::length(direction);
    if (length < 1e-6f) return false;
    glm::vec3 forward = direction / length;
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    if (glm::length(glm::cross(forward, up)) < 1e-4f) return false;
    // +X right, +Y up, +Z forward is a left-handed frame.
    out = glm::quatLookAtLH(forward, up);
    return true;
}

}  // namespace rg
