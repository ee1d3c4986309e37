/*
 * Checks the arrows a HUD shows for targets outside the view. Targets are registered with a style,
 * and each frame the indicator projects them through the main camera and rebuilds its arrows, so a
 * test has to run a frame after moving or adding something before it reads them. A target inside
 * the inset rectangle gets no arrow; one outside gets an arrow on the rectangle's edge with an
 * angle towards it. Removal is the exception and takes effect without a frame.
 */
#include <cmath>
#include <string>

#include "view_fixture.hpp"

namespace rg::test {
namespace {

// The main camera at the origin looking along +Z on a 1280 x 720 screen, at 60 degrees, and a
// HUD carrying the indicator with a 40 pixel margin: arrows sit on the rectangle
// x in [40, 1240], y in [40, 680].
struct IndicatorTest : ViewTest {
    // This initializer runs after the ViewTest constructor, which registers the view types and
    // makes the camera. Adding the component relies on that order.
    OffscreenIndicator& indicator = world.create("HUD").add<OffscreenIndicator>();

    IndicatorTest() { indicator.margin = 40.0f; }

    Transform& target_at(const glm::vec3& position, const std::string& name = "Target") {
        GameObject& o = world.create(name);
        o.transform().set_position(position);
        return o.transform();
    }

    void frame() { engine.run_frame(1.0 / 60.0); }

