/*
 * Tests two winding predicates against independently known results. The first test projects the
 * triangles of a box through several view-projection matrices and compares their turn on screen
 * with the predicate's answer and with which side faces the eye. The second feeds model matrices
 * with differently signed scales to the mirror check.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/face_winding.hpp"
#include "engine/render/primitive_mesh_data.hpp"

namespace rg {
namespace {

/// Signed area in normalised device coordinates: > 0 turns counter-clockwise on screen.
float screen_turn(const glm::mat4& vp, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    auto ndc = [&](glm::vec3 p) {
        glm::vec4 q = vp * glm::vec4(p, 1.0f);
        // Dividing by w assumes points in front of the eye; a negative w would flip the point and
        // spoil the turn.
        return glm::vec2(q) / q.w;
    };
    glm::vec2 pa = ndc(a), pb = ndc(b), pc = ndc(c);
    glm::vec2 u = pb - pa, v = pc - pa;
    // Twice the triangle's area, signed: u = (1, 0) and v = (0, 1) give 1, and swapping b and c
    // gives -1.
    return u.x * v.y - u.y * v.x;
}

// Checked against what actually lands on screen: every face of a box in front of the viewer
// whose outside faces the viewer turns the way the function says, and no other face does.
TEST(FaceWinding, TheFrontFaceMatchesHowAVisibleBoxFaceTurnsOnScreen) {
    glm::quat turned = glm::quat(glm::radians(glm::vec3(22.0f, 35.0f, 0.0f)));
    glm::vec3 camera_at{1, 7, -12};
    // The main camera: rotation and position inverted, left-handed perspective.
    glm::mat4 camera_view = glm::mat4_cast(glm::inverse(turned)) * glm::translate(glm::mat4(1.0f), -camera_at);
    glm::mat4 camera = glm::perspectiveLH_NO(glm::radians(60.0f), 1.6f, 0.1f, 500.0f) * camera_view;
    glm::vec3 sun_at{-30, 60, -40};
    glm::mat4 sun = glm::ortho(-24.0f, 24.0f, -24.0f, 24.0f, 0.1f, 200.0f) * glm::lookAt(sun_at, glm::vec3(0), {0, 1, 0});
    glm::mat4 right_handed = glm::perspective(glm::radians(60.0f), 1.6f, 0.1f, 500.0f) *
                             glm::lookAt(camera_at, glm::vec3(0), {0, 1, 0});
    struct Case {
        const char* name;
        glm::mat4 vp;
        glm::vec3 eye;
        bool ccw;
    };
    const Case cases[] = {
        {"main camera (left-handed)", camera, camera_at, false},
        {"sun (orthographic, right-handed)", sun, sun_at, true},
        {"right-handed perspective", right_handed, camera_at, true},
        {"main camera seen in a mirror", camera * glm::scale(glm::mat4(1.0f), {-1, 1, 1}), camera_at * glm::vec3(-1, 1, 1), true},
    };
    MeshData box = make_primitive_mesh(PrimitiveMesh::box);
    for (const Case& c : cases) {
        ASSERT_EQ(outside_faces_turn_counter_clockwise(c.vp), c.ccw) << c.name;
        int facing = 0;
        for (std::size_t t = 0; t < box.indices.size() / 3; ++t) {
            const MeshVertex& a = box.vertices[box.indices[3 * t]];
            const MeshVertex& b = box.vertices[box.indices[3 * t + 1]];
            const MeshVertex& v = box.vertices[box.indices[3 * t + 2]];
            bool faces_viewer = glm::dot(a.normal, c.eye - a.position) > 0.0f;
            bool turns_ccw = screen_turn(c.vp, a.position, b.position, v.position) > 0.0f;
            // Compares two booleans, so a triangle facing away must turn the opposite way, not
            // merely be skipped.
            EXPECT_EQ(turns_ccw == c.ccw, faces_viewer) << c.name << " triangle " << t;
            facing += faces_viewer ? 1 : 0;
        }
        // Without this, an empty mesh would pass with nothing compared.
        EXPECT_GT(facing, 0) << c.name;
    }
}

TEST(FaceWinding, ANegativeScaleMirrorsAndTwoOfThemDoNot) {
    struct Case {
        glm::vec3 scale;
        bool mirrored;
    };
    for (Case c : {Case{{1, 1, 1}, false}, Case{{-1, 1, 1}, true}, Case{{1, 1, -2}, true}, Case{{-1, -1, 1}, false},
                   Case{{-0.5f, -2, -1}, true}}) {
        glm::mat4 model = glm::rotate(glm::translate(glm::mat4(1.0f), {3, 1, 2}), 1.0f, {0, 1, 0});
        // Only the sign of the scale factors' product matters, as rotation and translation never
        // mirror: -0.5 * -2 * -1 = -1 mirrors, -1 * -1 * 1 = 1 does not.
        EXPECT_EQ(mirrors(glm::scale(model, c.scale)), c.mirrored) << c.scale.x << "," << c.scale.y << "," << c.scale.z;
    }
}

}  // namespace
}  // namespace rg
