/*
 * Checks the meshes generated from shape descriptions: rounded boxes, extrusions and lathes. A
 * table of valid shapes, with expected bounds and, where given, counts and volume, drives three
 * parameterised tests that each build the mesh anew and examine its size, its windings and
 * normals, and whether it closes. Separate tests cover texture coordinates in metres, the messages
 * for invalid parameters, and the ids that equal shapes share. The table is built from the
 * outlines and the octagon area defined above it, so those must stay ahead of it in the file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/shape_mesh_data.hpp"

namespace rg {
namespace {

// This builder and the two below set the kind and only the parameters passed in; every other
// member keeps its MeshShape default.
MeshShape rounded_box(glm::vec3 size, float radius, int segments) {
    MeshShape s;
    s.kind = ShapeKind::rounded_box;
    s.size = size;
    s.radius = radius;
    s.segments = segments;
    return s;
}
MeshShape extrusion(std::vector<glm::vec2> outline, float depth) {
    MeshShape s;
    s.kind = ShapeKind::extrusion;
    s.outline = std::move(outline);
    s.depth = depth;
    return s;
}
MeshShape lathe(std::vector<glm::vec2> profile, int segments) {
    MeshShape s;
    s.kind = ShapeKind::lathe;
    s.profile = std::move(profile);
    s.segments = segments;
    return s;
}

const std::vector<glm::vec2> square = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
// An L, concave at (1, 1): a step or a kerb with its gutter.
const std::vector<glm::vec2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
// Turns the counter-clockwise L into a clockwise one, so the table can demand the same volume and
// outward faces from either listing order.
std::vector<glm::vec2> reversed(std::vector<glm::vec2> v) { return {v.rbegin(), v.rend()}; }

struct ShapeCase {
    // Also becomes the test's name, so it must stay unique once spaces are replaced, and the text
    // "open lathe" is what marks the one shape expected not to be closed.
    const char* name;
    MeshShape shape;
    std::size_t vertices, triangles;  // 0: not checked
    glm::vec3 min, max;
    double volume;  // enclosed, for closed shapes; 0 for open ones
};

// The area is 2√2·r², with r² = 0.25, so about 0.707. An 8-segment lathe encloses this and not the
// circle's 0.785; at height 2 the volume is about 1.414.
const float octagon_area = 2.0f * std::sqrt(2.0f) * 0.25f;  // regular octagon of circumradius 0.5

// Extrusion counts come from four vertices and two triangles per side plus two caps. The L has 6
// sides and 6 corners: 6 × 4 + 2 × 6 = 36 vertices, and 6 × 2 + 2 × 4 = 20 triangles. Its area of
// 3 times the depth of 0.5 gives the volume of 1.5.
const ShapeCase shape_cases[] = {
    // Six faces of (2 × 4)² vertices; 7 × 7 quads each.
    {"rounded box", rounded_box({2, 1, 1}, 0.1f, 3), 6 * 64, 6 * 49 * 2, {-1, -0.5f, -0.5f}, {1, 0.5f, 0.5f}, 0.0},
    // Rounded as far as it goes on X and Y: a stadium-ended bar.
    {"fully rounded box", rounded_box({1, 1, 2}, 0.5f, 2), 0, 0, {-0.5f, -0.5f, -1}, {0.5f, 0.5f, 1}, 0.0},
    {"square extrusion", extrusion(square, 2.0f), 24, 12, {-0.5f, -0.5f, -1}, {0.5f, 0.5f, 1}, 2.0},
    {"concave extrusion", extrusion(ell, 0.5f), 36, 20, {0, 0, -0.25f}, {2, 2, 0.25f}, 1.5},
    {"clockwise extrusion", extrusion(reversed(ell), 0.5f), 36, 20, {0, 0, -0.25f}, {2, 2, 0.25f}, 1.5},
    // Bottom disc, side, top disc: 8 + 16 + 8 triangles.
    {"closed lathe", lathe({{0, 0}, {0.5f, 0}, {0.5f, 2}, {0, 2}}, 8), 3 * 18, 32, {-0.5f, 0, -0.5f}, {0.5f, 2, 0.5f},
     2.0 * octagon_area},
    {"lathe listed top down", lathe({{0, 2}, {0.5f, 2}, {0.5f, 0}, {0, 0}}, 8), 3 * 18, 32, {-0.5f, 0, -0.5f},
     {0.5f, 2, 0.5f}, 2.0 * octagon_area},
    {"open lathe", lathe({{0.5f, 0}, {0.5f, 1}}, 8), 18, 16, {-0.5f, 0, -0.5f}, {0.5f, 1, 0.5f}, 0.0},
    // A ring whose section is a square 0.2 m across at radius 0.3: a tyre.
    {"ring lathe", lathe({{0.2f, -0.1f}, {0.4f, -0.1f}, {0.4f, 0.1f}, {0.2f, 0.1f}, {0.2f, -0.1f}}, 8), 4 * 18, 64,
     {-0.4f, -0.1f, -0.4f}, {0.4f, 0.1f, 0.4f}, 0.2 * 2.0 * std::sqrt(2.0) * (0.16 - 0.04)},
};

class ShapeMeshData : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeMeshData, HasItsCountsAndBoundsAndWholeTriangles) {
    const ShapeCase& c = GetParam();
    ASSERT_EQ(shape_problem(c.shape), "");
    MeshData m = make_shape_mesh(c.shape);
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    if (c.vertices) EXPECT_EQ(m.vertices.size(), c.vertices);
    if (c.triangles) EXPECT_EQ(m.indices.size() / 3, c.triangles);
    // Both corners start far outside any shape in the table, so the first vertex replaces them.
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const MeshVertex& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(lo[axis], c.min[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(hi[axis], c.max[axis], 1e-4f) << "axis " << axis;
    }
    // The other two parameterised tests index the vertices without checking, so they rely on what
    // is established here.
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
}

TEST_P(ShapeMeshData, TrianglesTurnAboutTheirUnitNormalsAndHaveArea) {
    MeshData m = make_shape_mesh(GetParam().shape);
    for (const MeshVertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    for (std::size_t t = 0; t < m.indices.size() / 3; ++t) {
        const MeshVertex &a = m.vertices[m.indices[3 * t]], &b = m.vertices[m.indices[3 * t + 1]],
                         &c = m.vertices[m.indices[3 * t + 2]];
        // The cross product is twice the triangle's area along the side from which a, b, c run
        // counter-clockwise. A near-zero length means a sliver, which has no usable direction for
        // the next check.
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        ASSERT_GT(glm::length(face), 1e-7f) << "triangle " << t;
        // Corner normals differ from each other on rounded parts, so the face is compared with
        // their sum and needs only to point to the same side.
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.0f) << "triangle " << t;
    }
}

TEST_P(ShapeMeshData, ClosedShapesAreWatertightAndEncloseTheirVolumeOutward) {
    const ShapeCase& c = GetParam();
    MeshData m = make_shape_mesh(c.shape);
    EXPECT_EQ(c.shape.closed(), c.name != std::string("open lathe"));
    if (!c.shape.closed()) return;
    // Vertices are matched by position (faces keep normals of their own), then every edge
    // must be walked once each way: shared by two triangles that turn the same way.
    std::map<std::tuple<long, long, long>, int> welded;
    // Rounds a position to a grid of 0.0001 and numbers each new grid point in order of
    // appearance: 0.5 becomes 5000. emplace leaves an existing entry alone, so a corner repeated
    // with another normal gets its first number back.
    auto key = [&](std::uint32_t i) {
        glm::vec3 p = m.vertices[i].position * 1e4f;
        auto k = std::make_tuple(std::lround(p.x), std::lround(p.y), std::lround(p.z));
        return welded.emplace(k, static_cast<int>(welded.size())).first->second;
    };
    std::map<std::pair<int, int>, int> directed;
    double volume = 0.0;
    for (std::size_t t = 0; t < m.indices.size() / 3; ++t) {
        int k[3];
        for (int j = 0; j < 3; ++j) k[j] = key(m.indices[3 * t + j]);
        // Counts each edge in its direction of travel: corners 3, 7, 9 add (3, 7), (7, 9) and (9,
        // 3). The neighbour across the first edge must then contribute (7, 3).
        for (int j = 0; j < 3; ++j) ++directed[{k[j], k[(j + 1) % 3]}];
        const glm::vec3 &a = m.vertices[m.indices[3 * t]].position, &b = m.vertices[m.indices[3 * t + 1]].position,
                        &cc = m.vertices[m.indices[3 * t + 2]].position;
        // This is the signed volume of the tetrahedron from the origin to the triangle. Over a
        // closed surface the parts outside the shape cancel, so the origin may lie anywhere;
        // windings that face inward make the total negative.
        volume += glm::dot(a, glm::cross(b, cc)) / 6.0;
    }
    for (const auto& [edge, count] : directed) {
        ASSERT_EQ(count, 1) << "edge walked twice the same way";
        auto back = directed.find({edge.second, edge.first});
        ASSERT_NE(back, directed.end()) << "open edge";
    }
    // The rounded boxes also carry 0 in the table, so for them only the sign of the volume is
    // checked.
    if (c.volume > 0.0) EXPECT_NEAR(volume, c.volume, 1e-3);
    EXPECT_GT(volume, 0.0) << "normals and windings face out";
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so "square
// extrusion" becomes "square_extrusion".
INSTANTIATE_TEST_SUITE_P(EachKind, ShapeMeshData, ::testing::ValuesIn(shape_cases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (ch == ' ') ch = '_';
    return name;
});

TEST(ShapeMeshDataUvs, RunInMetresAlongTheSurface) {
    // Extrusion sides: u along the depth, v around the outline (8 m for the L).
    MeshData kerb = make_shape_mesh(extrusion(ell, 0.5f));
    float u_max = 0.0f, v_max = 0.0f;
    // The caps face along Z, so a normal with z of exactly 0 picks out the side vertices. The L's
    // edges add up to 2 + 1 + 1 + 1 + 1 + 2 = 8.
    for (const MeshVertex& v : kerb.vertices)
        if (v.normal.z == 0.0f) {
            u_max = std::max(u_max, v.uv.x);
            v_max = std::max(v_max, v.uv.y);
        }
    EXPECT_FLOAT_EQ(u_max, 0.5f);
    EXPECT_FLOAT_EQ(v_max, 8.0f);
    // Lathe: v along the profile (0.5 + 2 + 0.5 m), u round the widest circle (π m).
    MeshData post = make_shape_mesh(lathe({{0, 0}, {0.5f, 0}, {0.5f, 2}, {0, 2}}, 8));
    u_max = v_max = 0.0f;
    for (const MeshVertex& v : post.vertices) {
        u_max = std::max(u_max, v.uv.x);
        v_max = std::max(v_max, v.uv.y);
    }
    EXPECT_NEAR(u_max, 3.14159f, 1e-4f);
    EXPECT_FLOAT_EQ(v_max, 3.0f);
    // Rounded box faces: their flat coordinates in metres, v up on the sides. The flat part
    // of each face stops where the rounding starts, 5 cm short of its far sides.
    MeshData slab = make_shape_mesh(rounded_box({4, 0.2f, 2}, 0.05f, 2));
    struct Face {
        glm::vec3 normal;
        float u_max, v_max;
    };
    // The top takes u from X and v from Z: 4 − 0.05 and 2 − 0.05. The −Z side takes u from X and v
    // from height, 0.2 − 0.05 = 0.15, and the +X side takes u from Z. Only vertices whose normal
    // equals the face's exactly count; if none did, the maxima would stay 0 and fail.
    for (const Face& face : {Face{{0, 1, 0}, 3.95f, 1.95f}, Face{{0, 0, -1}, 3.95f, 0.15f}, Face{{1, 0, 0}, 1.95f, 0.15f}}) {
        u_max = v_max = 0.0f;
        for (const MeshVertex& v : slab.vertices)
            if (v.normal == face.normal) {
                u_max = std::max(u_max, v.uv.x);
                v_max = std::max(v_max, v.uv.y);
            }
        EXPECT_NEAR(u_max, face.u_max, 1e-5f) << face.normal.x << face.normal.y << face.normal.z;
        EXPECT_NEAR(v_max, face.v_max, 1e-5f) << face.normal.x << face.normal.y << face.normal.z;
    }
}

TEST(MeshShapeProblems, AreNamedAndLeaveNoMesh) {
    struct Bad {
        const char* name;
        MeshShape shape;
        const char* says;
    };
    // Points, items and edges in the messages count from 0. In the crossing outline, edge 1 runs
    // from (3, 0) to (0, 1) and edge 3 from (1, 1) back to (0, 0); they meet at (0.75, 0.75). The
    // radius of 0.3 fails because half of the 0.4 side is 0.2.
    const Bad cases[] = {
        {"negative size", rounded_box({1, -2, 1}, 0.1f, 2), "size item 1 is -2, must be above 0"},
        {"radius past half a side", rounded_box({1, 0.4f, 1}, 0.3f, 2), "radius is 0.3"},
        {"zero radius", rounded_box({1, 1, 1}, 0.0f, 2), "must be above 0"},
        {"too many rounding steps", rounded_box({1, 1, 1}, 0.1f, 17), "segments is 17"},
        {"two-point outline", extrusion({{0, 0}, {1, 0}}, 1.0f), "outline has 2 points, needs at least 3"},
        {"flat outline", extrusion({{0, 0}, {1, 0}, {2, 0}}, 1.0f), "no area"},
        {"crossing outline", extrusion({{0, 0}, {3, 0}, {0, 1}, {1, 1}}, 1.0f), "crosses itself (edges 1 and 3)"},
        {"repeated point", extrusion({{0, 0}, {1, 0}, {1, 0}, {0, 1}}, 1.0f), "point 2 repeats"},
        {"closing point", extrusion({{0, 0}, {1, 0}, {0, 1}, {0, 0}}, 1.0f), "repeats its first"},
        {"zero depth", extrusion(square, 0.0f), "depth is 0, must be above 0"},
        {"huge outline", extrusion({{0, 0}, {1e6f, 0}, {0, 1}}, 1.0f), "point 1 lies beyond"},
        {"negative radius", lathe({{0, 0}, {-0.5f, 1}, {0, 2}}, 8), "radius -0.5, must be at least 0"},
        {"profile on the axis", lathe({{0, 0}, {0, 1}}, 8), "on the axis"},
        {"two segments", lathe({{0.5f, 0}, {0.5f, 1}}, 2), "segments is 2"},
        {"one point", lathe({{0.5f, 0}}, 8), "profile has 1 points, needs at least 2"},
    };
    // Each message needs only to contain the expected part, so its other wording can change. The
    // mesh is requested despite the problem, to show that invalid parameters give an empty one.
    for (const Bad& b : cases) {
        std::string problem = shape_problem(b.shape);
        EXPECT_NE(problem.find(b.says), std::string::npos) << b.name << ": " << problem;
        EXPECT_TRUE(make_shape_mesh(b.shape).vertices.empty()) << b.name;
    }
}

TEST(MeshShapeIds, EqualParametersShareOneMeshAndOthersDoNot) {
    MeshShape post = lathe({{0, 0}, {0.1f, 0}, {0.05f, 4}, {0, 4}}, 12);
    MeshShape same = post;
    MeshShape other = post;
    other.segments = 10;
    MeshShape box_with_unused_outline = rounded_box({1, 1, 1}, 0.1f, 2);
    MeshShape box = box_with_unused_outline;
    box_with_unused_outline.outline = square;  // not a rounded box's parameter
    // Id 0 is kept for the shape of kind none, so a real shape must get another id. An id that
    // stands for no shape also reads back as kind none.
    EXPECT_EQ(MeshShape{}.id(), 0u);
    EXPECT_NE(post.id(), 0u);
    EXPECT_EQ(same.id(), post.id());
    EXPECT_NE(other.id(), post.id());
    EXPECT_EQ(box_with_unused_outline.id(), box.id());
    EXPECT_TRUE(shape_of_id(post.id()).same_as(post));
    EXPECT_EQ(shape_of_id(0).kind, ShapeKind::none);
    EXPECT_EQ(shape_of_id(1000000).kind, ShapeKind::none);
}

}  // namespace
}  // namespace rg
