#pragma once
/// How far away and to which side a source is heard: distance roll-off and stereo balance.
///
/// Roll-off is the inverse-distance ("logarithmic") curve games commonly use: full volume
/// inside `min_distance`, then min_distance / distance, which halves the volume (-6 dB) with
/// every doubling of the distance; beyond `max_distance` the sound stops getting quieter (it
/// keeps the volume it has at max_distance). Balance is linear and keeps the centre at full
/// gain in both ears: a source straight to the right plays at 1 in the right ear and 0 in the
/// left. `spatial_blend` mixes between the 2-D result (gain 1, centred) and the 3-D one.

#include <glm/vec3.hpp>

namespace rg {

struct SpatialInput {
    glm::vec3 source_position{0.0f};
    glm::vec3 listener_position{0.0f};
    /// The listener's right direction, unit length.
    glm::vec3 listener_right{1.0f, 0.0f, 0.0f};
    /// [0, 1]: 0 ignores position entirely, 1 is fully positional.
    float spatial_blend = 0.0f;
    /// Metres, > 0; max_distance >= min_distance (smaller values are raised to it).
    float min_distance = 1.0f;
    float max_distance = 500.0f;
};

struct StereoGains {
    float left = 1.0f;
    float right = 1.0f;
};

/// Distance attenuation alone, in [0, 1].
float distance_attenuation(float distance, float min_distance, float max_distance);
/// Left and right gains for a source (before its own volume and its mixer group).
StereoGains spatial_gains(const SpatialInput& in);

}  // namespace rg
