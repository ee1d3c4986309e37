// Canvas widgets as drawn pixels: where panels, filled images, text and canvas groups land,
// what is skipped, and how few draw calls a canvas costs.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <stb_image_write.h>

#include "engine/scene/scene_manager.hpp"
#include "overlay_gl_fixture.hpp"

namespace rg::test {
namespace {

using OverlayWidgets = OverlayGlTest;

TEST_F(OverlayWidgets, ARedPanelColoursExactlyItsRectangle) {
    GameObject& root = canvas();
    panel(root, "Panel", {50, 20}, {60, 40}, red);
    draw();
    const Pixels p = read();
    int red_pixels = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Half-open on both axes: a corner at 50 with width 60 lights columns 50 to 109, and
            // column 110 must already be black.
            const bool inside = x >= 50 && x < 110 && y >= 20 && y < 60;
            if (p.red(x, y)) ++red_pixels;
            if (inside) EXPECT_TRUE(p.red(x, y)) << x << "," << y;
            else if (p.lit(x, y)) ADD_FAILURE() << "lit outside the panel at " << x << "," << y;
        }
    EXPECT_EQ(red_pixels, 60 * 40);
}

// The edge is the bar's left side plus its width times the fill: 40 + 120 * 0.25 = 70.
struct FillCase {
    float fill;
    int lit_right_edge;  // one past the last lit column
};

TEST_F(OverlayWidgets, AnImageFillCoversItsLeftPartOnly) {
    // The fills go down, up and down again on the same image, so a value left over from the step
    // before would show as a wrong count.
    const FillCase cases[] = {{0.5f, 100}, {0.25f, 70}, {1.0f, 160}, {0.0f, 40}};
    GameObject& root = canvas();
    Image& image = panel(root, "Bar", {40, 20}, {120, 60}, red);
    for (const FillCase& c : cases) {
        SCOPED_TRACE(c.fill);
        image.set_fill_amount(c.fill);
        draw();
        const Pixels p = read();
        // The first count shows that the filled part has no gaps, the second that nothing is lit
        // beyond it. At 0.25 both are 30 * 60 = 1800 pixels.
        EXPECT_EQ(p.count_lit(40, 20, c.lit_right_edge, 80), (c.lit_right_edge - 40) * 60);
        EXPECT_EQ(p.count_lit(), (c.lit_right_edge - 40) * 60);
    }
}

TEST_F(OverlayWidgets, CanvasGroupAlphaMultipliesTheChildren) {
    GameObject& root = canvas();
    GameObject& group_object = widget(root, "Group", {0, 0}, {200, 100});
    CanvasGroup& group = group_object.add<CanvasGroup>();
    GameObject& inner = widget(group_object, "Inner", {10, 10}, {80, 80});
    inner.add<Panel>().color = Color::white();
    Text& label = widget(group_object, "Label", {100, 10}, {90, 80}).add<Text>();
    label.text = "Hi";
    label.font_size = 30;

    // Zero alpha has to hide the panel and the label alike, so the whole frame is counted instead
    // of sampling one pixel.
    group.alpha = 0.0f;
    draw();
    EXPECT_EQ(read().count_lit(), 0);

    group.alpha = 0.5f;
    draw();
    // White at half alpha over the black clear gives 255 * 0.5, about 128. The point lies inside
    // the panel, which spans 10 to 90 on both axes, and left of the label.
    const Rgba half = read().at(50, 50);
    EXPECT_NEAR(half.r, 128, 3);
    EXPECT_NEAR(half.g, 128, 3);
}

TEST_F(OverlayWidgets, TextLightsPixelsInsideItsRectangleOnly) {
    GameObject& root = canvas();
    Text& label = widget(root, "Label", {20, 30}, {160, 40}).add<Text>();
    label.text = "Rearguard";
    label.font_size = 24;
    label.alignment = TextAlignment::middle_center;
    draw();
    const Pixels p = read();
    EXPECT_GT(p.count_lit(20, 30, 180, 70), 100);
    // Equal totals mean that no ink fell outside the rectangle. The check above is needed as well,
    // since a blank frame would also make them equal.
    EXPECT_EQ(p.count_lit(), p.count_lit(20, 30, 180, 70));
    // Centred: ink on both sides of the middle.
    EXPECT_GT(p.count_lit(20, 30, 100, 70), 30);
    EXPECT_GT(p.count_lit(100, 30, 180, 70), 30);
}

struct AlignmentCase {
    TextAlignment alignment;
    int row;  // 0 upper, 1 middle, 2 lower: which third of the rectangle holds the ink
};

TEST_F(OverlayWidgets, EveryAlignmentKeepsTheTextInsideItsRectangleInTheRightThird) {
    const AlignmentCase cases[] = {
        {TextAlignment::upper_left, 0},   {TextAlignment::upper_center, 0}, {TextAlignment::upper_right, 0},
        {TextAlignment::middle_left, 1},  {TextAlignment::middle_center, 1}, {TextAlignment::middle_right, 1},
        {TextAlignment::lower_left, 2},   {TextAlignment::lower_center, 2}, {TextAlignment::lower_right, 2},
    };
    GameObject& root = canvas();
    // 90 px high, so each third (30 px) holds a 16 px line with room to spare.
    Text& label = widget(root, "Label", {20, 5}, {160, 90}).add<Text>();
    label.text = "Score: 450";
    label.font_size = 16;
    for (const AlignmentCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        label.alignment = c.alignment;
        draw();
        const Pixels p = read();
        // Stops the test on an empty frame, where the two comparisons below would hold as 0 == 0.
        ASSERT_GT(p.count_lit(), 30);
        EXPECT_EQ(p.count_lit(), p.count_lit(20, 5, 180, 95)) << "ink outside the rectangle";
        // Rows are counted from the top; y grows upwards in the framebuffer.
        const int third_top = 95 - 30 * c.row;
        // For the middle row third_top is 95 - 30 = 65, so the ink must lie in y 35 to 64. Left,
        // centre and right alignments of one row share the same band.
        EXPECT_EQ(p.count_lit(), p.count_lit(20, third_top - 30, 180, third_top)) << "ink outside its third";
    }
}

TEST_F(OverlayWidgets, ARotatedWidgetTurnsAboutItsPivotAndItsChildrenTurnWithIt) {
    GameObject& root = canvas();
    // 60 x 20 centred on (100, 50); a quarter turn makes it 20 x 60.
    Image& bar = panel(root, "Bar", {70, 40}, {60, 20}, red);
    // Degrees, counter-clockwise on screen: the bar's right end goes to the top. The bar stays
    // centred on (100, 50), which is its pivot here.
    bar.game_object().get<RectTransform>()->rotation = 90.0f;
    // A child at the bar's right end lands above the centre once the bar turns.
    panel(bar.game_object(), "Tip", {0, 0}, {10, 10}, Color{0, 1, 0, 1})
        .game_object()
        .get<RectTransform>()
        ->set({1, 0.5f}, {1, 0.5f}, {-10, -5}, {0, 5});
    draw();
    const Pixels p = read();
    // The tip lies wholly inside the bar, so it recolours pixels without adding any and the count
    // stays that of the bar alone.
    EXPECT_EQ(p.count_lit(), 20 * 60);
    EXPECT_EQ(p.count_lit(90, 20, 110, 80), 20 * 60);
    // Before the turn the tip spans x 120 to 130 and y 45 to 55. Turned about (100, 50) it spans x
    // 95 to 105 and y 70 to 80, with this point at its centre.
    EXPECT_EQ(p.at(100, 75).g, 255);  // the tip, now at the top
    EXPECT_TRUE(p.red(100, 25));
}

TEST_F(OverlayWidgets, InactiveObjectsDisabledGraphicsAndDisabledCanvasesDrawNothing) {
    GameObject& first = canvas("First");
    // Each of the three panels is switched off at a different level: its object, the graphic
    // itself, or the canvas above it. They do not overlap, so any one that still draws adds to the
    // count.
    panel(first, "Hidden object", {0, 0}, {50, 50}, red).game_object().set_active(false);
    panel(first, "Disabled graphic", {60, 0}, {50, 50}, red).set_enabled(false);
    GameObject& second = canvas("Second");
    panel(second, "On a disabled canvas", {120, 0}, {50, 50}, red);
    second.get<Canvas>()->set_enabled(false);
    draw();
    EXPECT_EQ(read().count_lit(), 0);
}

TEST_F(OverlayWidgets, AHigherSortingOrderDrawsOnTopWhateverTheHierarchyOrder) {
    // Made first with the higher order, so drawing by hierarchy alone would put the red panel over
    // it.
    GameObject& top = canvas("Top", 5);
    panel(top, "Green", {0, 0}, {100, 100}, Color{0, 1, 0, 1});
    GameObject& bottom = canvas("Bottom", 1);
    panel(bottom, "Red", {0, 0}, {100, 100}, red);
    draw();
    const Rgba p = read().at(50, 50);
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.g, 255);
}

