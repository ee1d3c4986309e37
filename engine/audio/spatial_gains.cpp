/*
 * Combines a distance gain and a left-right balance into two channel gains, then blends them with
 * the plain 2-D gain of 1.
 */
#include "engine/audio/spatial_gains.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace rg {

float distance_attenuation(float distance, float min_distance, float max_distance) {
    // The floor keeps a min_distance of 0 from making every distant source silent.
    const float near = std::max(min_distance, 1e-4f);
    const float far = std::max(max_distance, near);
    if (!(distance > near)) return 1.0f;  // NaN counts as near
    return near / std::min(distance, far);
}

StereoGains spatial_gains(const SpatialInput& in) {
    const float blend = std::isnan(in.spatial_blend) ? 0.0f : std::clamp(in.spatial_blend, 0.0f, 1.0f);
    if (blend == 0.0f) return {};
    const glm::vec3 offset = in.source_position - in.listener_position;
    const float distance = glm::length(offset);
    const float attenuation = distance_attenuation(distance, in.min_distance, in.max_distance);
    float pan = 0.0f;  // -1 left .. +1 right
    if (distance > 1e-4f) pan = std::clamp(glm::dot(offset / distance, in.listener_right), -1.0f, 1.0f);
    const float left_3d = attenuation * std::min(1.0f, 1.0f - pan);
    const float right_3d = attenuation * std::min(1.0f, 1.0f + pan);
    // Pan 0.25, attenuation 0.5 and blend 0.5 give left 1 - 0.625 * 0.5 = 0.6875 and right 0.75.
    return {1.0f + (left_3d - 1.0f) * blend, 1.0f + (right_3d - 1.0f) * blend};
}

}  // namespace rg
