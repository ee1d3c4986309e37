#pragma once
/// The vertex and index data of the primitive meshes, at the sizes MeshRenderer documents
/// (box 1×1×1, sphere diameter 1, capsule and cylinder diameter 1 and height 2 along Y, plane
/// 10×10 in XZ facing +Y, quad 1×1 in XY facing -Z), centred on the origin. Normals are unit
/// length and point out of the shape; texture coordinates run 0 to 1 across each face (the
/// quad's v grows with +Y, so "builtin:vertical" is opaque at its top). Built once per renderer.
///
/// Winding: every triangle turns counter-clockwise about its outward side, i.e.
/// cross(b - a, c - a) points the way its normals do, so the renderer can cull back faces.
/// The solids (box, sphere, capsule, cylinder) are closed: every edge is shared by two
/// triangles, so culling never opens a hole. Plane and quad are single-sided sheets that the
/// renderer draws from both sides. No triangle has zero area.

#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render_data/mesh_renderer.hpp"

namespace rg {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec2 uv{0.0f};
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    /// Triangles, three indices each.
    std::vector<std::uint32_t> indices;
};

/// Levels of detail per primitive: 0 is the full mesh, each level after it coarser (sphere,
/// capsule and cylinder have fewer rings and segments; the others are the same at every level).
inline constexpr int mesh_detail_levels = 4;

/// The mesh at level of detail `detail` (clamped to 0 .. mesh_detail_levels - 1). Every level
/// keeps the documented size: the outline still reaches ±0.5 on X and Z, and the poles.
MeshData make_primitive_mesh(PrimitiveMesh mesh, int detail = 0);

/// True for the primitives whose levels differ (sphere, capsule, cylinder).
bool has_detail_levels(PrimitiveMesh mesh);

/// True for the closed solids (box, sphere, capsule, cylinder); false for plane and quad.
bool is_closed_mesh(PrimitiveMesh mesh);

}  // namespace rg
