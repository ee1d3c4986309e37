// The crosshair: its arms on several screens, hiding through the class-wide flag, and the gap
// opening while the trigger (or W) is held and closing after; and the collimator hiding at start.

#include <string>
#include <vector>

#include "engine/object/game_object.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/view/crosshair.hpp"
#include "view_fixture.hpp"

namespace game::test {
namespace {

class Sights : public ViewLevel {
protected:
    /// The crosshair (red in the scene) and a collimator; both start switched off, and the test
    /// shows the crosshair as the weapon controller would.
    void play_sights() {
        play(1, json::array({{{"name", "Crosshair"},
                              {"components", json::array({{{"type", "Crosshair"}, {"crosshairColor", {1, 0, 0, 1}}}})}},
                             {{"name", "Collimator"}, {"components", json::array({{{"type", "Collimator"}}})}}}));
        ASSERT_FALSE(find_including_inactive("Crosshair")->active_self()) << "hidden until the weapon shows it";
        find_including_inactive("Crosshair")->set_active(true);
    }
    Crosshair& crosshair() { return component<Crosshair>("Crosshair"); }
    const std::vector<rg::GuiCommand>& drawn() { return engine.system<rg::UiSystem>()->gui().commands(); }
    void screen(int w, int h) { engine.system<rg::UiSystem>()->set_screen_size(static_cast<float>(w), static_cast<float>(h)); }
};

void expect_rect(const rg::UiRect& got, rg::UiRect want, const char* arm) {
    EXPECT_EQ(got.x, want.x) << arm;
    EXPECT_EQ(got.y, want.y) << arm;
    EXPECT_EQ(got.width, want.width) << arm;
    EXPECT_EQ(got.height, want.height) << arm;
}

TEST_F(Sights, ReferenceScreenDrawsFourWhiteArmsAroundTheCentre) {
    play_sights();
    screen(1600, 1200);
    frame();
    const auto& boxes = drawn();
    ASSERT_EQ(boxes.size(), 4u);
    // 3 thick, 20 long, 20 from the centre (800, 600); y runs up from the bottom edge.
    expect_rect(boxes[0].rect, {799, 620, 3, 20}, "top");
    expect_rect(boxes[1].rect, {799, 560, 3, 20}, "bottom");
    expect_rect(boxes[2].rect, {820, 598, 20, 3}, "right");
    expect_rect(boxes[3].rect, {760, 598, 20, 3}, "left");
    for (const rg::GuiCommand& box : boxes) {
        EXPECT_EQ(box.kind, rg::GuiCommand::Kind::box);
        EXPECT_TRUE(box.text.empty());
        EXPECT_EQ(box.style.background, rg::Color::white()) << "the scene's colour is replaced by white";
    }
    EXPECT_EQ(crosshair().texture().pixels, std::vector<rg::Color>(1, rg::Color::white()));
}

struct ScreenCase {
    const char* name;
    int width, height;
    int thickness, length;  // the arms' sizes on that screen
};

class CrosshairScreen : public Sights, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(CrosshairScreen, ArmsScaleByWholeDivisions) {
    const ScreenCase& c = GetParam();
    play_sights();
    screen(c.width, c.height);
    frame();
    const auto& boxes = drawn();
    ASSERT_EQ(boxes.size(), 4u);
    const float t = static_cast<float>(c.thickness), l = static_cast<float>(c.length);
    const float cx = static_cast<float>(c.width / 2), cy = static_cast<float>(c.height / 2);
    const float H = static_cast<float>(c.height);
    // Laid out y down from the top edge, as the screen is read, and turned to y up.
    expect_rect(boxes[0].rect, {cx - static_cast<float>(c.thickness / 2), H - (cy - 20 - l) - l, t, l}, "top");
    expect_rect(boxes[1].rect, {cx - static_cast<float>(c.thickness / 2), H - (cy + 20) - l, t, l}, "bottom");
    expect_rect(boxes[2].rect, {cx + 20, H - (cy - static_cast<float>(c.thickness / 2)) - t, l, t}, "right");
    expect_rect(boxes[3].rect, {cx - 20 - l, H - (cy - static_cast<float>(c.thickness / 2)) - t, l, t}, "left");
}

INSTANTIATE_TEST_SUITE_P(Screens, CrosshairScreen,
                         ::testing::Values(ScreenCase{"reference_1600x1200", 1600, 1200, 3, 20},
                                           ScreenCase{"half_800x600", 800, 600, 1, 10},
                                           ScreenCase{"narrow_500x400", 500, 400, 0, 6},
                                           ScreenCase{"wide_2560x1080", 2560, 1080, 4, 18},
                                           ScreenCase{"odd_1281x721", 1281, 721, 2, 12}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sights, HiddenWhileTheClassWideFlagIsSetAndWhenSwitchedOff) {
    play_sights();
    engine.shared<Crosshair>().hideMe = true;  // the pause menu opens
    frame();
    EXPECT_TRUE(drawn().empty());
    engine.shared<Crosshair>().hideMe = false;  // resumed
    frame();
    EXPECT_EQ(drawn().size(), 4u);
    crosshair().drawCrosshair = false;
    frame();
    EXPECT_TRUE(drawn().empty());
}

TEST_F(Sights, GapOpensToSixtyInAboutAQuarterSecondAndClosesInAThird) {
    play_sights();
    frame_with({mouse(rg::MouseButton::left, true)});
    EXPECT_FLOAT_EQ(crosshair().spread.spread, 23.0f) << "150 pixels a second";
    step(0.24);  // 13 frames held in all
    EXPECT_NEAR(crosshair().spread.spread, 59.0f, 1e-3f);
    frame();
    EXPECT_FLOAT_EQ(crosshair().spread.spread, 60.0f) << "open after 0.28 s";
    step(0.5);
    EXPECT_FLOAT_EQ(crosshair().spread.spread, 60.0f) << "held at the maximum";

    frame_with({mouse(rg::MouseButton::left, false)});
    EXPECT_FLOAT_EQ(crosshair().spread.spread, 57.5f) << "125 pixels a second";
    step(0.28);  // 15 frames released
    EXPECT_NEAR(crosshair().spread.spread, 22.5f, 1e-3f);
    frame();
    EXPECT_NEAR(crosshair().spread.spread, 20.0f, 1e-3f) << "closed after 0.32 s";
    step(0.2);
    EXPECT_FLOAT_EQ(crosshair().spread.spread, 20.0f);

    frame_with({key(rg::Key::w, true)});
    EXPECT_FLOAT_EQ(crosshair().spread.spread, 23.0f) << "walking forward opens it too";
}

TEST_F(Sights, CollimatorHidesAtLevelStart) {
    play_sights();
    EXPECT_FALSE(find_including_inactive("Collimator")->active_self());
}

}  // namespace
}  // namespace game::test