TEST_F(OverlayWidgets, AHundredPanelsAndLabelsTakeAHandfulOfDrawCalls) {
    GameObject& root = canvas();
    for (int i = 0; i < 100; ++i) {
        // Ten columns of 20 px by ten rows of 10 px fill the 200 x 100 frame: i = 37 is column 7,
        // row 3, with its corner at (140, 30). The 18 x 8 panels leave gaps between cells.
        const glm::vec2 corner{static_cast<float>(i % 10) * 20.0f, static_cast<float>(i / 10) * 10.0f};
        panel(root, "Cell", corner, {18, 8}, Color{0.2f, 0.4f, 0.8f, 1});
        // A label between panels must not break the run: atlases carry a white texel.
        if (i % 10 == 0) {
            // Comes after the first panel of each row, so text and panels alternate through the
            // run: ten labels among a hundred panels.
            Text& t = widget(root, "Row", corner, {200, 10}).add<Text>();
            t.text = "row";
            t.font_size = 8;
        }
    }
    const int calls = draw();
    // The lower bound keeps an overlay that drew nothing from passing as a cheap one. One call per
    // widget would be 110.
    EXPECT_GE(calls, 1);
    EXPECT_LE(calls, 3);
}

TEST_F(OverlayWidgets, AButtonWithoutAnImageDrawsItsStateColourAndASliderItsFill) {
    GameObject& root = canvas();
    Button& button = widget(root, "Button", {0, 0}, {50, 50}).add<Button>();
    button.normal_color = red;
    Slider& slider = widget(root, "Slider", {100, 40}, {100, 20}).add<Slider>();
    // Puts the handle near x = 150 on a slider spanning 100 to 200, so the samples at 120 and 190
    // fall on either side of it.
    slider.set_value(0.5f);
    draw();
    const Pixels p = read();
    EXPECT_TRUE(p.red(25, 25));
    // Filled from the left up to the handle, the track beyond it stays darker.
    const Rgba fill = p.at(120, 50);
    const Rgba track = p.at(190, 50);
    EXPECT_GT(fill.r, 180);
    EXPECT_LT(track.r, 80);
    // The track must be dark but still there: a missing track would read as the black clear
    // colour.
    EXPECT_GT(track.r, 10);
}

