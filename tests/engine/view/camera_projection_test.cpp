/*
 * Checks the conversions between world points, screen pixels, rays and matrices, then how the main
 * camera is chosen and how camera fields are filled from content values. Expected pixels come from
 * hand-worked frustum geometry; matrices and rays are then compared with the screen points, so an
 * error in one path shows as a disagreement. Pixels count from the bottom left, and z is the
 * distance along the camera's forward axis, negative behind it. Fields are changed directly and
 * results follow without running a frame, save after an object is destroyed.
 */
#include <cmath>

#include "engine/reflect/type_registry.hpp"

#include "view_fixture.hpp"

namespace rg::test {
namespace {

struct ProjectionCase {
    const char* what;
    int width, height;
    float fov;
    glm::vec3 world;
    glm::vec3 expected;  // pixel x, pixel y, z
};

// Points picked on the frustum's edges and half-way lines, so the expected pixels follow from
// the geometry alone: at 90 degrees the top edge is at y = z, the right edge at x = z * aspect.
const ProjectionCase projection_cases[] = {
    {"ahead, 60 degrees", 1280, 720, 60.0f, {0, 0, 10}, {640, 360, 10}},
    {"half-way up, 60 degrees", 1280, 720, 60.0f, {0, 0.5f * 5.0f * 0.57735027f, 5}, {640, 540, 5}},
    {"right edge, 90 degrees", 1280, 720, 90.0f, {10.0f * 16.0f / 9.0f, 0, 10}, {1280, 360, 10}},
    {"left edge, 90 degrees", 1280, 720, 90.0f, {-10.0f * 16.0f / 9.0f, 0, 10}, {0, 360, 10}},
    {"half-way right, 90 degrees, 4:3", 800, 600, 90.0f, {10.0f * 4.0f / 3.0f * 0.5f, 0, 10}, {600, 300, 10}},
    {"top edge, 90 degrees, 4:3", 800, 600, 90.0f, {0, 4, 4}, {400, 600, 4}},
    {"bottom edge, 60 degrees, 4:3", 800, 600, 60.0f, {0, -2.0f * 0.57735027f, 2}, {400, 0, 2}},
    {"straight behind", 800, 600, 60.0f, {0, 0, -7}, {400, 300, -7}},
    {"behind and right is mirrored left", 800, 600, 90.0f, {10.0f * 4.0f / 3.0f * 0.5f, 0, -10}, {200, 300, -10}},
};

// Worked example for the 4:3 row half-way right: at depth 10 and 90 degrees the half width is 10 *
// 4/3 = 13.33, so x = 6.67 lies at 0.5 of it and maps to (0.5 + 1) / 2 * 800 = 600. At depth -10
// the division flips the sign to -0.5, which gives 200.
TEST_F(ViewTest, WorldToScreenPointMatchesTheFrustumGeometry) {
    for (const auto& c : projection_cases) {
        SCOPED_TRACE(c.what);
        screen.width = c.width;
        screen.height = c.height;
        camera->field_of_view = c.fov;
        const glm::vec3 p = camera->world_to_screen_point(c.world);
        EXPECT_NEAR(p.x, c.expected.x, 0.01f);
        EXPECT_NEAR(p.y, c.expected.y, 0.01f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
    }
}

TEST_F(ViewTest, WorldToScreenPointFollowsTheCameraPlacement) {
    // Yaw +90 turns forward into +X, so +X from the camera is straight ahead and -Z is right.
    camera->transform().set_position({1, 2, 3});
    camera->transform().set_euler_angles({0, 90, 0});
    // Ten units along +X from (1,2,3), hence the centre pixel and a depth of 10.
    const glm::vec3 ahead = camera->world_to_screen_point({11, 2, 3});
    EXPECT_NEAR(ahead.x, 640, 0.01f);
    EXPECT_NEAR(ahead.y, 360, 0.01f);
    EXPECT_NEAR(ahead.z, 10, 1e-4f);
    EXPECT_GT(camera->world_to_screen_point({11, 2, 0}).x, 640);
    EXPECT_NEAR(camera->world_to_screen_point({-4, 2, 3}).z, -5, 1e-4f);
}

TEST_F(ViewTest, MatricesAgreeWithTheScreenPointsAndMapNearAndFarToTheDepthRange) {
    camera->transform().set_position({3, -1, 2});
    camera->transform().set_euler_angles({20, 35, 10});
    camera->transform().set_local_scale({2, 2, 2});  // scale must not change the view
    camera->near_clip = 0.5f;
    camera->far_clip = 200.0f;
    const glm::mat4 view_projection = camera->projection_matrix() * camera->view_matrix();
    const Transform& t = camera->transform();
    for (glm::vec3 local : {glm::vec3(0, 0, 5), glm::vec3(2, -1, 8), glm::vec3(-3, 4, 30)}) {
        // Built from position and rotation alone, so the scale of 2 set above would show as a
        // mismatch if it reached the view matrix.
        const glm::vec3 point = t.position() + t.rotation() * local;
        const glm::vec4 clip = view_projection * glm::vec4(point, 1.0f);
        EXPECT_NEAR(clip.w, local.z, 1e-3f) << "clip w is the distance along forward";
        const glm::vec3 p = camera->world_to_screen_point(point);
        // Dividing by w gives -1..1 across the screen; adding 1 and halving turns that into a 0..1
        // share of the width.
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f * 1280.0f, p.x, 0.05f);
        EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f * 720.0f, p.y, 0.05f);
    }
    const glm::vec4 at_near = view_projection * glm::vec4(t.position() + t.forward() * 0.5f, 1.0f);
    const glm::vec4 at_far = view_projection * glm::vec4(t.position() + t.forward() * 200.0f, 1.0f);
    // Near and far map to -1 and 1, the OpenGL depth range.
    EXPECT_NEAR(at_near.z / at_near.w, -1.0f, 1e-4f);
    EXPECT_NEAR(at_far.z / at_far.w, 1.0f, 1e-3f);
}

TEST_F(ViewTest, ScreenPointToRayGoesBackThroughTheSamePixel) {
    camera->transform().set_position({0, 1.7f, -4});
    camera->transform().set_euler_angles({-10, 200, 0});
    camera->near_clip = 0.3f;
    for (int size = 0; size < 2; ++size) {
        screen.width = size ? 1080 : 1280;
        screen.height = size ? 2340 : 720;  // a phone held upright
        camera->field_of_view = size ? 75.0f : 60.0f;
        // (1500,-20) is outside both screens and (1079,2000) outside the landscape one, so the
        // conversion has to hold beyond the edges too.
        for (glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(100, 650), glm::vec2(1079, 2000), glm::vec2(1500, -20)}) {
            SCOPED_TRACE(testing::Message() << "screen " << screen.width << "x" << screen.height << " pixel "
                                            << pixel.x << "," << pixel.y);
            const Ray ray = camera->screen_point_to_ray(pixel.x, pixel.y);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // The dot product measures depth along forward, not the length of the offset, which is
            // greater for pixels away from the centre.
            EXPECT_NEAR(glm::dot(ray.origin - camera->transform().position(), camera->transform().forward()), 0.3f,
                        1e-4f)
                << "rays start on the near plane";
            // Points at different distances on one ray must fall on the pixel it started from.
            for (float distance : {1.0f, 25.0f}) {
                const glm::vec3 back = camera->world_to_screen_point(ray.point_at(distance));
                EXPECT_NEAR(back.x, pixel.x, 0.05f);
                EXPECT_NEAR(back.y, pixel.y, 0.05f);
                EXPECT_GT(back.z, 0.0f);
            }
        }
    }
}

