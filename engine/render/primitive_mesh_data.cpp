#include "engine/render/primitive_mesh_data.hpp"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace rg {

namespace {

constexpr float pi = 3.14159265358979f;

/// Appends a rectangle with corner `origin` spanned by `u` and `v`; `normal` must be the
/// direction of u × v, so the two triangles wind counter-clockwise about it.
void add_face(MeshData& m, glm::vec3 origin, glm::vec3 u, glm::vec3 v, glm::vec3 normal) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({origin, normal, {0, 0}});
    m.vertices.push_back({origin + u, normal, {1, 0}});
    m.vertices.push_back({origin + u + v, normal, {1, 1}});
    m.vertices.push_back({origin + v, normal, {0, 1}});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

MeshData make_box() {
    MeshData m;
    const glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int a = 0; a < 3; ++a) {
        glm::vec3 n = axes[a], u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
        add_face(m, 0.5f * n - 0.5f * u - 0.5f * v, u, v, n);
        add_face(m, -0.5f * n - 0.5f * v - 0.5f * u, v, u, -n);
    }
    return m;
}

/// One ring of a surface of revolution around Y: its radius and height, the radial and Y
/// parts of its normal, and its texture v.
struct Ring {
    float radius, y, nr, ny, v;
};

/// Joins `rings` (bottom to top) around Y with `segments` quads each (a multiple of 4, so the
/// outline reaches ±radius on both X and Z). A ring of radius 0 is a pole: the quads next to
/// it become single triangles.
void add_revolution(MeshData& m, const std::vector<Ring>& rings, int segments) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Ring& ring : rings) {
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 dir{std::cos(a), 0.0f, std::sin(a)};
            glm::vec3 normal = glm::normalize(glm::vec3(dir.x * ring.nr, ring.ny, dir.z * ring.nr));
            m.vertices.push_back({{dir.x * ring.radius, ring.y, dir.z * ring.radius},
                                  normal,
                                  {static_cast<float>(s) / static_cast<float>(segments), ring.v}});
        }
    }
    auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
        bool bottom_pole = rings[r].radius <= 0.0f, top_pole = rings[r + 1].radius <= 0.0f;
        for (int s = 0; s < segments; ++s) {
            // i0 and i0 + 1 along this ring (angle grows from +X towards +Z), i1 above i0.
            std::uint32_t i0 = base + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            std::uint32_t i1 = i0 + row;
            if (!bottom_pole)
                for (std::uint32_t i : {i0, i1, i0 + 1}) m.indices.push_back(i);
            if (!top_pole)
                for (std::uint32_t i : {i0 + 1, i1, i1 + 1}) m.indices.push_back(i);
        }
    }
}

