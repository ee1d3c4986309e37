/*
 * Drives the on-screen controls with touches, keys and mouse and reads them back as named buttons
 * and axes. A frame applies the events, the layer merges its sources under names such as Fire1,
 * and the tests compare the resulting held, down and up states. Held lasts across frames, while
 * down and up belong to the frame of the change. Finger motion on the look area becomes mouse
 * axes, and a widget that catches a press keeps it from what lies below.
 */
#include <gtest/gtest.h>

#include "ui_test_support.hpp"

namespace rg::test {
namespace {

// The layer as the game lays it out: a full-screen look area under a fire button at the
// bottom right and a grenade button beside it.
struct TouchLayer : UiFixture {
    GameObject& root = canvas();
    GameObject& panel = widget(root, "TouchControls", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    TouchControls& controls = panel.add<TouchControls>();
    // Look must be created before the buttons: later siblings lie on top, so a full-screen area
    // made last would swallow their touches.
    GameObject& look = look_area();
    GameObject& fire = touch_button("FireButton", "Fire1", {1080, 40});
    GameObject& grenade = touch_button("GrenadeButton", "Fire3", {900, 40});
    const glm::vec2 on_fire{1150, 100};
    const glm::vec2 on_grenade{950, 100};

    GameObject& look_area() {
        GameObject& area = widget(panel, "Look", {0, 0}, {1, 1}, {0, 0}, {0, 0});
        // Fully transparent yet still a hit target, so the area catches drags without being seen.
        area.get<Image>()->color = Color::clear();
        area.add<LookArea>();
        return area;
    }
    GameObject& touch_button(const std::string& name, const std::string& button, glm::vec2 corner) {
        GameObject& b = box(panel, name, corner, {160, 160});
        b.add<TouchButton>().button = button;
        return b;
    }
    struct Reading {
        bool held, down, up;
    };
    Reading read(const char* name) const {
        return {controls.button(name), controls.button_down(name), controls.button_up(name)};
    }
    void expect(const char* name, Reading wanted) const {
        Reading r = read(name);
        EXPECT_EQ(r.held, wanted.held) << name << " held";
        EXPECT_EQ(r.down, wanted.down) << name << " down";
        EXPECT_EQ(r.up, wanted.up) << name << " up";
    }
};

TEST_F(TouchLayer, FindsTheLayerByName) { EXPECT_EQ(TouchControls::find(engine.world()), &controls); }

TEST_F(TouchLayer, TouchOnAButtonHoldsItWithDownAndUpInTheirFrames) {
    frame({touch(7, TouchPhase::began, on_fire)});
    expect("Fire1", {true, true, false});
    frame({touch(7, TouchPhase::stationary, on_fire)});
    expect("Fire1", {true, false, false});
    // Unlike a Button click, the hold belongs to the finger: leaving the rectangle does not end
    // it, the lift does, wherever it happens.
    frame({touch(7, TouchPhase::moved, {600, 300})});  // slides off: still held
    expect("Fire1", {true, false, false});
    frame({touch(7, TouchPhase::ended, {600, 300})});
    expect("Fire1", {false, false, true});
    frame();
    expect("Fire1", {false, false, false});
    expect("Fire3", {false, false, false});
    // A tap within one frame reads down and up in that frame.
    frame({touch(8, TouchPhase::began, on_grenade), touch(8, TouchPhase::ended, on_grenade)});
    // The finger is already up at the end of the frame, so held is false while both edges are
    // reported.
    expect("Fire3", {false, true, true});
    expect("NoSuchButton", {false, false, false});
}

TEST_F(TouchLayer, TouchOnADisabledButtonDoesNothing) {
    fire.get<TouchButton>()->set_enabled(false);
    frame({touch(1, TouchPhase::began, on_fire)});
    // Still on the button after 50 px. Had the look area taken this touch, the axis would read -5
    // instead of 0.
    frame({touch(1, TouchPhase::moved, on_fire + glm::vec2(-50, 0))});
    expect("Fire1", {false, false, false});
    EXPECT_EQ(controls.axis("Mouse X"), 0.0f) << "the touch does not fall through to the look area";
}

TEST_F(TouchLayer, DisablingAButtonWhileHeldReleasesIt) {
    frame({touch(1, TouchPhase::began, on_fire)});
    fire.get<TouchButton>()->set_enabled(false);
    // The finger never lifts, yet this frame reports a release, so game code waiting for the up
    // edge gets it.
    frame();
    expect("Fire1", {false, false, true});
}

TEST_F(TouchLayer, OneFingerFiresWhileAnotherLooks) {
    frame({touch(1, TouchPhase::began, on_fire), touch(2, TouchPhase::began, {400, 400})});
    frame({touch(2, TouchPhase::moved, {430, 390})});
    EXPECT_TRUE(controls.button("Fire1"));
    // A pixel of drag is worth 0.1: 430 - 400 = 30 px gives 3, and 390 - 400 = -10 px gives -1.
    EXPECT_FLOAT_EQ(controls.axis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(controls.axis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(engine.input().axis("Mouse X"), 3.0f) << "Input sees the look drag too";
    frame({touch(2, TouchPhase::stationary, {430, 390})});
    EXPECT_EQ(controls.axis("Mouse X"), 0.0f) << "look is motion of this frame only";
    EXPECT_TRUE(controls.button("Fire1"));
}

TEST_F(TouchLayer, SwitchedOffLayerIgnoresEverything) {
    frame({touch(1, TouchPhase::began, on_fire)});
    controls.set_enabled(false);
    // Touch 1 lifts while the layer is off, whereas touch 2 and the R key stay down until it is
    // back on.
    frame({touch(1, TouchPhase::ended, on_fire), touch(2, TouchPhase::began, on_grenade), touch(3, TouchPhase::began, {400, 400}),
           key(Key::r, true), mouse_down({600, 300}, MouseButton::right)});
    frame({touch(3, TouchPhase::moved, {500, 400}), mouse_move({700, 300}, {100, 0})});
    for (const char* name : {"Fire1", "Fire2", "Fire3", "Reload"}) expect(name, {false, false, false});
    EXPECT_EQ(controls.axis("Mouse X"), 0.0f);
    EXPECT_FALSE(controls.key(Key::r));
    controls.set_enabled(true);
    frame();
    expect("Reload", {true, true, false});  // still held on the keyboard
    expect("Fire3", {false, false, false});  // the touch that landed while off does not count
}

TEST_F(TouchLayer, DesktopKeysAndMouseFeedTheSameNames) {
    controls.set_pointer_locked(true);
    // In the default map the left and right mouse buttons, G and R feed Fire1, Fire2, Fire3 and
    // Reload.
    frame({mouse_down({600, 300}), mouse_down({600, 300}, MouseButton::right), key(Key::g, true), key(Key::r, true),
           mouse_move({620, 290}, {20, -10}), key(Key::d, true)});
    for (const char* name : {"Fire1", "Fire2", "Fire3", "Reload"}) expect(name, {true, true, false});
    EXPECT_FLOAT_EQ(controls.axis("Mouse X"), 2.0f);
    EXPECT_FLOAT_EQ(controls.axis("Mouse Y"), -1.0f);
    EXPECT_FLOAT_EQ(controls.axis("Horizontal"), 1.0f);
    EXPECT_TRUE(controls.key(Key::g));
    EXPECT_TRUE(controls.key_down(Key::g));
    frame({mouse_up({620, 290}), key(Key::g, false)});
    expect("Fire1", {false, false, true});
    expect("Fire3", {false, false, true});
    expect("Reload", {true, false, false});
    EXPECT_TRUE(controls.key_up(Key::g));

    controls.set_pointer_locked(false);
    frame({mouse_move({640, 290}, {20, 0})});
    EXPECT_EQ(controls.axis("Mouse X"), 0.0f) << "a free cursor does not look around";
}

TEST_F(TouchLayer, MousePressOnAWidgetDoesNotFire) {
    GameObject& pause = box(root, "Pause", {0, 600}, {100, 100});
    pause.add<Button>();
    // Pause is newer than the touch panel and covers (0,600) to (100,700), so it takes the press
    // before the look area.
    frame({mouse_down({50, 650})});
    expect("Fire1", {false, false, false});
    frame({mouse_up({50, 650})});
    expect("Fire1", {false, false, false});
}

TEST_F(TouchLayer, SceneKeyMapReplacesTheDefaults) {
    // A binding holds a name, then a key or a mouse button. Assigning the list drops the default
    // left mouse for Fire1, so the click below does nothing.
    controls.key_map = {ButtonBinding{"Fire1", Key::space, std::nullopt}, ButtonBinding{"Melee", Key::v, std::nullopt}};
    frame({mouse_down({600, 300}), key(Key::v, true)});
    expect("Fire1", {false, false, false});
    expect("Melee", {true, true, false});
    frame({key(Key::space, true)});
    expect("Fire1", {true, true, false});
}

}  // namespace
}  // namespace rg::test