TEST_F(ViewTest, TheScreenCentreRayIsTheCameraForward) {
    camera->transform().set_euler_angles({30, 45, 0});
    const Ray ray = camera->screen_point_to_ray(640, 360);
    const glm::vec3 forward = camera->transform().forward();
    EXPECT_NEAR(glm::dot(ray.direction, forward), 1.0f, 1e-5f);
    const Ray same = camera->viewport_point_to_ray(0.5f, 0.5f);
    EXPECT_NEAR(glm::dot(same.direction, forward), 1.0f, 1e-5f);
}

TEST_F(ViewTest, AspectFollowsTheScreenAndBadValuesAreClamped) {
    EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f);
    screen.width = 720;
    screen.height = 0;  // a minimised window
    // The height counts as 1 here, so the result is 720 / 1 and there is no division by zero.
    EXPECT_FLOAT_EQ(camera->aspect(), 720.0f);
    // A field of view of 0 becomes 1, near is lifted above 0 and far is kept beyond near. The
    // projection must work from such values, or the finite checks at the end would fail.
    camera->field_of_view = 0.0f;
    camera->near_clip = -1.0f;
    camera->far_clip = -5.0f;
    EXPECT_FLOAT_EQ(camera->clamped_field_of_view(), 1.0f);
    EXPECT_GT(camera->clamped_near(), 0.0f);
    EXPECT_GT(camera->clamped_far(), camera->clamped_near());
    const glm::vec3 p = camera->world_to_screen_point({0, 0, 1});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_TRUE(std::isfinite(camera->projection_matrix()[0][0]));
}

