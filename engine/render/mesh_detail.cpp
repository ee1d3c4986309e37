/*
 * Picks a mesh's level of detail, 0 being the finest, from its estimated size in pixels or
 * shadow-map texels. Meshes without levels, and scales of zero or less, get level 0.
 */
#include "engine/render/mesh_detail.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/render/primitive_mesh_data.hpp"

static_assert(rg::mesh_detail_levels == 4, "mesh_detail_for_pixels gives four levels");

namespace rg {

int mesh_detail_for_pixels(float pixels) {
    if (pixels >= full_detail_pixels) return 0;
    if (pixels >= middle_detail_pixels) return 1;
    if (pixels >= coarse_detail_pixels) return 2;
    return 3;
}

// Takes the longest model axis: scale (1, 3, 2) gives 3, for a part one unit across.
float round_part_diameter(const glm::mat4& model) {
    return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                     glm::length(glm::vec3(model[2]))});
}

int mesh_detail_on_screen(PrimitiveMesh mesh, const glm::mat4& model, const glm::mat4& view_projection,
                          float pixels_per_metre) {
    if (!has_detail_levels(mesh) || pixels_per_metre <= 0.0f) return 0;
    // Clip w is the distance in front of the camera (1 for an orthographic camera).
    float depth = (view_projection * model[3]).w;
    // Written as a negation so that NaN also gets full detail.
    if (!(depth > 1e-4f)) return 0;
    return mesh_detail_for_pixels(round_part_diameter(model) * pixels_per_metre / depth);
}

int mesh_detail_in_map(PrimitiveMesh mesh, const glm::mat4& model, float texels_per_metre) {
    if (!has_detail_levels(mesh) || texels_per_metre <= 0.0f) return 0;
    return mesh_detail_for_pixels(round_part_diameter(model) * texels_per_metre);
}

// projection[1][1] is 1 for a 90° vertical view, so a height of 1080 gives 540.
float pixels_per_metre_at_one_metre(const glm::mat4& projection, int target_height) {
    return 0.5f * static_cast<float>(std::max(target_height, 0)) * std::fabs(projection[1][1]);
}

}  // namespace rg
