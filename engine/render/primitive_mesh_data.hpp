#pragma once
/// The vertex and index data of the primitive meshes, at the sizes MeshRenderer documents
/// (box 1×1×1, sphere diameter 1, capsule and cylinder diameter 1 and height 2 along Y, plane
/// 10×10 in XZ facing +Y, quad 1×1 in XY facing -Z), centred on the origin. Normals are unit
/// length and point out of the shape; texture coordinates run 0 to 1 across each face (the
/// quad's v grows with +Y, so "builtin:vertical" is opaque at its top). Built once per renderer.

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

MeshData make_primitive_mesh(PrimitiveMesh mesh);

}  // namespace rg