TEST_F(ViewTest, MainCameraIsTheFirstEnabledCameraOnAnActiveTaggedObject) {
    EXPECT_EQ(Camera::main(engine), camera);

    camera->set_enabled(false);
    EXPECT_EQ(Camera::main(engine), nullptr) << "a disabled camera is not the main one";

    Camera& untagged = make_camera("Spare", "Untagged");
    EXPECT_EQ(Camera::main(engine), nullptr) << "only the tag makes a main camera";

    // Created after camera and carrying the tag, this one takes over while camera is disabled.
    Camera& second = make_camera("Second", "MainCamera");
    EXPECT_EQ(Camera::main(engine), &second);

    camera->set_enabled(true);
    EXPECT_EQ(Camera::main(engine), camera) << "the first tagged object wins";

    camera->game_object().set_active(false);
    EXPECT_EQ(Camera::main(engine), &second) << "an inactive object is skipped";

    second.game_object().set_tag("Untagged");
    EXPECT_EQ(Camera::main(engine), nullptr);

    camera->game_object().set_active(true);
    EXPECT_EQ(Camera::main(engine), camera) << "a camera coming back is found again";
    camera->game_object().set_tag("Untagged");
    EXPECT_EQ(Camera::main(engine), nullptr) << "a remembered camera that loses its tag is dropped";

    // The last search found nothing. camera is switched off and on after both tags are back, so
    // the switch is the latest event before the next search.
    camera->game_object().set_tag("MainCamera");
    second.game_object().set_tag("MainCamera");
    camera->set_enabled(false);
    camera->set_enabled(true);
    EXPECT_EQ(Camera::main(engine), camera) << "a camera coming on ends a search that found none";
    engine.world().destroy(camera->game_object());
    // A frame runs after destroy before the search is repeated, and Second, still tagged and
    // enabled, takes over.
    engine.run_frame(0.02f);
    EXPECT_EQ(Camera::main(engine), &second) << "a destroyed main camera hands over to the next";
    (void)untagged;
}

// Stands in for the loader's context when the fields hold plain values: object references are
// dropped, and an asset name is accepted, as an empty string means no error.
struct NoReferences final : FieldReadContext {
    void defer_object(const nlohmann::json&, ObjectAssign) override {}
    std::string check_asset(const std::string&, const std::string&) override { return {}; }
};

TEST(ViewTypes, CameraAndIndicatorFieldsAreReadFromContentValues) {
    Engine engine;
    register_view_types(engine.types());
    const TypeInfo* info = engine.types().find("Camera");
    ASSERT_NE(info, nullptr);
    // A bare component outside any world is enough, since the field readers write straight into
    // the object passed in.
    Camera camera;
    NoReferences context;
    // Whole numbers such as 75 must be accepted for float fields too.
    const std::pair<const char*, json> values[] = {
        {"field_of_view", 75}, {"near_clip", 0.1}, {"far_clip", 300}, {"depth", -1}, {"clear_color", "#ff0000"}};
    for (const auto& [name, value] : values) {
        const FieldInfo* field = info->field(name);
        ASSERT_NE(field, nullptr) << name;
        EXPECT_EQ(field->access->read(camera, value, context), "") << name;
    }
    EXPECT_FLOAT_EQ(camera.field_of_view, 75.0f);
    EXPECT_FLOAT_EQ(camera.near_clip, 0.1f);
    EXPECT_FLOAT_EQ(camera.far_clip, 300.0f);
    EXPECT_FLOAT_EQ(camera.depth, -1.0f);
    // The content name is clear_color while the member is clear_colour; a colour without alpha
    // digits becomes opaque.
    EXPECT_EQ(camera.clear_colour, (Color{1, 0, 0, 1}));

    const TypeInfo* indicator_info = engine.types().find("OffscreenIndicator");
    ASSERT_NE(indicator_info, nullptr);
    OffscreenIndicator indicator;
    ASSERT_NE(indicator_info->field("margin"), nullptr);
    EXPECT_EQ(indicator_info->field("margin")->access->read(indicator, json(12), context), "");
    EXPECT_FLOAT_EQ(indicator.margin, 12.0f);
}

}  // namespace
}  // namespace rg::test
