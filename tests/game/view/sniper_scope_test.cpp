// The scope rig: its six zoom steps and the class-wide values that move with them, the eased
// step ignoring presses, night vision switching, the range finder's read-out, the effects
// switching themselves off on a device without image effects, and the orbit look's clamp.

#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/object/game_object.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/text.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/device.hpp"
#include "engine/view/screen.hpp"
#include "game/view/kawase_blur.hpp"
#include "game/view/mouse_look_orbit.hpp"
#include "game/view/night_vision.hpp"
#include "game/view/range_finder.hpp"
#include "game/view/sniper_scope.hpp"
#include "view_fixture.hpp"

namespace game::test {
namespace {

using rg::Key;

// Tests play the rig with play_scope, change it by key, mouse or scroll events, and check it both
// on its components and in the class-wide values that engine.shared holds. Those values belong to
// classes other than the scope, which is how a zoom step reaches the orbit look, the blur and the
// range finder.
class Scope : public ViewLevel {
protected:
    /// A main camera at the origin looking along +z, a wall `wall_at` metres ahead (none at 0),
    /// and the scope rig following a target point, with its read-out.
    void play_scope(bool soft_zoom, bool night_vision_on = false, float wall_at = 0.0f,
                    const char* unit = "meter") {
        json objects = json::array();
        objects.push_back({{"name", "Main Camera"}, {"tag", "MainCamera"}, {"components", json::array({{{"type", "Camera"}}})}});
        // The box is 1 m deep, so its centre goes half a metre further back to put the near face
        // at the asked distance: for 100 the centre is at 100.5 and the face at 100.
        if (wall_at > 0.0f)
            objects.push_back({{"name", "Wall"},
                               {"position", {0, 0, wall_at + 0.5f}},
                               {"components", json::array({{{"type", "BoxCollider"}, {"size", {50, 50, 1}}}})}});
        // Turned 30 degrees about y so that the compass has a heading other than 0 to show.
        objects.push_back({{"name", "Target"}, {"position", {0, 0, 0}}, {"rotation", {0, 30, 0}}});
        objects.push_back({{"name", "Compass"}});
        // Camera, sound, scope, orbit look and both effects sit on one object, so a test reaches
        // them all by the name "Scope". The camera draws into "ScopeView", the picture the offline
        // blur test names as its source.
        objects.push_back(
            {{"name", "Scope"},
             {"components",
              json::array({{{"type", "Camera"}, {"target_texture", "ScopeView"}},
                           {{"type", "AudioSource"}},
                           {{"type", "SniperScope"},
                            {"AudioSource", {{"object", "Scope"}}},
                            {"Zoom", "sounds/empty_click"},
                            {"Swap", "sounds/reload"},
                            {"target", {{"object", "Target"}}},
                            {"compass", {{"object", "Compass"}}},
                            {"softZoom", soft_zoom}},
                           {{"type", "MouseLookOrbit"}},
                           {{"type", "KawaseBlur"}, {"ImageShader", "KawaseBlur"}},
                           {{"type", "NightVision"}, {"ImageShader", "NightVision"}, {"enabled", night_vision_on}}})}});
        // The range finder shares an object with the text it fills and reaches the scope's camera
        // by reference, so a test reads the result from the text component.
        objects.push_back({{"name", "Readout"},
                           {"components", json::array({{{"type", "Text"}},
                                                       {{"type", "RangeFinder"},
                                                        {"sniperCam", {{"object", "Scope"}}},
                                                        {"RangeUnit", unit}}})}});
        play(1, objects);
    }
    SniperScope& scope() { return component<SniperScope>("Scope"); }
    rg::Camera& scope_camera() { return component<rg::Camera>("Scope"); }
    rg::AudioSource& sound() { return component<rg::AudioSource>("Scope"); }
    std::string readout() { return component<rg::Text>("Readout").text; }
    void press(Key k) {
        // The release in a second frame makes the next press of the same key a new one. A call
        // therefore takes two frames, which matters where an eased step is running.
        frame_with({key(k, true)});
        frame_with({key(k, false)});
    }
};

// The scope's field of view, then the orbit look's speed on both axes, the range finder's factor,
// and the blur's spread and iterations. Factor and iterations grow by 2 a step and spread by 0.25,
// so step 3 has 6, 6 and 0.75. Speed equals the field of view except at step 0, where it is 200
// against 60.
struct Step {
    float fov, speed;
    int zoomFactor;
    float spread;
    int iterations;
};
// Step 0 to 5, as the scope moves the class-wide values from their start.
const std::vector<Step> steps = {
    {60, 200, 0, 0.0f, 0}, {30, 30, 2, 0.25f, 2}, {15, 15, 4, 0.5f, 4},
    {8, 8, 6, 0.75f, 6},   {4, 4, 8, 1.0f, 8},   {1, 1, 10, 1.25f, 10},
};

TEST_F(Scope, EachZoomStepSetsTheFieldOfViewAndTheClassWideValuesOfItsRow) {
    play_scope(/*soft_zoom=*/false);
    EXPECT_FLOAT_EQ(scope_camera().field_of_view, 60.0f);
    // Checks one row across four classes at once, so a step that moved the camera but missed one
    // of the class-wide values fails. `how` names the input that led there.
    auto expect_step = [&](int i, const char* how) {
        const Step& want = steps[static_cast<std::size_t>(i)];
        EXPECT_EQ(scope().zoomX, i) << how;
        EXPECT_FLOAT_EQ(scope_camera().field_of_view, want.fov) << how << " step " << i;
        EXPECT_FLOAT_EQ(engine.shared<MouseLookOrbit>().xSpeed, want.speed) << how << " step " << i;
        EXPECT_FLOAT_EQ(engine.shared<MouseLookOrbit>().ySpeed, want.speed) << how << " step " << i;
        EXPECT_EQ(engine.shared<RangeFinder>().zoomFactor, want.zoomFactor) << how << " step " << i;
        EXPECT_FLOAT_EQ(engine.shared<KawaseBlur>().BlurSpread, want.spread) << how << " step " << i;
        EXPECT_EQ(engine.shared<KawaseBlur>().Iterations, want.iterations) << how << " step " << i;
        EXPECT_FALSE(scope().isLerping) << "a jump never eases";
    };
    // In by "+", keypad "+" and the wheel; out by "-", keypad "-" and the wheel.
    press(Key::plus);
    expect_step(1, "+");
    press(Key::keypad_plus);
    expect_step(2, "keypad +");
    // A scroll has no release, so one frame is one step.
    frame_with({rg::ScrollEvent{{0, 1}}});
    expect_step(3, "wheel up");
    press(Key::plus);
    press(Key::plus);
    expect_step(5, "+");
    EXPECT_TRUE(sound().is_playing()) << "each step clicks";

    // Silences the click of the last accepted step, and the frame lets that settle, so a sound
    // heard after the next press could only come from that press.
    sound().stop();
    frame();
    press(Key::plus);
    expect_step(5, "a sixth press");
    EXPECT_FALSE(sound().is_playing()) << "a press past the end plays nothing";

    // One press leads straight to step 4, so the refused press at the end wasn't stored as a sixth
    // step to be undone first.
    press(Key::minus);
    expect_step(4, "-");
    press(Key::keypad_minus);
    expect_step(3, "keypad -");
    frame_with({rg::ScrollEvent{{0, -1}}});
    expect_step(2, "wheel down");
    // From step 2 the first two presses reach 0 and the third has nowhere to go. The last check
    // also shows that the way down brings the class-wide values back to where they began.
    press(Key::minus);
    press(Key::minus);
    press(Key::minus);
    expect_step(0, "a press past the start");
}

TEST_F(Scope, TheClassWideValuesOutliveALevelButTheZoomStepDoesNot) {
    play_scope(false);
    press(Key::plus);
    press(Key::plus);
    // Playing again replaces the components, so the step returns to 0 and the camera to 60, while
    // the values held by the engine stay at those of step 2: factor 4, spread 0.5 and 4
    // iterations.
    play_scope(false);
    EXPECT_EQ(scope().zoomX, 0);
    EXPECT_FLOAT_EQ(scope_camera().field_of_view, 60.0f);
    EXPECT_EQ(engine.shared<RangeFinder>().zoomFactor, 4);
    EXPECT_FLOAT_EQ(engine.shared<KawaseBlur>().BlurSpread, 0.5f);
    EXPECT_EQ(engine.shared<KawaseBlur>().Iterations, 4);
}

TEST_F(Scope, AnEasedStepIgnoresPressesUntilItEnds) {
    play_scope(/*soft_zoom=*/true);
    // Press and release are sent apart here, so that the easing flag can be checked right after
    // the press frame.
    frame_with({key(Key::plus, true)});
    EXPECT_TRUE(scope().isLerping);
    frame_with({key(Key::plus, false)});
    // Two frames into the step the camera must lie strictly between the two rows, neither still at
    // 60 nor already at 30.
    const float part_way = scope_camera().field_of_view;
    EXPECT_LT(part_way, 60.0f);
    EXPECT_GT(part_way, 30.0f);

    press(Key::plus);  // during the step: ignored
    frame_with({rg::ScrollEvent{{0, 1}}});
    EXPECT_EQ(scope().zoomX, 1);
    // The class-wide values must ignore the presses too: 2 is one step's worth, while an accepted
    // key or wheel step would have made it 4.
    EXPECT_EQ(engine.shared<RangeFinder>().zoomFactor, 2);

    // Long enough for the step to end. The camera must land exactly on its row, and currentZoom
    // must hold the same 30.
    step(0.3);
    EXPECT_FALSE(scope().isLerping);
    EXPECT_FLOAT_EQ(scope_camera().field_of_view, 30.0f);
    EXPECT_FLOAT_EQ(scope().currentZoom, 30.0f);
    press(Key::plus);
    EXPECT_EQ(scope().zoomX, 2) << "accepted once the step is over";
}

TEST_F(Scope, FollowsItsTargetAndTurnsTheCompassToItsHeading) {
    // Without softZoom, as this test is about following and not zooming. The scope takes the
    // target's position in the next frame, and the target's 30 degrees about y become the
    // compass's turn about z.
    play_scope(false);
    object("Target").transform().set_position({3, 1, 2});
    frame();
    EXPECT_EQ(object("Scope").transform().position(), glm::vec3(3, 1, 2));
    EXPECT_NEAR(object("Compass").transform().euler_angles().z, 30.0f, 1e-3f);
}

TEST_F(Scope, NightVisionFollowsTheFlagThatStartsFalse) {
    play_scope(false, /*night_vision_on=*/true);
    // The effect's entry on the camera is looked up after a frame has run, so that the effect has
    // had the chance to put it there.
    frame();
    NightVision& effect = component<NightVision>("Scope");
    ASSERT_TRUE(effect.enabled());
    ASSERT_NE(scope_camera().find_effect("NightVision"), nullptr);
    EXPECT_FLOAT_EQ(scope_camera().find_effect("NightVision")->float_or("_Intensity", 0), 3.0f);

    // The effect was switched on in the level data, but the scope's flag starts false. The press
    // flips the flag to true and sets the effect from it, so nothing changes on screen, though the
    // sound still plays.
    press(Key::n);
    EXPECT_TRUE(effect.enabled()) << "the first switch turns on what is already on";
    EXPECT_TRUE(scope().nightVision);
    EXPECT_TRUE(sound().is_playing());
    // The middle button does the same switching as N. Its release is sent as well, and the checks
    // after it show that letting go doesn't switch back.
    frame_with({mouse(rg::MouseButton::middle, true)});
    frame_with({mouse(rg::MouseButton::middle, false)});
    EXPECT_FALSE(effect.enabled());
    EXPECT_FALSE(scope().nightVision);
    EXPECT_EQ(scope_camera().find_effect("NightVision"), nullptr) << "its material goes with it";
    press(Key::n);
    EXPECT_TRUE(effect.enabled());
    // The entry is looked up again after another frame, by which time the effect has put it back
    // on the camera.
    frame();
    EXPECT_NE(scope_camera().find_effect("NightVision"), nullptr);
}

TEST_F(Scope, NightVisionSendsItsFieldsByTheShadersNamesAndFreshGrainEachImage) {
    play_scope(false, true);
    NightVision& effect = component<NightVision>("Scope");
    // These three are given values of their own to show which shader name each field goes to:
    // Exposure to _Intensity, MainColor to _MainTint, RampTex to _RampTex. The numbers checked
    // further down are the component's own defaults.
    effect.Exposure = 2.0f;
    effect.MainColor = {0.5f, 1.0f, 0.5f, 1.0f};
    effect.RampTex = "textures/night_ramp";
    frame();
    const rg::ImageEffect* shader = scope_camera().find_effect("NightVision");
    ASSERT_NE(shader, nullptr);
    // The fallback given to each lookup differs from the value wanted, so a property sent under
    // another name fails instead of passing by default.
    EXPECT_FLOAT_EQ(shader->float_or("_Intensity", 0), 2.0f);
    EXPECT_EQ(shader->colour_or("_MainTint", rg::Color::black()), effect.MainColor);
    EXPECT_EQ(shader->texture_or("_RampTex", ""), "textures/night_ramp");
    EXPECT_FLOAT_EQ(shader->float_or("_NoiseIntensity", 0), 0.7f);
    EXPECT_FLOAT_EQ(shader->float_or("_VignetteRadius", 0), 0.41f);
    EXPECT_FLOAT_EQ(shader->float_or("_VignetteSoftness", 0), 0.03f);
    EXPECT_FLOAT_EQ(shader->float_or("_DistortionCoeff", 0), -0.15f);
    EXPECT_FLOAT_EQ(shader->float_or("_CubicDistortionCoeff", 0), 0.5f);
    EXPECT_FLOAT_EQ(shader->float_or("_DownsampleRate", 0), 1.0f);
    std::vector<float> offsets;
    for (int i = 0; i < 8; ++i) {
        frame();
        // The effect is looked up again after each frame instead of reusing the earlier pointer.
        // The fallback of -1 lies outside the range of 0.1 to 0.4 checked below, so a missing
        // offset fails.
        offsets.push_back(scope_camera().find_effect("NightVision")->float_or("_NoiseRandomOffset", -1));
    }
    for (float o : offsets) {
        EXPECT_GE(o, 0.1f);
        EXPECT_LE(o, 0.4f);
    }
    EXPECT_NE(offsets.front(), offsets.back()) << "the grain moves";
}

TEST_F(Scope, WithoutImageEffectsBothEffectsSwitchThemselvesOff) {
    // Set before the level is played, so the effects meet a device without support from their
    // first frame.
    engine.shared<rg::Device>().supports_image_effects = false;
    play_scope(false, true);
    frame();
    EXPECT_FALSE(component<KawaseBlur>("Scope").enabled());
    EXPECT_FALSE(component<NightVision>("Scope").enabled());
    // Both entries must be gone from the camera too, not merely the components switched off.
    EXPECT_TRUE(scope_camera().effects().empty());
    press(Key::plus);
    EXPECT_EQ(scope().zoomX, 1) << "the scope itself still zooms";
}

TEST_F(Scope, TheBlurCarriesTheClassWideValuesToItsShader) {
    play_scope(false);
    // Two presses reach step 2, whose row gives spread 0.5 and 4 iterations. The count is a whole
    // number in the class but is sent to the shader as a float.
    press(Key::plus);
    press(Key::plus);
    const rg::ImageEffect* blur = scope_camera().find_effect("KawaseBlur");
    ASSERT_NE(blur, nullptr);
    EXPECT_FLOAT_EQ(blur->float_or("_BlurSpread", -1), 0.5f);
    EXPECT_FLOAT_EQ(blur->float_or("_Iterations", -1), 4.0f);
    EXPECT_FLOAT_EQ(blur->float_or("_Downsample", -1), 1.0f);
}

TEST_F(Scope, ProcessOfflineAsksTheRendererToBlurAGivenPictureWithTheClassWideValues) {
    play_scope(false);
    press(Key::plus);
    press(Key::plus);
    rg::RenderSystem& render = *engine.system<rg::RenderSystem>();
    // The request is read straight after the call, with no frame in between, because the next
    // frame empties the list.
    component<KawaseBlur>("Scope").ProcessOffline("rendertarget:ScopeView", "ScopeBlurred");
    // An ASSERT, since taking the front of an empty list below would be undefined. The reference
    // taken from it is used only before the next frame.
    ASSERT_EQ(render.pending_offline().size(), 1u);
    const rg::OfflineEffect& request = render.pending_offline().front();
    EXPECT_EQ(request.effect.name, "KawaseBlur");
    EXPECT_FLOAT_EQ(request.effect.float_or("_BlurSpread", -1), 0.5f);
    EXPECT_FLOAT_EQ(request.effect.float_or("_Iterations", -1), 4.0f);
    EXPECT_FLOAT_EQ(request.effect.float_or("_Downsample", -1), 1.0f);
    EXPECT_EQ(request.source, "rendertarget:ScopeView");
    EXPECT_EQ(request.destination, "ScopeBlurred");
    const rg::Screen& screen = engine.shared<rg::Screen>();
    // The screen's pixel sizes are cast to whole numbers here, so the request is expected to drop
    // any fraction.
    EXPECT_EQ(request.width, static_cast<int>(screen.pixel_width())) << "at screen size";
    EXPECT_EQ(request.height, static_cast<int>(screen.pixel_height()));
    frame();
    EXPECT_TRUE(render.pending_offline().empty()) << "headless, nothing keeps the request";

    // The list was found empty just above, so a request appearing now could only come from this
    // call with an unknown shader name.
    component<KawaseBlur>("Scope").ImageShader = "NoSuchBlur";
    component<KawaseBlur>("Scope").ProcessOffline("rendertarget:ScopeView", "ScopeBlurred");
    EXPECT_TRUE(render.pending_offline().empty()) << "no shader, no request";
}

// readout is called on the class with plain values, so the wording is checked without a level. 100
// m becomes 109.36 yards; 12.345 m is rounded to two places; a hit at 0 m prints 0.00, because INF
// depends on the hit flag and not on the distance. A miss shows no unit.
TEST(RangeFinderReadout, GivesMetresYardsOrInfinity) {
    struct Case {
        bool hit;
        float metres;
        RangeFinder::unit unit;
        int zoom;
        const char* want;
    } cases[] = {
        {true, 100.0f, RangeFinder::unit::yards, 4, "RNG 109.36 yd\n\nZOOM x4"},
        {true, 12.345f, RangeFinder::unit::meter, 0, "RNG 12.35 m\n\nZOOM x0"},
        {true, 0.0f, RangeFinder::unit::meter, 10, "RNG 0.00 m\n\nZOOM x10"},
        {false, 0.0f, RangeFinder::unit::yards, 6, "RNG INF\n\nZOOM x6"},
    };
    for (const Case& c : cases) EXPECT_EQ(RangeFinder::readout(c.hit, c.metres, c.unit, c.zoom), c.want);
}

TEST_F(Scope, TheReadoutMeasuresFromWhereTheScopeStoodAtTheLastUpdate) {
    play_scope(false, false, /*wall_at=*/100.0f, "yards");
    // Gives the read-out time to fill in before it is compared. The wall's near face is 100 m
    // ahead, which is 109.36 yards.
    step(0.3);
    EXPECT_EQ(readout(), "RNG 109.36 yd\n\nZOOM x0");
    // The scope steps 50 m back: the next read-out still measures from where it stood, the
    // one after from its new place.
    object("Target").transform().set_position({0, 0, -50});
    // Starts with the text already showing and adds an entry only when it changes, so the list
    // holds the sequence of distinct read-outs however many frames each one lasts.
    std::vector<std::string> seen{readout()};
    for (int i = 0; i < 30; ++i) {
        frame();
        if (readout() != seen.back()) seen.push_back(readout());
    }
    // Exactly two entries: from -50 to the face at 100 is 150 m, or 164.04 yards, with no
    // in-between value. A read-out that still measures from the old place repeats the first text
    // and so adds nothing.
    EXPECT_EQ(seen, (std::vector<std::string>{"RNG 109.36 yd\n\nZOOM x0", "RNG 164.04 yd\n\nZOOM x0"}));
}

TEST_F(Scope, WithNothingUnderTheCentreTheReadoutShowsInfinity) {
    // No distance is passed, so there is no wall to hit. The zoom press shows that the factor is
    // still written beside INF.
    play_scope(false);
    press(Key::plus);
    step(0.3);
    EXPECT_EQ(readout(), "RNG INF\n\nZOOM x2");
}

TEST_F(Scope, TheOrbitLookClampsItsPitch) {
    play_scope(false);
    // Ten large vertical moves carry the pitch to its limit.
    for (int i = 0; i < 10; ++i) frame_with({mouse_move({0, 400})});
    MouseLookOrbit& look = component<MouseLookOrbit>("Scope");
    // Either limit is accepted, so the test fixes the size of the clamp but not which way a
    // vertical move tilts the view.
    EXPECT_TRUE(look.yDeg == 60.0f || look.yDeg == -60.0f) << look.yDeg;
    // A purely sideways move, to show that the yaw still turns while the pitch rests on its stop.
    frame_with({mouse_move({50, 0})});
    EXPECT_NE(look.xDeg, 0.0f);
}

}  // namespace
}  // namespace game::test
