// The renderer end to end on a real GL context: SDL's off-screen video driver (EGL pbuffers,
// no display needed), a small scene built in code, and pixels read back from known places.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <memory>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/mesa_leak_suppressions.hpp"
#include "engine/setup/engine_services.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/object/world.hpp"
#include "engine/render/render.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render_data/effects.hpp"
#include "engine/services/breakable_glass.hpp"
#include "engine/ui/ui.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/quality.hpp"
#include "engine/view/screen.hpp"

namespace rg {
namespace {

// Drives the whole engine frame by frame and judges the result by sampled pixels, draw-call counts
// and log entries. The suite opens one hidden window first; SetUp then builds an engine and
// attaches its renderer to that context, and TearDown undoes this in reverse. A test places
// objects through basic_scene() and mesh(), calls frame() to step, draw and copy the picture into
// the pixel buffer, and reads it with at() or at_world(), which show the last frame() and not
// later changes. Many checks compare channels or two frames with each other, so they do not depend
// on exact lit colours.
constexpr int width = 160;
constexpr int height = 90;

struct Rgb {
    int r, g, b;
};

/// One off-screen window for the whole suite; a fresh engine per test.
struct SceneRender : ::testing::Test {
    static inline std::unique_ptr<RenderWindow> window;  // the suite's context
    // Kept for the suite so that SetUp can give the reason in the skip message of each test when
    // the window could not be opened.
    static inline std::string window_error;

    static void SetUpTestSuite() {
        // SDL picks its drivers from these variables when it starts up, so they must be set before
        // the window is opened. The final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        test::keep_gl_driver_loaded();
        // The window has the same width and height that frame() reads back. Vsync is off so that a
        // swap does not wait for a display.
        window = RenderWindow::open(
            RenderWindowOptions{.width = width, .height = height, .vsync = false, .resizable = false, .hidden = true},
            window_error);
    }

    std::unique_ptr<Engine> engine;
    // Points into the engine, which owns the system. It stays null when SetUp skips, and TearDown
    // still runs then, hence the check there.
    RenderSystem* render = nullptr;
    // Four bytes a pixel in rows of 160, with row 0 at the bottom of the picture: 160 * 90 * 4 =
    // 57600 bytes. Empty until the first frame().
    std::vector<std::uint8_t> pixels;

    void SetUp() override {
        if (!window) GTEST_SKIP() << "no GL context can be made here: " << window_error;
        engine = std::make_unique<Engine>();
        install_engine_services(*engine, EngineServicesOptions{.content_root = RG_TEST_CONTENT_DIR});
        // The engine's screen must have the size of the framebuffer, because at_world() uses
        // projected screen coordinates directly as pixel positions.
        engine->shared<Screen>() = Screen{width, height, 96.0f};
        RenderSettings& settings = engine->shared<RenderSettings>();
        // Fog would mix its own colour into distant things, and some tests look at objects about
        // 60 units away.
        settings.fog = false;
        render = engine->system<RenderSystem>();
        std::string error;
        // A fatal failure here keeps the test body from running, so tests can use the renderer
        // without checking it again.
        ASSERT_TRUE(render->attach_gl(false, error)) << error;
    }
    void TearDown() override {
        // Detaching comes first: the pointer is valid only while the engine lives, and GL objects
        // have to be released while the context still exists.
        if (render) render->detach_gl();
        engine.reset();
    }