/// A flat disc at height `y` facing +Y (`ny` 1) or -Y (`ny` -1).
void add_disc(MeshData& m, float y, float radius, float ny, int segments) {
    auto centre = static_cast<std::uint32_t>(m.vertices.size());
    m.vertices.push_back({{0, y, 0}, {0, ny, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
        float c = std::cos(a), sn = std::sin(a);
        m.vertices.push_back({{c * radius, y, sn * radius}, {0, ny, 0}, {0.5f + 0.5f * c, 0.5f + 0.5f * sn}});
    }
    for (int s = 0; s < segments; ++s) {
        auto a = centre + 1 + static_cast<std::uint32_t>(s);
        // The angle grows from +X towards +Z, which turns clockwise seen from above.
        if (ny > 0.0f) {
            for (std::uint32_t i : {centre, a + 1, a}) m.indices.push_back(i);
        } else {
            for (std::uint32_t i : {centre, a, a + 1}) m.indices.push_back(i);
        }
    }
}

/// Rings and segments per level of detail; level 0 is the look the game was made with.
struct Detail {
    int rings;  ///< sphere: pole to pole; capsule: per half sphere
    int segments;
};
// Steps of 15-18°, 30°, 45° and 90°; the last is for shapes a few pixels across.
constexpr Detail sphere_detail[mesh_detail_levels] = {{12, 20}, {6, 12}, {4, 8}, {2, 4}};
constexpr Detail capsule_detail[mesh_detail_levels] = {{6, 20}, {3, 12}, {2, 8}, {1, 4}};
constexpr int cylinder_segments[mesh_detail_levels] = {24, 12, 8, 4};

/// A ring of a sphere of radius 0.5 at latitude `phi`, lifted by `lift`.
Ring sphere_ring(float phi, float lift, float v) {
    return Ring{0.5f * std::cos(phi), lift + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi), v};
}

MeshData make_sphere(Detail d) {
    std::vector<Ring> rings;
    for (int r = 0; r <= d.rings; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(d.rings);
        rings.push_back(r == 0 || r == d.rings ? Ring{0.0f, t < 0.5f ? -0.5f : 0.5f, 0.0f, t < 0.5f ? -1.0f : 1.0f, t}
                                               : sphere_ring(pi * (t - 0.5f), 0.0f, t));
    }
    MeshData m;
    add_revolution(m, rings, d.segments);
    return m;
}

MeshData make_capsule(Detail d) {
    // Bottom half sphere (v 0 to 1/3), the straight side (one band, 1/3 to 2/3), top half sphere.
    std::vector<Ring> rings;
    for (int r = 0; r <= d.rings; ++r) {
        float f = static_cast<float>(r) / static_cast<float>(d.rings);
        rings.push_back(r == 0 ? Ring{0.0f, -1.0f, 0.0f, -1.0f, 0.0f} : sphere_ring(0.5f * pi * (f - 1.0f), -0.5f, f / 3.0f));
    }
    for (int r = 0; r <= d.rings; ++r) {
        float f = static_cast<float>(r) / static_cast<float>(d.rings);
        rings.push_back(r == d.rings ? Ring{0.0f, 1.0f, 0.0f, 1.0f, 1.0f}
                                     : sphere_ring(0.5f * pi * f, 0.5f, (2.0f + f) / 3.0f));
    }
    MeshData m;
    add_revolution(m, rings, d.segments);
    return m;
}

MeshData make_cylinder(int segments) {
    MeshData m;
    add_revolution(m, {{0.5f, -1.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 1.0f, 0.0f, 1.0f}}, segments);
    add_disc(m, 1.0f, 0.5f, 1.0f, segments);
    add_disc(m, -1.0f, 0.5f, -1.0f, segments);
    return m;
}

}  // namespace

MeshData make_primitive_mesh(PrimitiveMesh mesh, int detail) {
    auto level = static_cast<std::size_t>(std::clamp(detail, 0, mesh_detail_levels - 1));
    switch (mesh) {
    case PrimitiveMesh::box: return make_box();
    case PrimitiveMesh::sphere: return make_sphere(sphere_detail[level]);
    case PrimitiveMesh::capsule: return make_capsule(capsule_detail[level]);
    case PrimitiveMesh::cylinder: return make_cylinder(cylinder_segments[level]);
    case PrimitiveMesh::plane: {
        MeshData m;
        add_face(m, {-5, 0, -5}, {0, 0, 10}, {10, 0, 0}, {0, 1, 0});
        return m;
    }
    case PrimitiveMesh::quad: {
        // Spanned by +Y then +X, so it turns counter-clockwise about -Z; uv still follows X and Y.
        MeshData m;
        add_face(m, {-0.5f, -0.5f, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1});
        for (MeshVertex& v : m.vertices) v.uv = {v.position.x + 0.5f, v.position.y + 0.5f};
        return m;
    }
    }
    return make_box();
}

bool has_detail_levels(PrimitiveMesh mesh) {
    return mesh == PrimitiveMesh::sphere || mesh == PrimitiveMesh::capsule || mesh == PrimitiveMesh::cylinder;
}

bool is_closed_mesh(PrimitiveMesh mesh) { return mesh != PrimitiveMesh::plane && mesh != PrimitiveMesh::quad; }

}  // namespace rg
