#include "engine/render/primitive_mesh_data.hpp"

#include <cmath>

#include <glm/geometric.hpp>

namespace rg {

namespace {

constexpr float pi = 3.14159265358979f;

/// Appends a rectangle with corner `origin` spanned by `u` and `v` (normal = u × v direction
/// chosen by the caller through `normal`).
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

/// A surface of revolution around Y (`segments` a multiple of 4, so the outline reaches ±0.5
/// on both X and Z): `profile(t)` gives (radius, y, normal radial part,
/// normal y part) for t from 0 (bottom) to 1 (top).
template <class Profile>
void add_revolution(MeshData& m, int rings, int segments, Profile profile) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (int r = 0; r <= rings; ++r) {
        float t = static_cast<float>(r) / static_cast<float>(rings);
        auto [radius, y, nr, ny] = profile(t);
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * pi * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 dir{std::cos(a), 0.0f, std::sin(a)};
            glm::vec3 normal = glm::normalize(glm::vec3(dir.x * nr, ny, dir.z * nr));
            m.vertices.push_back({{dir.x * radius, y, dir.z * radius}, normal,
                                  {static_cast<float>(s) / static_cast<float>(segments), t}});
        }
    }
    auto row = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            std::uint32_t i0 = base + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
            std::uint32_t i1 = i0 + row;
            for (std::uint32_t i : {i0, i1, i0 + 1, i0 + 1, i1, i1 + 1}) m.indices.push_back(i);
        }
}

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
        for (std::uint32_t i : {centre, a, a + 1}) m.indices.push_back(i);
    }
}

struct Ring {
    float radius, y, nr, ny;
};

MeshData make_sphere() {
    MeshData m;
    add_revolution(m, 12, 20, [](float t) {
        float phi = pi * (t - 0.5f);  // -90° at the bottom to +90° at the top
        return Ring{0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
    });
    return m;
}

MeshData make_capsule() {
    // Bottom hemisphere (t 0..1/3), the side (1/3..2/3), top hemisphere (2/3..1).
    MeshData m;
    add_revolution(m, 18, 20, [](float t) {
        if (t < 1.0f / 3.0f) {
            float phi = pi * 0.5f * (3.0f * t - 1.0f);
            return Ring{0.5f * std::cos(phi), -0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
        }
        if (t > 2.0f / 3.0f) {
            float phi = pi * 0.5f * (3.0f * t - 2.0f);
            return Ring{0.5f * std::cos(phi), 0.5f + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)};
        }
        return Ring{0.5f, -0.5f + (t - 1.0f / 3.0f) * 3.0f, 1.0f, 0.0f};
    });
    return m;
}

MeshData make_cylinder() {
    MeshData m;
    add_revolution(m, 1, 24, [](float t) { return Ring{0.5f, -1.0f + 2.0f * t, 1.0f, 0.0f}; });
    add_disc(m, 1.0f, 0.5f, 1.0f, 24);
    add_disc(m, -1.0f, 0.5f, -1.0f, 24);
    return m;
}

}  // namespace

MeshData make_primitive_mesh(PrimitiveMesh mesh) {
    switch (mesh) {
    case PrimitiveMesh::box: return make_box();
    case PrimitiveMesh::sphere: return make_sphere();
    case PrimitiveMesh::capsule: return make_capsule();
    case PrimitiveMesh::cylinder: return make_cylinder();
    case PrimitiveMesh::plane: {
        MeshData m;
        add_face(m, {-5, 0, -5}, {0, 0, 10}, {10, 0, 0}, {0, 1, 0});
        return m;
    }
    case PrimitiveMesh::quad: {
        MeshData m;
        add_face(m, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
        return m;
    }
    }
    return make_box();
}

}  // namespace rg
