/*
 * Gathers boxes, triangle meshes and links into flat arrays for the bake. Each shape appends its
 * vertices and shifts its indices by the number already stored, so shapes can be added in any
 * order.
 */
#include "engine/nav/nav_build_input.hpp"

#include <cassert>

namespace rg {

// Half extents should be positive: a single negative one mirrors the box and turns its faces
// inward.
void NavBuildInput::add_box(glm::vec3 center, glm::vec3 half_extents, glm::quat rotation) {
    const int base = static_cast<int>(vertices_.size() / 3);
    // Bits 0, 1 and 2 of `i` choose the + side of x, y and z: corner 6 is (-x, +y, +z). The face
    // table depends on this numbering.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? half_extents.x : -half_extents.x, (i & 2) ? half_extents.y : -half_extents.y,
                               (i & 4) ? half_extents.z : -half_extents.z);
        const glm::vec3 p = center + rotation * corner;
        vertices_.insert(vertices_.end(), {p.x, p.y, p.z});
    }
    // Counter-clockwise seen from outside, as Recast takes an upward face (top: y = +h).
    static constexpr int faces[12][3] = {
        {2, 6, 7}, {2, 7, 3},  // top
        {0, 1, 5}, {0, 5, 4},  // bottom
        {0, 2, 3}, {0, 3, 1},  // -z
        {4, 5, 7}, {4, 7, 6},  // +z
        {0, 4, 6}, {0, 6, 2},  // -x
        {1, 3, 7}, {1, 7, 5},  // +x
    };
    for (const auto& f : faces)
        for (int k : f) indices_.push_back(base + k);
}

void NavBuildInput::add_triangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices) {
    assert(indices.size() % 3 == 0 && "add_triangles takes three indices per triangle");
    // Read before appending: with 8 vertices stored, index 2 becomes 10.
    const int base = static_cast<int>(vertices_.size() / 3);
    for (const glm::vec3& v : vertices) vertices_.insert(vertices_.end(), {v.x, v.y, v.z});
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        const bool in_range = indices[t] < vertices.size() && indices[t + 1] < vertices.size() && indices[t + 2] < vertices.size();
        assert(in_range && "add_triangles index out of range");
        // With asserts compiled out, a bad triangle is skipped and the rest are kept.
        if (!in_range) continue;
        for (int k = 0; k < 3; ++k) indices_.push_back(base + static_cast<int>(indices[t + static_cast<std::size_t>(k)]));
    }
}

std::uint32_t NavBuildInput::add_link(glm::vec3 start, glm::vec3 end, bool bidirectional, float radius) {
    NavLink link;
    // Ids count up from 1 in the order links are added.
    link.id = static_cast<std::uint32_t>(links_.size() + 1);
    link.start = start;
    link.end = end;
    link.bidirectional = bidirectional;
    link.radius = radius;
    links_.push_back(link);
    return link.id;
}

}  // namespace rg
