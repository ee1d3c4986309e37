// The overlay's HUD parts as drawn pixels: off-screen arrows, the Gui list, world-space
// canvases, debug lines and the debug figures panel.

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render_data/debug_lines.hpp"
#include "engine/view/view.hpp"
#include "overlay_gl_fixture.hpp"

namespace rg::test {
namespace {

// A main camera at the origin looking along +Z, on a screen the size of the test frame.
struct OverlayHud : OverlayGlTest {
    Camera* camera = nullptr;

    void SetUp() override {
        OverlayGlTest::SetUp();
        if (IsSkipped()) return;
        register_view_types(engine.types());
        Screen& screen = engine.shared<Screen>();
        screen.width = width;
        screen.height = height;
        GameObject& o = engine.world().create("Main Camera");
        o.set_tag("MainCamera");
        camera = &o.add<Camera>();
    }

    OverlayFrame with_camera(bool debug = false) const {
        OverlayFrame frame;
        frame.has_camera = true;
        frame.view_projection = camera->projection_matrix() * camera->view_matrix();
        frame.debug_overlay = debug;
        return frame;
    }
};

TEST_F(OverlayHud, ATargetBehindAndLeftGetsItsArrowAtTheLeftEdge) {
    OffscreenIndicator& indicator = engine.world().create("HUD").add<OffscreenIndicator>();
    indicator.margin = 20.0f;
    GameObject& target = engine.world().create("Spawn");
    target.transform().set_position({-5, 0, -5});
    indicator.add_indicator(target.transform());
    indicator.refresh(camera);
    ASSERT_EQ(indicator.arrows().size(), 1u);
    draw(with_camera());
    const Pixels p = read();
    EXPECT_GT(p.count_lit(0, 30, 40, 70), 40);
    EXPECT_EQ(p.count_lit(), p.count_lit(0, 30, 40, 70));
    // Pointing left: the tip column (x about 6) is thinner than the base column (x about 30).
    EXPECT_LT(p.count_lit(6, 0, 8, height), p.count_lit(30, 0, 32, height));
}

TEST_F(OverlayHud, AnIndicatorShowsItsArrowsOnlyWhileSwitchedOn) {
    draw(with_camera());  // the overlay follows the scene from here on
    OffscreenIndicator& indicator = engine.world().create("HUD").add<OffscreenIndicator>();
    GameObject& target = engine.world().create("Spawn");
    target.transform().set_position({-5, 0, -5});
    indicator.add_indicator(target.transform());
    indicator.refresh(camera);
    draw(with_camera());
    EXPECT_GT(read().count_lit(), 40) << "an indicator made after the first frame";

    indicator.set_enabled(false);  // its arrows are no longer worked out
    draw(with_camera());
    EXPECT_EQ(read().count_lit(), 0);
    indicator.set_enabled(true);
    draw(with_camera());
    EXPECT_GT(read().count_lit(), 40);
    indicator.game_object().set_active(false);
    draw(with_camera());
    EXPECT_EQ(read().count_lit(), 0);
}

TEST_F(OverlayHud, GuiBoxesAndLabelsDrawInCallOrder) {
    Gui& gui = ui.gui();
    gui.box(UiRect{10, 10, 80, 80}, GuiStyle{.background = red});
    gui.box(UiRect{50, 10, 80, 80}, GuiStyle{.background = Color{0, 0, 1, 1}});
    gui.label(UiRect{140, 10, 60, 80}, "Wave 3", GuiStyle{.text_color = Color::white(), .font_size = 14});
    draw();
    const Pixels p = read();
    EXPECT_TRUE(p.red(30, 50));
    EXPECT_EQ(p.at(70, 50).b, 255);  // the later box on top
    EXPECT_EQ(p.at(70, 50).r, 0);
    EXPECT_GT(p.count_lit(140, 10, 200, 90), 20);
}

TEST_F(OverlayHud, AWorldSpaceCanvasIsDrawnWhereTheCameraSeesIt) {
    GameObject& sign = engine.world().create("Sign");
    Canvas& canvas = sign.add<Canvas>();
    canvas.render_mode = CanvasRenderMode::world_space;
    canvas.world_size = {100, 100};
    sign.transform().set_position({-1, 0, 4});
    sign.transform().set_local_scale({0.01f, 0.01f, 0.01f});
    panel(sign, "Face", {0, 0}, {100, 100}, red).game_object().get<RectTransform>()->set({0, 0}, {1, 1}, {0, 0}, {0, 0});

    draw();  // no camera: nothing of the world is placed
    EXPECT_EQ(read().count_lit(), 0);

    draw(with_camera());
    const Pixels p = read();
    const glm::vec3 centre = camera->world_to_screen_point({-1, 0, 4});
    EXPECT_TRUE(p.red(static_cast<int>(centre.x), static_cast<int>(centre.y)));
    EXPECT_EQ(p.count_lit(static_cast<int>(centre.x) + 20, 0, width, height), 0);
}

TEST_F(OverlayHud, DebugLinesAndFiguresShowOnlyWithTheDebugOverlay) {
    DebugLines& lines = engine.shared<DebugLines>();
    lines.line({-8, -0.2f, 5}, {8, -0.2f, 5}, red);  // across the whole view, below the middle
    engine.world().create("Zombie").set_tag("Enemy");

    draw(with_camera(false));
    EXPECT_EQ(read().count_lit(), 0);

    draw(with_camera(true));
    const Pixels p = read();
    // Right of the figures panel, which covers most of this small frame.
    int red_in_column = 0;
    for (int y = 0; y < height; ++y) red_in_column += p.red(width - 5, y) ? 1 : 0;
    EXPECT_GE(red_in_column, 1);
    EXPECT_LE(red_in_column, 3);
    // The figures panel sits in the top-left corner.
    EXPECT_GT(p.count_lit(0, height / 2, width / 2, height), 50);
}

}  // namespace
}  // namespace rg::test
