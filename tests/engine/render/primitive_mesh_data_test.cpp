#include <gtest/gtest.h>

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

TEST(PrimitiveMeshData, EveryMeshHasTheDocumentedSizeAndWholeTriangles) {
    for (const MeshCase& c : mesh_cases) {
        MeshData m = make_primitive_mesh(c.mesh);
        ASSERT_FALSE(m.vertices.empty()) << c.name;
        ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const MeshVertex& v : m.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f) << c.name << " axis " << axis;
            EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f) << c.name << " axis " << axis;
        }
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size()) << c.name;
    }
}

TEST(PrimitiveMeshData, NormalsAreUnitLengthAndPointOutOfTheShape) {
    for (const MeshCase& c : mesh_cases) {
        MeshData m = make_primitive_mesh(c.mesh);
        for (const MeshVertex& v : m.vertices) {
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f) << c.name;
            if (c.mesh == PrimitiveMesh::plane) {
                EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
            } else if (c.mesh == PrimitiveMesh::quad) {
                EXPECT_EQ(v.normal, glm::vec3(0, 0, -1));  // towards a camera looking along +Z
            } else {
                // Solids are convex around the origin: outward normals face away from it.
                EXPECT_GT(glm::dot(v.normal, v.position), 0.0f) << c.name;
            }
        }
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