    /// Camera at (0, 1, -5) looking along +Z, a directional light, and a floor plane.
    Camera& basic_scene() {
        GameObject& cam = engine->world().create("Main Camera");
        cam.set_tag("MainCamera");
        cam.transform().set_position({0, 1, -5});
        Camera& camera = cam.add<Camera>();
        GameObject& sun = engine->world().create("Sun");
        sun.transform().set_euler_angles({50, 20, 0});
        Light& light = sun.add<Light>();
        light.type = LightType::directional;
        light.shadows = true;
        mesh("Floor", PrimitiveMesh::plane, {0, 0, 0}, {0.5f, 0.5f, 0.5f, 1});
        return camera;
    }
    // Creates a new object at unit scale and hands back its renderer, so a test can go on to
    // change material, scale or rotation. Tests hold on to the reference while they create more
    // objects, so it has to stay valid as the world grows.
    MeshRenderer& mesh(const std::string& name, PrimitiveMesh shape, glm::vec3 at, Color colour) {
        GameObject& o = engine->world().create(name);
        o.transform().set_position(at);
        MeshRenderer& r = o.add<MeshRenderer>();
        r.mesh = shape;
        r.material.colour = colour;
        return r;
    }
    // The picture is read before the swap because the back buffer's contents are not defined after
    // it. Calling run_frame() directly steps the engine but leaves the pixel buffer as it was.
    void frame() {
        engine->run_frame(1.0 / 60.0);
        pixels = read_framebuffer(width, height);
        window->swap();
    }
    Rgb at(int x, int y) const {
        // For example (2, 1) starts at byte (1 * 160 + 2) * 4 = 648. There is no bounds check: x
        // must be within 0 to 159, y within 0 to 89, and a frame() must have run.
        auto i = static_cast<std::size_t>((y * width + x) * 4);
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    /// The pixel where a world point lands for the main camera.
    Rgb at_world(glm::vec3 point) {
        // Projects with the camera as it stands now, so it must not have moved since the last
        // frame(). Depth is dropped: if something nearer covers the point, its colour is what
        // comes back. The point must also lie inside the view.
        glm::vec3 p = Camera::main(*engine)->world_to_screen_point(point);
        return at(static_cast<int>(p.x), static_cast<int>(p.y));
    }
};

TEST_F(SceneRender, KnownObjectsAndTheSkyShowWhereTheyAre) {
    basic_scene();
    mesh("Red box", PrimitiveMesh::box, {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    mesh("Blue ball", PrimitiveMesh::sphere, {2, 1, 0}, {0.1f, 0.2f, 0.9f, 1});
    frame();
    // The camera sits at height 1 and looks straight along +Z, so a point (0, 1, z) in front of it
    // lands at the centre. Many tests below rely on this.
    Rgb box = at(width / 2, height / 2);
    EXPECT_GT(box.r, 2 * box.g) << box.r << "," << box.g << "," << box.b;
    EXPECT_GT(box.r, 2 * box.b);
    Rgb ball = at_world({2, 1, 0});
    EXPECT_GT(ball.b, 2 * ball.r) << ball.r << "," << ball.g << "," << ball.b;

    const RenderSettings& sky = engine->shared<RenderSettings>();
    Rgb top = at(width / 2, height - 3);  // well above the horizon
    auto channel = [](float c) { return static_cast<int>(c * 255.0f); };
    EXPECT_GT(top.b, top.r) << "sky is blue";
    // The sky's colour is held as 0 to 1 and the pixels as 0 to 255, so the setting is scaled
    // first. The margin of 40 leaves room for the sky differing from its horizon colour at this
    // height.
    EXPECT_NEAR(top.b, channel(sky.sky_horizon.b), 40);
}

TEST_F(SceneRender, InstancedBoxesCostOneDrawCallHoweverManyThereAre) {
    basic_scene();
    mesh("Box", PrimitiveMesh::box, {0, 0.5f, 0}, Color::white());
    frame();
    // Counted with the floor and a single box in place, so whatever else the scene costs is part
    // of both figures.
    int one = render->stats().draw_calls;
    for (int i = 0; i < 60; ++i)
        mesh("Box", PrimitiveMesh::box, {static_cast<float>(i % 10) - 5.0f, 0.5f, 2.0f + (i / 10)}, Color::white());
    frame();
    EXPECT_EQ(render->stats().draw_calls, one);
    // A box has 12 triangles, so 60 of them make 720. Without this check the draw-call count could
    // also stay level because the added boxes were not drawn.
    EXPECT_GT(render->stats().triangles, 60 * 12);
}

// The budget a level is held to counts the HUD's draw calls too: they are counted apart.
TEST_F(SceneRender, TheOverlaysDrawCallsAreCountedApartFromTheScenes) {
    basic_scene();
    frame();
    // Taken before a canvas exists, so that the same scene can be compared with and without the
    // overlay.
    const int scene = render->stats().draw_calls;
    EXPECT_EQ(render->stats().overlay_draw_calls, 0);
    GameObject& canvas = engine->world().create("HUD");
    canvas.add<Canvas>();
    GameObject& panel = engine->world().create("Panel", &canvas);
    // Anchors from 0 to 0.5 on both axes with zero offsets make the panel cover a quarter of the
    // screen.
    panel.add<RectTransform>().set({0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    panel.add<Image>().color = Color::white();
    frame();
    EXPECT_GE(render->stats().overlay_draw_calls, 1);
    EXPECT_EQ(render->stats().draw_calls, scene);
}

TEST_F(SceneRender, AlphaCutoffOneHidesAQuadAndZeroShowsAllOfIt) {
    basic_scene();
    mesh("Red box", PrimitiveMesh::box, {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    MeshRenderer& quad = mesh("Card", PrimitiveMesh::quad, {0, 1, -4}, {0, 1, 0, 1});
    // Glowing green takes the card past the 200 threshold whatever light falls on it.
    quad.material.emissive = {0, 1, 0, 1};
    struct Case {
        float cutoff;
        bool green;
    };
    // The card's alpha is 1, so at cutoff 1 it must vanish even though its alpha equals the
    // cutoff; a plain "discard below the cutoff" would leave it standing. At cutoff 0 nothing may
    // be discarded.
    for (Case c : {Case{1.0f, false}, Case{0.0f, true}}) {
        quad.material.cutoff = c.cutoff;
        frame();
        Rgb centre = at(width / 2, height / 2);
        if (c.green)
            EXPECT_GT(centre.g, 200) << "cutoff 0 shows the card";
        else
            EXPECT_GT(centre.r, 2 * centre.g) << "cutoff 1 shows the box behind the card";
    }
}

TEST_F(SceneRender, AFullFadeLeavesOnlyItsColour) {
    basic_scene();
    mesh("Red box", PrimitiveMesh::box, {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    ScreenFade& fade = engine->shared<ScreenFade>();
    fade.alpha = 1.0f;
    frame();
    // The centre held a red box and the corners did not, so near-black at all three shows that the
    // fade covers the whole picture. A sum of up to 3 allows for rounding.
    for (auto [x, y] : {std::pair{width / 2, height / 2}, std::pair{2, 2}, std::pair{width - 2, height - 2}}) {
        Rgb p = at(x, y);
        EXPECT_LE(p.r + p.g + p.b, 3) << x << "," << y;
    }
    fade.alpha = 0.5f;
    frame();
    Rgb half = at(width / 2, height / 2);
    EXPECT_GT(half.r, 40) << "half a fade still shows the box";
}

TEST_F(SceneRender, GrayscaleEffectRemovesColourAndUnknownEffectsWarnOnce) {
    Camera& camera = basic_scene();
    mesh("Red box", PrimitiveMesh::box, {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    camera.add_effect("Grayscale");
    // The unknown name sits beside a working effect, so the grey check below also shows that it
    // does not stop the other one.
    camera.add_effect("NoSuchEffect", 1);
    frame();
    // The second frame meets the unknown effect again; a warning given per frame would make the
    // count 2.
    frame();
    Rgb p = at(width / 2, height / 2);
    EXPECT_NEAR(p.r, p.g, 2);
    EXPECT_NEAR(p.g, p.b, 2);
    int warnings = 0;
    // The name is matched with its quotation marks, so the message must keep quoting it.
    for (const std::string& text : engine->log().texts(LogLevel::warning))
        warnings += text.find("\"NoSuchEffect\"") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 1);
}

TEST_F(SceneRender, NightVisionTintsGreenAndKawaseBlurSoftensEdges) {
    Camera& camera = basic_scene();
    mesh("Red box", PrimitiveMesh::box, {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    // Reads the buffer of the last frame(), so it has to be called after the frame it is to
    // measure.
    auto row_sharpness = [&] {
        int sum = 0;
        for (int x = 1; x < width; ++x) {
            Rgb a = at(x - 1, height / 2), b = at(x, height / 2);
            sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
        return sum;
    };
    frame();
    int sharp = row_sharpness();
    camera.add_effect("KawaseBlur");
    camera.set_float("KawaseBlur", "_Iteration", 4);
    camera.set_float("KawaseBlur", "_BlurSpread", 1.5f);
    frame();
    EXPECT_LT(row_sharpness(), sharp * 3 / 4) << "blurred edges change less from pixel to pixel";

    // The blur goes first so that the tint is judged on its own.
    camera.remove_effect("KawaseBlur");
    camera.add_effect("NightVision");
    frame();
    Rgb p = at(width / 2, height / 2);
    EXPECT_GT(p.g, p.r);
    EXPECT_GT(p.g, p.b);
}

/// Sum of colour steps between neighbours along the middle row: lower is softer.
int row_sharpness(const SceneRender& t) {
    // Adds up change over the 159 neighbouring pairs. Spreading one edge over more pixels does not
    // lower the sum: 0, 200 and 0, 100, 200 both give 200. Flattening a peak does: 0, 200, 0 gives
    // 400, while 0, 50, 100, 50, 0 gives 200.
    int sum = 0;
    for (int x = 1; x < width; ++x) {
        Rgb a = t.at(x - 1, height / 2), b = t.at(x, height / 2);
        sum += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    return sum;
}

TEST_F(SceneRender, TheScopeBlurSoftensMoreAsItsSpreadAndIterationsGrow) {
    Camera& camera = basic_scene();
    mesh("Red box", PrimitiveMesh::box, {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    frame();
    const int plain = row_sharpness(*this);
    // The scope's first and last zoom steps at full working size.
    struct Step {
        float spread, iterations;
    };
    // Entry 0 belongs to the first zoom step and entry 1 to the last.
    int sharpness[2] = {};
    const Step steps[2] = {{0.0f, 0.0f}, {1.25f, 10.0f}};
    for (int i = 0; i < 2; ++i) {
        camera.add_effect("KawaseBlur");
        camera.set_float("KawaseBlur", "_BlurSpread", steps[i].spread);
        camera.set_float("KawaseBlur", "_Iterations", steps[i].iterations);
        camera.set_float("KawaseBlur", "_Downsample", 1);
        frame();
        sharpness[i] = row_sharpness(*this);
    }
    // Equality is allowed because spread 0 with 0 iterations may leave the picture as it was. The
    // first step must then keep more than half of the plain figure, and the last must fall below a
    // third of the first.
    EXPECT_LE(sharpness[0], plain);
    EXPECT_GT(sharpness[0], plain / 2) << "the first step hardly blurs";
    EXPECT_LT(sharpness[1], sharpness[0] / 3) << "the last step blurs hard";
}

TEST_F(SceneRender, NightVisionTintsThroughItsRampBlacksOutTheRimAndBendsTheLens) {
    Camera& camera = basic_scene();
    mesh("Red box", PrimitiveMesh::box, {0, 1, 0}, {0.9f, 0.1f, 0.1f, 1});
    frame();
    Rgb corner_plain = at(2, height - 3);
    // Has to hold before the effect is added, since a corner that was black anyway would prove
    // nothing about the rim.
    ASSERT_GT(corner_plain.r + corner_plain.g + corner_plain.b, 60) << "the sky is not black";

    camera.add_effect("NightVision");
    // Noise is turned off so that the sampled colours come from the scene and the tint alone.
    camera.set_float("NightVision", "_NoiseIntensity", 0.0f);
    frame();
    Rgb centre = at(width / 2, height / 2);
    EXPECT_GT(centre.g, 2 * centre.r) << "green without a ramp";
    EXPECT_GT(centre.g, 2 * centre.b);
    Rgb corner = at(2, height - 3);
    EXPECT_LE(corner.r + corner.g + corner.b, 3) << "outside the vignette's radius";
    // Row 45 + 22 = 67 in the middle column, halfway from the centre to the top edge.
    Rgb inside = at(width / 2, height / 2 + height / 4);
    EXPECT_GT(inside.r + inside.g + inside.b, 30) << "inside it";

    // The tint multiplies: a red tint on the green ramp leaves the red share.
    camera.set_colour("NightVision", "_MainTint", {1, 0, 0, 1});
    frame();
    centre = at(width / 2, height / 2);
    EXPECT_GT(centre.r, 20);
    // Exactly 0, with no tolerance, because the tint's green share of 0 multiplies whatever the
    // ramp gives.
    EXPECT_EQ(centre.g, 0);

    // A strong barrel coefficient samples further out, so the box shrinks on the middle row.
    camera.set_colour("NightVision", "_MainTint", {1, 1, 1, 1});
    // The wider radius keeps the black rim off the middle row, where it would cut short the run
    // measured below.
    camera.set_float("NightVision", "_VignetteRadius", 2.0f);
    auto box_width = [&] {
        // The run of box-coloured pixels through the middle.
        const Rgb middle = at(width / 2, height / 2);
        // Compares green alone, with a tolerance of 12 for shading across the face. The walks
        // outwards stop at the first pixel that differs, so the centre must lie on the box.
        auto same = [&](int x) { return std::abs(at(x, height / 2).g - middle.g) < 12; };
        int left = width / 2, right = width / 2;
        while (left > 0 && same(left - 1)) --left;
        while (right < width - 1 && same(right + 1)) ++right;
        // Both ends count: a run from 60 to 99 is 40 pixels wide.
        return right - left + 1;
    };
    mesh("Near box", PrimitiveMesh::box, {0, 1, -3.5f}, {0.9f, 0.1f, 0.1f, 1});  // a third of the width
    // Both coefficients are zeroed first, giving an undistorted width to compare with.
    camera.set_float("NightVision", "_DistortionCoeff", 0.0f);
    camera.set_float("NightVision", "_CubicDistortionCoeff", 0.0f);
    frame();
    const int straight = box_width();
    camera.set_float("NightVision", "_DistortionCoeff", 6.0f);
    frame();
    // Asks for more than a tenth off the width. A straight width of 53 gives 53 * 9 / 10 = 47 in
    // whole numbers, so the bent one must be 46 or less.
    EXPECT_LT(box_width(), straight * 9 / 10) << straight;
}

TEST_F(SceneRender, ACameraDrawsIntoARenderTextureThatAMeshShowsWithTheCamerasOwnEffects) {
    basic_scene();
    mesh("Green box", PrimitiveMesh::box, {0, 1, 56}, {0.1f, 0.9f, 0.1f, 1});
    // One unit in front of the camera, the quad covers the centre of the view and hides the
    // distant green box, so green there can only arrive through the texture.
    MeshRenderer& lens = mesh("Lens", PrimitiveMesh::quad, {0, 1, -4}, Color::white());
    lens.material.texture = "ScopeView";
    frame();  // no camera draws "ScopeView" yet: an image of that name is looked for
    Rgb blank = at(width / 2, height / 2);
    EXPECT_NEAR(blank.r, blank.g, 12) << "plain white (lit) without the picture";

    GameObject& scope = engine->world().create("Scope Camera");
    scope.transform().set_position({0, 1, 53});
    Camera& scope_camera = scope.add<Camera>();
    // The name is all that ties the camera to the lens material; the two strings must match.
    scope_camera.target_texture = "ScopeView";
    scope_camera.target_width = 64;
    scope_camera.target_height = 64;
    // The box's near face is 2.5 units away, where 15 degrees takes in about 0.33 to either side
    // of the middle. The box reaches 0.5, so it fills the picture.
    scope_camera.field_of_view = 15.0f;
    scope_camera.clear_colour = Color::black();
    EXPECT_FLOAT_EQ(scope_camera.aspect(), 1.0f) << "the texture's shape, not the screen's";
    frame();
    Rgb shown = at(width / 2, height / 2);
    EXPECT_GT(shown.g, 2 * shown.r) << "the far green box through the lens: " << shown.g << "," << shown.r;
    EXPECT_EQ(Camera::main(*engine)->game_object().name(), "Main Camera") << "the texture camera is not the main one";

    // Added to this camera alone. A corner of the main view must keep some colour, because
    // greyscale would make its three channels equal and the sum of differences 0.
    scope_camera.add_effect("Grayscale");
    frame();
    shown = at(width / 2, height / 2);
    EXPECT_NEAR(shown.r, shown.g, 4) << "the texture camera's effects go into its picture";
    Rgb outside = at(2, 2);
    EXPECT_GT(std::abs(outside.r - outside.b) + std::abs(outside.g - outside.b), 4)
        << "and not into the main view";

    scope_camera.set_enabled(false);
    frame();
    shown = at(width / 2, height / 2);
    EXPECT_NEAR(shown.r, shown.g, 4) << "a switched-off camera leaves its last picture";
}

TEST_F(SceneRender, AnImageWidgetShowsARenderTextureTheRightWayUp) {
    basic_scene();
    // The scope camera sees a green box in the upper half of its picture and a red one below.
    mesh("Green box", PrimitiveMesh::box, {0, 1.6f, 56}, {0.1f, 0.9f, 0.1f, 1});
    mesh("Red box", PrimitiveMesh::box, {0, 0.4f, 56}, {0.9f, 0.1f, 0.1f, 1});
    GameObject& scope = engine->world().create("Scope Camera");
    scope.transform().set_position({0, 1, 53});
    Camera& scope_camera = scope.add<Camera>();
    scope_camera.target_texture = "ScopeView";
    scope_camera.target_width = 64;
    scope_camera.target_height = 64;
    // At the boxes' near faces, 2.5 units away, 30 degrees shows heights from about 0.33 to 1.67.
    // The samples at three quarters and one quarter of the picture therefore look at about 1.33,
    // on the green box (1.1 to 2.1), and 0.67, on the red one (up to 0.9). A picture shown upside
    // down would swap them.
    scope_camera.field_of_view = 30.0f;
    scope_camera.clear_colour = Color::black();
    GameObject& canvas = engine->world().create("HUD");
    canvas.add<Canvas>();
    GameObject& picture = engine->world().create("Scope picture", &canvas);
    // Stretched over the whole screen, so a fraction of the screen's height is the same fraction
    // of the camera's picture.
    picture.add<RectTransform>().set({0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image& image = picture.add<Image>();
    image.color = Color::white();
    image.sprite.asset = "ScopeView";
    frame();
    Rgb upper = at(width / 2, height * 3 / 4), lower = at(width / 2, height / 4);
    // The extra 20 keeps a nearly black pixel such as (0, 1, 0) from passing on its ratio alone.
    EXPECT_GT(upper.g, 2 * upper.r + 20) << "the box above: " << upper.r << "," << upper.g << "," << upper.b;
    EXPECT_GT(lower.r, 2 * lower.g + 20) << "the red box below: " << lower.r << "," << lower.g << "," << lower.b;
}

// The scope picture as content writes it: a widget read from a file naming the camera's render
// texture by "rendertarget:", with no image file of that name anywhere.
TEST_F(SceneRender, AWidgetReadFromAFileShowsWhatTheCameraNamedByItsRenderTargetDraws) {
    basic_scene();
    mesh("Green box", PrimitiveMesh::box, {0, 1.6f, 56}, {0.1f, 0.9f, 0.1f, 1});
    mesh("Red box", PrimitiveMesh::box, {0, 0.4f, 56}, {0.9f, 0.1f, 0.1f, 1});
    ContentLibrary library(*engine, RG_TEST_CONTENT_DIR);
    // The camera starts inactive, so the first frame has a widget whose render target has not been
    // drawn yet.
    SceneLoadResult loaded = library.load_scene_text(R"({"scene": "Scope", "objects": [
        {"name": "Scope Camera", "active": false, "position": [0, 1, 53], "components": [
            {"type": "Camera", "target_texture": "ScopeView", "target_width": 64, "target_height": 64,
             "field_of_view": 30, "clear_color": [0, 0, 0, 1]}]},
        {"name": "HUD", "components": [{"type": "Canvas"}], "children": [
            {"name": "Lens", "components": [
                {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1], "offset_min": [0, 0], "offset_max": [0, 0]},
                {"type": "Image", "color": [1, 1, 1, 1], "sprite": "rendertarget:ScopeView"}]}]}]})",
                                                        "content/scenes/scope.json");
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    // Taken before the roots are moved into the world, since the list cannot be relied on
    // afterwards. The camera comes first in the text, so it is the front root.
    GameObject& scope = *loaded.scene.roots.front();
    engine->world().adopt_roots(std::move(loaded.scene.roots));

    frame();
    Rgb before = at(width / 2, height / 2);
    EXPECT_GT(std::min({before.r, before.g, before.b}), 200)
        << "the widget's own white until the camera draws: " << before.r << "," << before.g << "," << before.b;
    EXPECT_FALSE(engine->log().contains("cannot be drawn")) << "no file is looked for";

    // Nothing but the camera's active state changes between the two frames, so the new picture is
    // its doing.
    scope.set_active(true);
    frame();
    Rgb upper = at(width / 2, height * 3 / 4), lower = at(width / 2, height / 4);
    EXPECT_GT(upper.g, 2 * upper.r + 20) << "the box above: " << upper.r << "," << upper.g << "," << upper.b;
    EXPECT_GT(lower.r, 2 * lower.g + 20) << "the red box below: " << lower.r << "," << lower.g << "," << lower.b;
}

// An effect run outside any camera: the scope camera's sharp picture blurred into another
// render texture, which a widget then shows.
TEST_F(SceneRender, AnOfflineBlurDrawsASoftenedCopyOfAPictureIntoItsDestination) {
    basic_scene();
    mesh("Green box", PrimitiveMesh::box, {0, 1, 62}, {0.1f, 0.9f, 0.1f, 1});
    GameObject& scope = engine->world().create("Scope Camera");
    scope.transform().set_position({0, 1, 53});
    Camera& scope_camera = scope.add<Camera>();
    scope_camera.target_texture = "ScopeView";
    scope_camera.target_width = width;  // pixel for pixel on the screen, so edges stay sharp
    scope_camera.target_height = height;
    scope_camera.field_of_view = 30.0f;
    GameObject& canvas = engine->world().create("HUD");
    canvas.add<Canvas>();
    GameObject& picture = engine->world().create("Picture", &canvas);
    picture.add<RectTransform>().set({0, 0}, {1, 1}, {0, 0}, {0, 0});
    Image& image = picture.add<Image>();
    image.color = Color::white();

    // The steepest step in green between neighbours across the middle row (the box's edges).
    auto steepest = [&] {
        // Looks for the largest single step instead of the sum that row_sharpness() takes, so
        // spreading an edge does lower it: 0, 200 gives 200, while 0, 100, 200 gives 100.
        int most = 0;
        for (int x = 0; x + 1 < width; ++x) most = std::max(most, std::abs(at(x + 1, height / 2).g - at(x, height / 2).g));
        return most;
    };
    image.sprite.asset = "rendertarget:ScopeView";
    frame();
    const int sharp = steepest();
    // How far the box stands out from the background at the left edge. It is compared later to
    // tell a softened box from one that has been blurred away.
    const int sharp_box = at(width / 2, height / 2).g - at(2, height / 2).g;
    ASSERT_GT(sharp, 20) << "the box stands out of the floor with a sharp edge";

    OfflineEffect request;
    request.effect.name = "KawaseBlur";
    request.effect.floats = {{"_BlurSpread", 1.0f}, {"_Iterations", 2.0f}, {"_Downsample", 1.0f}};
    // The request reads one render texture and writes another, so the camera's own picture stays
    // sharp. The destination is a new name that no camera draws to.
    request.source = "rendertarget:ScopeView";
    request.destination = "Blurred";
    request.width = width;
    request.height = height;
    render->process_offline(request);
    image.sprite.asset = "rendertarget:Blurred";
    // One frame must both carry out the blur and show it, so the result has to be ready before the
    // overlay is drawn.
    frame();
    // The request must leave the list once it is done, or the blur would be repeated in later
    // frames.
    EXPECT_TRUE(render->pending_offline().empty()) << "drawn and dropped";
    const int blurred_box = at(width / 2, height / 2).g - at(2, height / 2).g;
    EXPECT_GT(blurred_box, sharp_box / 3) << "the box still shows: " << blurred_box << " against " << sharp_box;
    EXPECT_LT(steepest(), sharp / 2) << "its edges soften: " << steepest() << " against " << sharp;
}

TEST_F(SceneRender, TrailsAndParticlesAreDrawnWhereTheyAre) {
    basic_scene();
    GameObject& tracer = engine->world().create("Tracer");
    TrailRenderer& trail = tracer.add<TrailRenderer>();
    // With no minimum distance, the three positions recorded below can all become points of the
    // ribbon, which runs from x -2 to 2 at height 1.
    trail.min_vertex_distance = 0.0f;
    trail.width_start = trail.width_end = 0.5f;
    trail.colour_start = trail.colour_end = {1, 0, 1, 1};
    for (float x : {-2.0f, 0.0f, 2.0f}) {
        tracer.transform().set_position({x, 1, 0});
        trail.record(0.0f);
    }
    // Stops the trail from adding points during the frame; those already recorded are still drawn.
    trail.emitting = false;
    GameObject& sparks = engine->world().create("Sparks");
    sparks.transform().set_position({0, 2.2f, 0});
    ParticleSystem& ps = sparks.add<ParticleSystem>();
    // Normal emission is stopped so that emit(1) gives the one particle looked at. Zero speed
    // keeps it on its spawn point, and at size 1 it reaches down to height 1.7, clear of the
    // ribbon's top at 1.25.
    ps.stop();
    ps.shape = EmitterShape::point;
    ps.start_speed = FloatRange::constant(0.0f);
    ps.start_size = FloatRange::constant(1.0f);
    ps.start_colour = {0, 1, 0, 1};
    ps.texture = "";
    ps.emit(1);
    frame();
    Rgb ribbon = at_world({0, 1, 0});
    EXPECT_GT(ribbon.r, 200);
    EXPECT_GT(ribbon.b, 200);
    EXPECT_LT(ribbon.g, 60);
    Rgb spark = at_world({0, 2.2f, 0});
    EXPECT_GT(spark.g, 200);
    EXPECT_LT(spark.r, 60);
}

TEST_F(SceneRender, GlassIsSeenOverItsWholeColliderAndTheWallShowsThroughIt) {
    basic_scene();
    MeshRenderer& wall = mesh("Wall", PrimitiveMesh::box, {0, 1.5f, 4}, {0.9f, 0.1f, 0.1f, 1});
    wall.transform().set_local_scale({12, 5, 0.2f});
    // A 4 x 2.6 m pane whose size is its collider, as barriers build it; the object is not scaled.
    MeshRenderer& pane = mesh("Pane", PrimitiveMesh::box, {0, 1.3f, 0}, {0.3f, 0.6f, 1.0f, 0.35f});
    pane.material.blend = BlendMode::alpha;
    pane.game_object().add<BoxCollider>().set_size({4, 2.6f, 0.05f});
    BreakableGlass& glass = pane.game_object().add<BreakableGlass>();
    glass.shard_count = 12;
    // What a point shows over a red wall and over a green one: glass tints it, and what lies
    // behind glass still shows, so the two differ as the walls do.
    struct Seen {
        Rgb red, green;
    };
    // Draws the same view twice with only the wall's colour changed, so a difference between the
    // samples is what the glass lets through. The wall is left green afterwards.
    auto seen = [&](glm::vec3 point) {
        wall.material.colour = {0.9f, 0.1f, 0.1f, 1};
        frame();
        Seen s{at_world(point), {}};
        wall.material.colour = {0.1f, 0.9f, 0.1f, 1};
        frame();
        s.green = at_world(point);
        return s;
    };
    // The bare view gives the wall's own blue, which the glass must raise by more than 20. The
    // other two checks compare the walls with each other through the glass.
    auto expect_glass_over_wall = [](const Seen& glass_seen, const Seen& bare) {
        EXPECT_GT(glass_seen.red.b, bare.red.b + 20) << "the glass tints the wall";
        EXPECT_GT(glass_seen.red.r, glass_seen.green.r + 40) << "the red wall shows through";
        EXPECT_GT(glass_seen.green.g, glass_seen.red.g + 40) << "the green wall shows through";
    };

    // Near the pane's corner, well outside a unit box at its centre.
    const glm::vec3 corner{1.6f, 2.3f, 0};
    Seen through_pane = seen(corner);
    pane.game_object().set_active(false);
    expect_glass_over_wall(through_pane, seen(corner));

    pane.game_object().set_active(true);
    engine->system<PhysicsWorld>()->set_gravity({0, 0, 0});  // the shards hold still to be looked at
    glass.request_break();
    // Looked up with no frame in between, so breaking has to create the shards at once. With 12
    // shards numbered from 0, 11 is the last.
    GameObject* shard = engine->world().find("Pane Shard 11");  // the top right piece
    ASSERT_NE(shard, nullptr);
    // One fixed point serves both the view with the shard and the view without it, which is why
    // the shard must not drift.
    glm::vec3 on_shard = shard->transform().position();
    Seen through_shard = seen(on_shard);
    pane.game_object().set_active(false);  // hides its shards as well
    expect_glass_over_wall(through_shard, seen(on_shard));
}

TEST_F(SceneRender, DebugLinesShowTheNavigationAgentsOnNowAndOnlyWithTheOverlay) {
    basic_scene();
    NavBuildInput floor;
    floor.add_box({0, -0.1f, 5}, {10, 0.1f, 10});
    // The mesh is baked before an agent is given a destination, since a path is planned on it.
    ASSERT_TRUE(engine->system<NavigationWorld>()->bake(floor).ok);
    frame();  // the renderer follows the scene from here on
    GameObject& walker = engine->world().create("Walker");
    walker.transform().set_position({-8, 0, 3});
    NavMeshAgent& agent = walker.add<NavMeshAgent>();
    const glm::vec3 goal{8, 0, 3};  // a line across the whole view
    auto path_pixels = [&] {
        frame();
        int n = 0;
        // Right of the debug figures panel, which covers most of this small frame.
        for (int y = 0; y < height; ++y)
            for (int x = width - 6; x < width; ++x) {
                Rgb p = at(x, y);
                n += p.g > 200 && p.r < 120 && p.b < 160 ? 1 : 0;
            }
        return n;
    };
    ASSERT_TRUE(agent.set_destination(goal));
    // Gives the navigation a step to work out the path before has_path() is asked.
    engine->run_frame(1.0 / 60.0);
    ASSERT_TRUE(agent.has_path());
    EXPECT_EQ(path_pixels(), 0) << "no debug overlay";
    render->set_debug_overlay(true);
    EXPECT_GT(path_pixels(), 4);
    agent.set_enabled(false);
    EXPECT_EQ(path_pixels(), 0) << "a switched-off agent has no line";
    agent.set_enabled(true);
    // The destination is set again after switching on, so the test does not count on the old path
    // surviving.
    ASSERT_TRUE(agent.set_destination(goal));
    engine->run_frame(1.0 / 60.0);
    EXPECT_GT(path_pixels(), 4);
}

// Back faces are culled, with the front face worked out for the camera and for mirrored
// placements: from outside every solid shows (mirrored or not), from inside a closed box
// nothing of it does, and the open sheets show from behind as from the front.
TEST_F(SceneRender, SolidsShowTheirOutsideOnlyAndSheetsShowBothSides) {
    basic_scene();
    // With sky off and a black clear colour, a solid that is culled leaves nothing red at the
    // centre.
    engine->shared<RenderSettings>().sky = false;  // the clear colour: black
    Camera::main(*engine)->clear_colour = {0, 0, 0, 1};
    auto is_red = [](Rgb p) { return p.r > 60 && p.r > 2 * p.g && p.r > 2 * p.b; };
    struct Case {
        const char* name;
        PrimitiveMesh mesh;
        glm::vec3 at, scale;
        bool seen;
    };
    // A negative scale on one axis mirrors the shape and reverses its winding; on two axes the
    // reversals cancel. So {-1, 1, 1} needs the other front face and {-1, -1, 1} does not. The two
    // boxes around the camera reach 1.5 units from it on each side, so it sees their inner faces
    // alone.
    const Case cases[] = {
        {"box in front", PrimitiveMesh::box, {0, 1, 0}, {1, 1, 1}, true},
        {"mirrored box in front", PrimitiveMesh::box, {0, 1, 0}, {-1, 1, 1}, true},
        {"box turned inside out twice", PrimitiveMesh::box, {0, 1, 0}, {-1, -1, 1}, true},
        {"far sphere (coarsest level)", PrimitiveMesh::sphere, {0, 1, 60}, {6, 6, 6}, true},
        {"mirrored capsule", PrimitiveMesh::capsule, {0, 1, 0}, {-1, 1, 1}, true},
        {"cylinder", PrimitiveMesh::cylinder, {0, 1, 0}, {1, 0.5f, 1}, true},
        {"camera inside a box", PrimitiveMesh::box, {0, 1, -5}, {3, 3, 3}, false},
        {"camera inside a mirrored box", PrimitiveMesh::box, {0, 1, -5}, {-3, 3, 3}, false},
        {"quad from behind", PrimitiveMesh::quad, {0, 1, -3}, {1, 1, 1}, true},
    };
    for (const Case& c : cases) {
        MeshRenderer& r = mesh(c.name, c.mesh, c.at, {0.9f, 0.1f, 0.1f, 1});
        r.material.emissive = {0.5f, 0, 0, 1};  // red whatever way the face turns to the light
        r.transform().set_local_scale(c.scale);
        // The quad's normal points along -Z, towards this camera, so half a turn about Y shows its
        // back.
        if (c.mesh == PrimitiveMesh::quad) r.transform().set_euler_angles({0, 180, 0});  // facing away
        frame();
        EXPECT_EQ(is_red(at(width / 2, height / 2)), c.seen) << c.name;
        // These shapes share the centre of the view, so one left active could show up in the next
        // case.
        r.game_object().set_active(false);
    }
    // The floor from below.
    Camera::main(*engine)->transform().set_position({0, -2, -5});
    // From 2 units below the floor and pitched 30 degrees up, the centre ray meets height 0 about
    // 3.46 units ahead, at z -1.54, well within the floor's 5 units either way.
    Camera::main(*engine)->transform().set_euler_angles({-30, 0, 0});
    MeshRenderer& floor = *engine->world().find("Floor")->get<MeshRenderer>();
    floor.material.emissive = {0.5f, 0, 0, 1};
    floor.material.colour = {0.9f, 0.1f, 0.1f, 1};
    frame();
    EXPECT_TRUE(is_red(at(width / 2, height / 2))) << "the floor seen from below";
}

TEST_F(SceneRender, TheLowQualityLevelDrawsNoShadows) {
    basic_scene();
    // A roof between the sun and a patch of floor the camera sees.
    GameObject& roof = mesh("Roof", PrimitiveMesh::box, {0, 3, 2}, Color::white()).game_object();
    roof.transform().set_local_scale({6, 0.2f, 6});
    // Going back towards the sun, pitched 50 degrees down and turned by 20, the ray from here
    // reaches height 3 about 2.4 units nearer the camera, at z 1.6, and 0.9 to the side. The roof
    // covers z -1 to 5 and x -3 to 3, so the point is in its shadow.
    auto floor_point = glm::vec3(0, 0, 4.0f);  // the sun comes from behind and above the camera
    // The level with shadows is drawn first; the same floor point must then be brighter by more
    // than 20 once level 0 is set.
    engine->shared<Quality>().set_level(2, true, engine->log());
    frame();
    int shadowed = at_world(floor_point).r;
    engine->shared<Quality>().set_level(0, true, engine->log());
    frame();
    int unshadowed = at_world(floor_point).r;
    EXPECT_GT(unshadowed, shadowed + 20) << "no shadow with shadow resolution 0";
}

}  // namespace
}  // namespace rg