TEST_F(OverlayWidgets, TouchButtonsShowOnlyWhileTheLayerIsOnAndDarkenWhileHeld) {
    GameObject& root = canvas();
    GameObject& layer_object = widget(root, "TouchControls", {0, 0}, {200, 100});
    TouchControls& layer = layer_object.add<TouchControls>();
    GameObject& fire = widget(layer_object, "Fire", {150, 10}, {40, 40});
    fire.add<Image>().color = Color::white();
    TouchButton& button = fire.add<TouchButton>();

    draw();
    const std::uint8_t idle = read().at(170, 30).r;
    EXPECT_EQ(idle, 255);

    // Pointer 7 presses at (170, 30), the centre of the button and the pixel sampled before and
    // after. The image is white, so the darker value comes from the held state.
    button.pointer_down(PointerEvent{7, {170, 30}, {}});
    draw();
    const std::uint8_t held = read().at(170, 30).r;
    EXPECT_LT(held, idle - 40);
    // Released with the same pointer id before the layer goes off, so the last check does not
    // start from a held button.
    button.pointer_up(PointerEvent{7, {170, 30}, {}}, true);

    layer.set_enabled(false);
    draw();
    EXPECT_EQ(read().count_lit(), 0);
}

TEST_F(OverlayWidgets, CanvasesSwitchedAtRunTimeDrawExactlyWhileOnAndInPlace) {
    GameObject& outer = canvas("Outer");
    panel(outer, "Left", {0, 0}, {50, 50}, red);
    draw();  // the overlay follows the scene from here on
    GameObject& inner = widget(outer, "Inner", {0, 0}, {200, 100});
    Canvas& nested = inner.add<Canvas>();
    nested.sorting_order = 2;
    panel(inner, "Right", {100, 0}, {50, 50}, red);
    GameObject& shelf = engine.world().create("Shelf");
    // One change to the scene and whether the left and right panels should then be red. The
    // lambdas below capture the test's locals by reference, so the steps must not outlive them.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool left, right;
    };
    // The steps run on one scene and each starts from the state the last one left, so moving or
    // removing one changes what the later ones test.
    const Step steps[] = {
        {"both canvases on", [] {}, true, true},
        {"the nested canvas off", [&] { nested.set_enabled(false); }, true, false},
        {"the nested canvas on again", [&] { nested.set_enabled(true); }, true, true},
        {"the outer canvas off: the nested one is a layer of its own", [&] { outer.get<Canvas>()->set_enabled(false); },
         false, true},
        {"the outer canvas under an inactive object", [&] {
             // Switched back on first, so that the inactive shelf is the only reason left for both
             // canvases to vanish.
             outer.get<Canvas>()->set_enabled(true);
             shelf.set_active(false);
             outer.transform().set_parent(&shelf.transform());
         }, false, false},
        {"the shelf active", [&] { shelf.set_active(true); }, true, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        draw();
        const Pixels p = read();
        // The samples are the centres of the two 50 x 50 panels. Testing fixed pixels also shows
        // that a canvas comes back where it was, even after moving under the shelf.
        EXPECT_EQ(p.red(25, 25), step.left);
        EXPECT_EQ(p.red(125, 25), step.right);
    }
}

