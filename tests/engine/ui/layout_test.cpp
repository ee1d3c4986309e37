/*
 * Checks how anchored rectangles turn into screen pixels, through canvas scaling and nested
 * parents. The tests build widgets from two anchors, given as fractions of the parent, and two
 * pixel offsets, then read the resolved rectangle directly. No frame is run in between, so a
 * rectangle must reflect the current screen size and canvas settings whenever it is asked for.
 */
#include <gtest/gtest.h>

#include "ui_test_support.hpp"

namespace rg::test {
namespace {

struct Layout : UiFixture {};

struct ScreenCase {
    float width, height;
    UiRect fire_button;  // bottom-right, 160 px square, 40 px in from both edges
    UiRect backdrop;     // stretched, 20 px margin left/right, 10 px top/bottom
};

TEST_F(Layout, AnchoredRectanglesFollowTheScreenSize) {
    GameObject& root = canvas();
    // Both anchors sit on the bottom-right corner, so the offsets alone give the size. At 1280
    // wide, x runs from 1280 - 200 = 1080 to 1280 - 40 = 1240, which is 160 pixels.
    GameObject& fire = widget(root, "Fire", {1, 0}, {1, 0}, {-200, 40}, {-40, 200});
    GameObject& backdrop = widget(root, "Backdrop", {0, 0}, {1, 1}, {20, 10}, {-20, -10});
    const ScreenCase cases[] = {
        {1280, 720, {1080, 40, 160, 160}, {20, 10, 1240, 700}},
        {2400, 1080, {2200, 40, 160, 160}, {20, 10, 2360, 1060}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        ui.set_screen_size(c.width, c.height);
        expect_rect(fire.get<RectTransform>()->screen_rect(), c.fire_button);
        expect_rect(backdrop.get<RectTransform>()->screen_rect(), c.backdrop);
    }
}

TEST_F(Layout, CanvasScaleFactorScalesOffsetsButNotAnchors) {
    GameObject& root = canvas();
    root.get<Canvas>()->scale_factor = 2.0f;
    GameObject& fire = widget(root, "Fire", {1, 0}, {1, 0}, {-200, 40}, {-40, 200});
    GameObject& backdrop = widget(root, "Backdrop", {0, 0}, {1, 1}, {20, 10}, {-20, -10});
    expect_rect(fire.get<RectTransform>()->screen_rect(), {1280 - 400, 80, 320, 320});
    // The anchors still reach the screen edges, while the margins double to 40 and 20: 1280 - 80 =
    // 1200 wide and 720 - 40 = 680 high.
    expect_rect(backdrop.get<RectTransform>()->screen_rect(), {40, 20, 1200, 680});
}

TEST_F(Layout, ReferenceResolutionScalesWithTheMatchedSide) {
    GameObject& root = canvas();
    Canvas& c = *root.get<Canvas>();
    c.reference_resolution = {1280, 720};
    GameObject& square = box(root, "Square", {0, 0}, {100, 100});
    ui.set_screen_size(2560, 720);  // twice as wide, as tall
    // Against the reference the width ratio is 2 and the height ratio is 1; a match of 0 takes the
    // width, 1 the height.
    c.match_width_or_height = 0.0f;
    EXPECT_NEAR(c.scale(), 2.0f, 1e-4f);
    expect_rect(square.get<RectTransform>()->screen_rect(), {0, 0, 200, 200});
    c.match_width_or_height = 1.0f;
    EXPECT_NEAR(c.scale(), 1.0f, 1e-4f);
    c.match_width_or_height = 0.5f;  // halfway in log space: the square root of 2
    EXPECT_NEAR(c.scale(), std::sqrt(2.0f), 1e-4f);
    c.scale_factor = 0.0f;  // a nonsense factor reads as 1
    EXPECT_NEAR(c.scale(), std::sqrt(2.0f), 1e-4f);
}

TEST_F(Layout, NestedRectanglesResolveThroughTheParentChain) {
    GameObject& root = canvas();
    GameObject& hud = widget(root, "Hud", {0.5f, 0}, {1, 0.5f}, {0, 0}, {0, 0});  // bottom-right quarter
    GameObject& grouping = engine.world().create("Grouping", &hud);             // no RectTransform: skipped
    GameObject& ammo = widget(grouping, "Ammo", {0, 0}, {0.5f, 1}, {10, 10}, {-10, -10});
    GameObject& icon = widget(ammo, "Icon", {1, 1}, {1, 1}, {-20, -20}, {0, 0});
    expect_rect(hud.get<RectTransform>()->screen_rect(), {640, 0, 640, 360});
    // Ammo takes the left half of Hud, x 640 to 960, less 10 on each side: 650 to 950. Icon then
    // hangs from Ammo's top-right corner at (950, 350), so it starts at (930, 330).
    expect_rect(ammo.get<RectTransform>()->screen_rect(), {650, 10, 300, 340});
    expect_rect(icon.get<RectTransform>()->screen_rect(), {930, 330, 20, 20});
    EXPECT_EQ(icon.get<RectTransform>()->canvas(), root.get<Canvas>());
}

TEST_F(Layout, InvertedRectangleHasNoSizeAndCatchesNothing) {
    GameObject& root = canvas();
    // The far corner lies 50 pixels before the near one. The width reads as 0 instead of -50, and
    // a point between the corners hits nothing.
    GameObject& odd = widget(root, "Odd", {0, 0}, {0, 0}, {100, 100}, {50, 50});
    EXPECT_EQ(odd.get<RectTransform>()->screen_rect().width, 0.0f);
    EXPECT_EQ(ui.widget_under({75, 75}), nullptr);
}

TEST_F(Layout, ScreenSizeBelowOnePixelIsTakenAsOne) {
    ui.set_screen_size(0, -5);
    EXPECT_EQ(ui.screen_width(), 1.0f);
    EXPECT_EQ(ui.screen_height(), 1.0f);
}

}  // namespace
}  // namespace rg::test