    // Targets are matched by address, not by name, and null means the target has no arrow. The
    // result points into the indicator's list, so look it up again after a frame or a removal.
    const IndicatorArrow* arrow_for(const Transform& target) const {
        for (const auto& a : indicator.arrows())
            if (a.target.get() == &target) return &a;
        return nullptr;
    }
};

// One target and the arrow expected for it. Positions are pixels with y growing upwards, and
// angles are degrees counter-clockwise from the right: 0 is right, 90 up, 180 left and -90 down.
struct ArrowCase {
    const char* what;
    glm::vec3 target;
    glm::vec2 position;
    float angle;
};

// At 60 degrees on 16:9 one unit of x/z and of y/z both make 623.5 pixels, so the diagonal
// case leaves along (-1, -1) and meets the bottom edge 320 pixels left of the centre.
const ArrowCase arrow_cases[] = {
    {"behind and left", {-5, 0, -5}, {40, 360}, 180.0f},
    {"in front, far right", {20, 0, 5}, {1240, 360}, 0.0f},
    {"behind and right", {5, 0, -5}, {1240, 360}, 0.0f},
    {"in front, high above", {0, 50, 5}, {640, 680}, 90.0f},
    {"straight behind points down", {0, 0, -5}, {640, 40}, -90.0f},
    {"in front, down and left", {-30, -30, 5}, {320, 40}, -135.0f},
    {"beside the camera on the left", {-3, 0, 0}, {40, 360}, 180.0f},
};

// Targets behind the camera are the delicate cases, since dividing by a negative depth would
// mirror them: {-5, 0, -5} must still point left. One level with the camera has depth 0 and cannot
// be divided at all, and one straight behind has no sideways direction, so down is chosen.
TEST_F(IndicatorTest, TargetsOutOfViewGetAnArrowOnTheInsetEdgePointingAtThem) {
    for (const auto& c : arrow_cases) {
        SCOPED_TRACE(c.what);
        Transform& target = target_at(c.target);
        indicator.add_indicator(target, 0);
        frame();
        const IndicatorArrow* arrow = arrow_for(target);
        ASSERT_NE(arrow, nullptr);
        EXPECT_NEAR(arrow->position.x, c.position.x, 0.05f);
        EXPECT_NEAR(arrow->position.y, c.position.y, 0.05f);
        EXPECT_NEAR(arrow->angle, c.angle, 0.01f);
        // The target object stays in the world, but the next case must start with an indicator
        // that follows nothing.
        indicator.remove_indicator(target);
    }
}

TEST_F(IndicatorTest, ATargetInViewGetsNoArrowAndTheMarginBandCountsAsOutOfView) {
    Transform& ahead = target_at({0, 0, 10}, "Ahead");
    // A point on the ray through a pixel projects back to that pixel, so these two targets land at
    // x 1230 and 1250. The inset edge is at 1240: the first is inside it, and the second is
    // outside although still on the 1280 pixel screen.
    Transform& inside_margin = target_at(camera->screen_point_to_ray(1230, 360).point_at(10), "Inside");
    Transform& in_margin_band = target_at(camera->screen_point_to_ray(1250, 360).point_at(10), "Band");
    indicator.add_indicator(ahead, 0);
    indicator.add_indicator(inside_margin, 0);
    indicator.add_indicator(in_margin_band, 0);
    frame();
    EXPECT_EQ(arrow_for(ahead), nullptr);
    EXPECT_EQ(arrow_for(inside_margin), nullptr);
    ASSERT_NE(arrow_for(in_margin_band), nullptr);
    // The arrow is pulled back 10 pixels, from 1250 to the inset edge.
    EXPECT_NEAR(arrow_for(in_margin_band)->position.x, 1240.0f, 0.05f);
    EXPECT_EQ(indicator.arrows().size(), 1u);
}

TEST_F(IndicatorTest, ArrowsFollowTheCameraTurning) {
    Transform& target = target_at({0, 0, 10});
    indicator.add_indicator(target, 0);
    frame();
    EXPECT_TRUE(indicator.arrows().empty());

    camera->transform().set_euler_angles({0, 90, 0});  // now facing +X: +Z is on the left
    frame();
    ASSERT_EQ(indicator.arrows().size(), 1u);
    EXPECT_NEAR(indicator.arrows()[0].position.x, 40.0f, 0.05f);
    EXPECT_NEAR(indicator.arrows()[0].angle, 180.0f, 0.01f);
}

TEST_F(IndicatorTest, StylesAreKeptAndAddingAgainOnlyChangesTheStyle) {
    Transform& left = target_at({-5, 0, -5}, "Left");
    Transform& right = target_at({20, 0, 5}, "Right");
    indicator.add_indicator(left, 2);
    indicator.add_indicator(right, 7);
    // Adding a target again replaces style 2 with 3 but keeps its first place in the list and does
    // not count it twice.
    indicator.add_indicator(left, 3);
    frame();
    ASSERT_EQ(indicator.arrows().size(), 2u);
    EXPECT_EQ(indicator.indicator_count(), 2u);
    EXPECT_EQ(indicator.arrows()[0].target.get(), &left) << "arrows keep the order targets were added";
    EXPECT_EQ(indicator.arrows()[0].style, 3);
    EXPECT_EQ(indicator.arrows()[1].style, 7);
}

TEST_F(IndicatorTest, RemovedTargetsDropOutAtOnce) {
    Transform& a = target_at({-5, 0, -5}, "A");
    Transform& b = target_at({5, 0, -5}, "B");
    indicator.add_indicator(a, 0);
    indicator.add_indicator(b, 1);
    frame();
    ASSERT_EQ(indicator.arrows().size(), 2u);

    // No frame runs between this call and the checks below, so the removal has to take the arrow
    // out of arrows() as well as forget the target.
    EXPECT_TRUE(indicator.remove_indicator(a));
    EXPECT_FALSE(indicator.remove_indicator(a));
    EXPECT_FALSE(indicator.has_indicator(a));
    EXPECT_TRUE(indicator.has_indicator(b));
    ASSERT_EQ(indicator.arrows().size(), 1u) << "the HUD must not draw a removed arrow this frame";
    EXPECT_EQ(indicator.arrows()[0].target.get(), &b);

    EXPECT_TRUE(indicator.remove_indicator(Ref<Transform>(b)));
    frame();
    EXPECT_TRUE(indicator.arrows().empty());
    EXPECT_EQ(indicator.indicator_count(), 0u);
}

TEST_F(IndicatorTest, DestroyedTargetsDropOut) {
    Transform& doomed = target_at({-5, 0, -5}, "Doomed");
    Transform& kept = target_at({5, 0, -5}, "Kept");
    indicator.add_indicator(doomed, 0);
    indicator.add_indicator(kept, 0);
    frame();
    world.destroy(doomed.game_object());
    frame();  // the object goes at the end of this frame
    // This is the first frame that begins with the target already gone. Here the indicator drops
    // its entry too, which is why the count falls to 1 and not just the number of arrows.
    frame();
    ASSERT_EQ(indicator.arrows().size(), 1u);
    EXPECT_EQ(indicator.arrows()[0].target.get(), &kept);
    EXPECT_EQ(indicator.indicator_count(), 1u);
}

TEST_F(IndicatorTest, NoMainCameraMeansNoArrowsAndEmptyHandlesAreIgnored) {
    Transform& target = target_at({-5, 0, -5});
    indicator.add_indicator(target, 0);
    // An empty handle is not stored, so the count stays at 1 and its style 4 appears nowhere.
    indicator.add_indicator(Ref<Transform>(), 4);
    EXPECT_EQ(indicator.indicator_count(), 1u);
    frame();
    ASSERT_EQ(indicator.arrows().size(), 1u);

    camera->set_enabled(false);
    frame();
    EXPECT_TRUE(indicator.arrows().empty());
    EXPECT_TRUE(indicator.has_indicator(target)) << "targets wait for a camera";
}

TEST_F(IndicatorTest, AMarginBeyondHalfTheScreenIsClampedAndArrowsStayFinite) {
    indicator.margin = 5000.0f;  // clamped to 360, half the height: the rectangle is a line
    // With the margin at 360 the rectangle spans x 360 to 920 at the single height y 360. This
    // target has no vertical offset either, so a plain division of half height by direction would
    // be 0 / 0; the arrow must still reach the left end.
    Transform& left = target_at({-5, 0, -5}, "Left");
    Transform& high = target_at({-5, 3, -5}, "High");
    indicator.add_indicator(left, 0);
    indicator.add_indicator(high, 0);
    frame();
    ASSERT_EQ(indicator.arrows().size(), 2u);
    EXPECT_NEAR(indicator.arrows()[0].position.x, 360.0f, 0.05f);
    EXPECT_NEAR(indicator.arrows()[0].position.y, 360.0f, 0.05f);
    EXPECT_TRUE(std::isfinite(indicator.arrows()[1].position.x));
    EXPECT_NEAR(indicator.arrows()[1].position.y, 360.0f, 0.05f);
    // The direction is (-5, 3), about 149 degrees. The angle comes from the direction and not from
    // the flattened position, so it survives the clamp.
    EXPECT_GT(indicator.arrows()[1].angle, 90.0f) << "still pointing up and left";
}

}  // namespace
}  // namespace rg::test