/// A touch-control layer under no canvas: a red panel on the layer's own object and a white
/// touch button beside it.
struct LooseLayer {
    // Both pointers refer to things that the world created and holds; the struct owns neither, so
    // they are good only while that object exists.
    TouchControls* layer = nullptr;
    GameObject* object = nullptr;
};
// The button's offsets count from the layer's own bottom-left corner, so it lands at x 150 to 190
// and y 10 to 50 of the frame only when corner is (0, 0). It then lies outside the layer's 50 x 50
// rectangle, clear of the panel.
LooseLayer loose_layer(World& world, const std::string& name, Color panel_colour, glm::vec2 corner) {
    GameObject& object = world.create(name);
    object.add<RectTransform>().set({0, 0}, {0, 0}, corner, corner + glm::vec2{50, 50});
    object.add<Panel>().color = panel_colour;
    TouchControls& layer = object.add<TouchControls>();
    GameObject& fire = world.create("Fire", &object);
    fire.add<RectTransform>().set({0, 0}, {0, 0}, {150, 10}, {190, 50});
    fire.add<Image>().color = Color::white();
    fire.add<TouchButton>();
    return {&layer, &object};
}

TEST_F(OverlayWidgets, ALooseTouchLayerSwitchedOffStillShowsItsPanelButNotItsButtons) {
    LooseLayer controls = loose_layer(engine.world(), "TouchControls", red, {0, 0});
    controls.layer->set_enabled(false);  // off before the overlay ever saw it on
    draw();
    Pixels p = read();
    EXPECT_TRUE(p.red(25, 25)) << "the layer's panel stays";
    EXPECT_FALSE(p.lit(170, 30)) << "its buttons hide";

    // Switching on after a frame drawn while off: the overlay has to pick the button up again
    // without the layer being made anew.
    controls.layer->set_enabled(true);
    draw();
    p = read();
    EXPECT_TRUE(p.red(25, 25));
    EXPECT_EQ(p.at(170, 30).r, 255);

    // Unlike switching off the layer component, an inactive object takes its panel away too.
    controls.object->set_active(false);
    draw();
    EXPECT_EQ(read().count_lit(), 0);
}

