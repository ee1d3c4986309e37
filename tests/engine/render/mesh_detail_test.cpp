#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/mesh_detail.hpp"

namespace rg {
namespace {

TEST(MeshDetail, TheLevelFollowsTheDiameterInPixels) {
    struct Case {
        float pixels;
        int level;
    };
    const Case cases[] = {
        {1000.0f, 0}, {64.0f, 0}, {63.9f, 1}, {40.0f, 1}, {24.0f, 1}, {23.9f, 2}, {6.0f, 2},
        {5.9f, 3},    {3.0f, 3},  {0.0f, 3},  {-5.0f, 3}, {std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 3},
    };
    for (const Case& c : cases) EXPECT_EQ(mesh_detail_for_pixels(c.pixels), c.level) << c.pixels << " px";
}

// The main camera's matrices: at the origin looking along +Z, 60° tall, left-handed.
struct OnScreen : ::testing::Test {
    glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 1000.0f);
    float ppm = pixels_per_metre_at_one_metre(projection, 612);  // 720 px at render scale 0.85
};

TEST_F(OnScreen, OneMetreAtOneMetreCoversHalfTheTargetOverTheTangentOfHalfTheFieldOfView) {
    EXPECT_NEAR(ppm, 306.0f / std::tan(glm::radians(30.0f)), 0.01f);
    glm::mat4 ortho = glm::ortho(-5.0f, 5.0f, -5.0f, 5.0f, 0.1f, 100.0f);
    EXPECT_NEAR(pixels_per_metre_at_one_metre(ortho, 100), 10.0f, 1e-4f) << "100 px over 10 m";
}

TEST_F(OnScreen, RoundMeshesGetCoarserAsTheyShrinkOrMoveAway) {
    struct Case {
        PrimitiveMesh mesh;
        glm::vec3 scale;
        float distance;  // metres in front of the camera
        int level;
    };
    // ppm is 530: a 0.3 m head is 80 px at 2 m, 32 px at 5 m, 11 px at 15 m, 4 px at 40 m.
    const Case cases[] = {
        {PrimitiveMesh::sphere, glm::vec3(0.3f), 2.0f, 0},
        {PrimitiveMesh::sphere, glm::vec3(0.3f), 5.0f, 1},
        {PrimitiveMesh::sphere, glm::vec3(0.3f), 15.0f, 2},
        {PrimitiveMesh::sphere, glm::vec3(0.3f), 40.0f, 3},
        {PrimitiveMesh::sphere, glm::vec3(3.0f), 20.0f, 0},
        // A capsule counts its longest axis: a thin 0.7 m leg is 74 px at 5 m.
        {PrimitiveMesh::capsule, {0.1f, 0.7f, 0.1f}, 5.0f, 0},
        {PrimitiveMesh::capsule, {0.1f, 0.7f, 0.1f}, 12.0f, 1},
        {PrimitiveMesh::cylinder, {0.2f, 0.05f, 0.2f}, 12.0f, 2},
        // Meshes without levels, and anything at or behind the camera, stay at full detail.
        {PrimitiveMesh::box, glm::vec3(0.1f), 50.0f, 0},
        {PrimitiveMesh::quad, glm::vec3(0.1f), 50.0f, 0},
        {PrimitiveMesh::sphere, glm::vec3(0.3f), 0.0f, 0},
        {PrimitiveMesh::sphere, glm::vec3(0.3f), -20.0f, 0},
    };
    for (const Case& c : cases) {
        glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), {0.5f, -0.2f, c.distance}), c.scale);
        EXPECT_EQ(mesh_detail_on_screen(c.mesh, model, projection, ppm), c.level)
            << static_cast<int>(c.mesh) << " at " << c.distance << " m";
    }
    glm::mat4 far_head = glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, 20}), glm::vec3(0.3f));
    EXPECT_EQ(mesh_detail_on_screen(PrimitiveMesh::sphere, far_head, projection, 0.0f), 0) << "no size known";
}

TEST(MeshDetail, InTheShadowMapOnlyTheSizeCounts) {
    // Medium: a 1024 px map over 48 m is 21.3 texels a metre.
    const float texels = 1024.0f / 48.0f;
    struct Case {
        float diameter;
        int level;
    };
    for (Case c : {Case{0.2f, 3}, Case{0.5f, 2}, Case{1.5f, 1}, Case{4.0f, 0}}) {
        glm::mat4 model = glm::scale(glm::translate(glm::mat4(1.0f), {30, 0, -200}), glm::vec3(c.diameter));
        EXPECT_EQ(mesh_detail_in_map(PrimitiveMesh::sphere, model, texels), c.level) << c.diameter << " m";
        EXPECT_EQ(mesh_detail_in_map(PrimitiveMesh::box, model, texels), 0);
        EXPECT_EQ(mesh_detail_in_map(PrimitiveMesh::sphere, model, 0.0f), 0) << "no map size known";
    }
}

}  // namespace
}  // namespace rg
