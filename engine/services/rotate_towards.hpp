#pragma once
/// Rotation helpers shared by the services: bounded turning and facing a direction.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace rg {

/// The angle between two rotations, degrees in [0, 180].
float angle_between(const glm::quat& a, const glm::quat& b);

/// Turns `from` toward `to` by at most `max_degrees` (>= 0) along the shortest way; returns `to`
/// once it is within reach.
glm::quat rotate_towards(const glm::quat& from, const glm::quat& to, float max_degrees);

/// The rotation whose forward (+Z) points along `direction` with up kept near world +Y.
/// False (and `out` untouched) for a zero direction or one straight up or down.
bool look_rotation(const glm::vec3& direction, glm::quat& out);

}  // namespace rg