TEST_F(OverlayWidgets, LooseTouchLayersDrawInHierarchyOrderWhateverWidgetsTheyHold) {
    // The first layer shows only a button without an image (its state colour), the second a
    // panel, over the same pixels: the second is later in the hierarchy, so it is on top.
    GameObject& first = engine.world().create("First");
    first.add<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {50, 50});
    first.add<TouchControls>();
    first.add<Button>().normal_color = red;
    GameObject& second = engine.world().create("Second");
    second.add<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {50, 50});
    second.add<TouchControls>();
    second.add<Panel>().color = Color{0, 0, 1, 1};
    draw();
    const Rgba seen = read().at(25, 25);
    EXPECT_EQ(seen.b, 255);
    EXPECT_EQ(seen.r, 0);

    // The second layer leaves the list of roots but keeps its component, and its blue panel still
    // covers the same pixels. Red in the next frame therefore needs something drawn after it.
    second.transform().set_parent(&first.transform());  // now drawn as part of the first too
    GameObject& third = engine.world().create("Third");
    third.add<RectTransform>().set({0, 0}, {0, 0}, {0, 0}, {50, 50});
    third.add<TouchControls>();
    third.add<Button>().normal_color = red;
    draw();
    EXPECT_TRUE(read().red(25, 25)) << "the newest root draws last";
}

TEST_F(OverlayWidgets, AMissingSpriteDrawsItsColourAndWarnsOnce) {
    GameObject& root = canvas();
    Image& image = panel(root, "Icon", {0, 0}, {20, 20}, red);
    image.sprite = SpriteRef::named("ui/icons/none");
    draw();
    // The second frame asks for the same missing sprite again; a warning per frame would make the
    // count two.
    draw();
    EXPECT_TRUE(read().red(10, 10));
    std::size_t warnings = 0;
    // Counts only the lines that name this sprite, so an unrelated warning in the log does not
    // fail the test.
    for (const std::string& line : engine.log().texts(LogLevel::warning))
        if (line.find("ui/icons/none") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1u);
}

TEST_F(OverlayWidgets, ASpriteIsDrawnUprightAndItsFillCutsItsRightPart) {
    // A content folder with a 2 x 2 sprite: red and green on top, blue and white below.
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("rg_overlay_sprite_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "ui");
    // The temporary stream closes here, so the scene list is complete before the scene manager is
    // given the folder below.
    std::ofstream(root / "scenes/build.json") << R"({"scenes": ["scenes/menu"]})";
    // Four bytes a pixel, left to right, top row first: red, green, then blue, white. A row is 2 *
    // 4 = 8 bytes, the stride passed to the writer, which returns 0 when it fails.
    const unsigned char texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    ASSERT_NE(stbi_write_png((root / "ui/quarters.png").string().c_str(), 2, 2, 4, texels, 8), 0);
    engine.add_system<SceneManager>(engine, root);

    GameObject& c = canvas();
    panel(c, "Whole", {0, 0}, {40, 40}, Color::white()).sprite = SpriteRef::named("ui/quarters");
    Image& half = panel(c, "Half", {100, 0}, {40, 40}, Color::white());
    half.sprite = SpriteRef::named("ui/quarters");
    half.set_fill_amount(0.5f);
    draw();
    const Pixels p = read();
    // The frame has been drawn and read back, so the files can go now, before any check below can
    // fail.
    std::filesystem::remove_all(root);

    // The tolerance allows for slight blending between texels. The samples sit 2 px in from the
    // sprite's edges, well away from the middle lines where its colours meet.
    const auto near = [](Rgba got, int r, int g, int b) {
        return std::abs(got.r - r) < 16 && std::abs(got.g - g) < 16 && std::abs(got.b - b) < 16;
    };
    // y grows upwards, so 37 is near the top of the 40 px sprite. Red here and blue at y = 2 show
    // that the image is not upside down.
    EXPECT_TRUE(near(p.at(2, 37), 255, 0, 0));
    EXPECT_TRUE(near(p.at(37, 37), 0, 255, 0));
    EXPECT_TRUE(near(p.at(2, 2), 0, 0, 255));
    EXPECT_TRUE(near(p.at(37, 2), 255, 255, 255));
    EXPECT_TRUE(near(p.at(102, 37), 255, 0, 0));
    EXPECT_TRUE(near(p.at(102, 2), 0, 0, 255));
    // Half of 40 px ends the fill at x = 120, and from there on the frame must be black.
    EXPECT_EQ(p.count_lit(120, 0, width, height), 0);
    // A sprite that failed to load would be drawn as plain white with a warning, as the missing
    // sprite test shows.
    EXPECT_EQ(engine.log().count(LogLevel::warning), 0u);
}

}  // namespace
}  // namespace rg::test
