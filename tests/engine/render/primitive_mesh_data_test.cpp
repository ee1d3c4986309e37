#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

#include <glm/geometric.hpp>

#include "engine/render/primitive_mesh_data.hpp"

namespace rg {
namespace {

struct MeshCase {
    PrimitiveMesh mesh;
    const char* name;
    glm::vec3 min, max;  // documented extents at scale 1
};

const MeshCase mesh_cases[] = {
    {PrimitiveMesh::box, "box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
    {PrimitiveMesh::capsule, "capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {PrimitiveMesh::cylinder, "cylinder", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
    {PrimitiveMesh::plane, "plane", {-5.0f, 0.0f, -5.0f}, {5.0f, 0.0f, 5.0f}},
    {PrimitiveMesh::quad, "quad", {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
};

/// Every mesh at every level of detail, named for failure messages.
template <class Check>
void for_every_level(Check check) {
    for (const MeshCase& c : mesh_cases)
        for (int detail = 0; detail < mesh_detail_levels; ++detail)
            check(c, make_primitive_mesh(c.mesh, detail), std::string(c.name) + " level " + std::to_string(detail));
}

TEST(PrimitiveMeshData, EveryMeshHasTheDocumentedSizeAndWholeTrianglesAtEveryLevel) {
    for_every_level([](const MeshCase& c, const MeshData& m, const std::string& name) {
        ASSERT_FALSE(m.vertices.empty()) << name;
        ASSERT_EQ(m.indices.size() % 3, 0u) << name;
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f) << name << " axis " << axis;
            EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f) << name << " axis " << axis;
        }
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << name;
    });
}

TEST(PrimitiveMeshData, NormalsAreUnitLengthAndPointOutOfTheShape) {
    for_every_level([](const MeshCase& c, const MeshData& m, const std::string& name) {
        for (const MeshVertex& v : m.vertices) {
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << name;
            if (c.mesh == PrimitiveMesh::plane) {
                EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
            } else if (c.mesh == PrimitiveMesh::quad) {
                EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));  // towards a camera looking along +Z
            } else {
                // Solids are convex around the origin: outward normals face away from it.
                EXPECT_GT(glm::dot(v.normal, v.position), 0.0f) << name;
            }
        }
    });
}

/// A triangle's corners in index order.
struct Corners {
    const MeshVertex &a, &b, &c;
};
Corners corners(const MeshData& m, std::size_t triangle) {
    return {m.vertices[m.indices[3 * triangle]], m.vertices[m.indices[3 * triangle + 1]],
            m.vertices[m.indices[3 * triangle + 2]]};
}

// The renderer culls by winding: a triangle must turn counter-clockwise about the side its
// normals show (cross(b - a, c - a) along them), or it vanishes when seen from the front.
TEST(PrimitiveMeshData, EveryTriangleWindsCounterClockwiseAboutItsOutwardSide) {
    for_every_level([](const MeshCase& c, const MeshData& m, const std::string& name) {
        int wrong = 0, degenerate = 0;
        for (std::size_t t = 0; t < m.indices.size() / 3; ++t) {
            auto [a, b, v] = corners(m, t);
            glm::vec3 winding = glm::cross(b.position - a.position, v.position - a.position);
            if (glm::length(winding) < 1e-7f) {
                ++degenerate;  // draws nothing, still costs a vertex and set-up
                continue;
            }
            glm::vec3 normal = a.normal + b.normal + v.normal;
            glm::vec3 centre = (a.position + b.position + v.position) / 3.0f;
            bool outward = glm::dot(winding, normal) > 0.0f;
            // Solids are convex around the origin, so their outside faces away from it too.
            if (c.mesh != PrimitiveMesh::plane && c.mesh != PrimitiveMesh::quad)
                outward = outward && glm::dot(winding, centre) > 0.0f;
            wrong += outward ? 0 : 1;
        }
        EXPECT_EQ(wrong, 0) << name << ": triangles winding inwards";
        EXPECT_EQ(degenerate, 0) << name << ": triangles of no area";
    });
}

// A closed solid, seen from anywhere, shows only outside faces: every edge (corners matched by
// position, across texture seams and split normals) is used once in each direction.
TEST(PrimitiveMeshData, SolidsAreClosedWithEveryEdgeSharedByTwoOpposingTriangles) {
    for_every_level([](const MeshCase& c, const MeshData& m, const std::string& name) {
        EXPECT_EQ(is_closed_mesh(c.mesh), c.mesh != PrimitiveMesh::plane && c.mesh != PrimitiveMesh::quad) << name;
        if (!is_closed_mesh(c.mesh)) return;
        using Key = std::tuple<long, long, long>;
        auto key = [](glm::vec3 p) {
            return Key{std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
        };
        std::map<Key, int> welded;
        auto id = [&](glm::vec3 p) { return welded.emplace(key(p), static_cast<int>(welded.size())).first->second; };
        std::map<std::pair<int, int>, int> edges;  // directed edge -> uses
        for (std::size_t t = 0; t < m.indices.size() / 3; ++t) {
            auto [a, b, v] = corners(m, t);
            int ia = id(a.position), ib = id(b.position), iv = id(v.position);
            if (ia == ib || ib == iv || iv == ia) continue;  // counted by the winding test
            ++edges[{ia, ib}];
            ++edges[{ib, iv}];
            ++edges[{iv, ia}];
        }
        int open = 0, doubled = 0;
        for (const auto& [edge, uses] : edges) {
            doubled += uses > 1 ? 1 : 0;
            auto back = edges.find({edge.second, edge.first});
            open += back == edges.end() || back->second != uses ? 1 : 0;
        }
        EXPECT_EQ(open, 0) << name << ": edges without an opposing twin";
        EXPECT_EQ(doubled, 0) << name << ": edges used twice the same way";
    });
}

TEST(PrimitiveMeshData, EachLevelOfTheRoundMeshesHasFewerTrianglesAndTheOthersHaveOne) {
    for (const MeshCase& c : mesh_cases) {
        std::size_t previous = make_primitive_mesh(c.mesh, 0).indices.size();
        for (int detail = 1; detail < mesh_detail_levels; ++detail) {
            std::size_t now = make_primitive_mesh(c.mesh, detail).indices.size();
            if (has_detail_levels(c.mesh))
                EXPECT_LT(now, previous) << c.name << " level " << detail;
            else
                EXPECT_EQ(now, previous) << c.name << " level " << detail;
            previous = now;
        }
        EXPECT_EQ(make_primitive_mesh(c.mesh, mesh_detail_levels).indices.size(), previous)
            << c.name << ": a level past the last is the last";
    }
}

TEST(PrimitiveMeshData, TheQuadsTextureRunsUpwardsSoVerticalFadesAreOpaqueAtTheTop) {
    MeshData m = make_primitive_mesh(PrimitiveMesh::quad);
    for (const MeshVertex& v : m.vertices) {
        EXPECT_FLOAT_EQ(v.uv.y, v.position.y + 0.5f);
        EXPECT_FLOAT_EQ(v.uv.x, v.position.x + 0.5f);
    }
}

}  // namespace
}  // namespace rg
