// Widgets and touch-control layers switched on and off while the interface runs: the UI system
// follows them through its sets, not by searching the scene, and must route exactly as before.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "ui_test_support.hpp"

namespace rg::test {
namespace {

// A pointer handler that runs game code when pressed.
struct PressHook : Behaviour, PointerHandler {
    // May be left empty; a press is then taken without running anything.
    std::function<void()> on_press;
    void pointer_down(const PointerEvent&) override {
        if (on_press) on_press();
    }
};

// Back at (100,100) and Front at (150,100), 100 px each, on one canvas: x 150..200 is covered
// by both, Front on top. Front sits in a group object so its parent can be switched off.
struct LiveWidgets : UiFixture {
    // These members build the scene as they are initialised, so their order is the hierarchy
    // order. Front lies on top because its group is created after Back; swapping the declarations
    // would change what the tests hit.
    GameObject& root = canvas();
    GameObject& back = button_at(root, "Back", {100, 100});
    // Stretched over the whole canvas and later than Back, so it must not catch presses itself.
    // Otherwise the overlap would never reach Back while Front is off.
    GameObject& group = widget(root, "Group", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    GameObject& front = button_at(group, "Front", {150, 100});
    const glm::vec2 overlap{175, 150};
    int back_clicks = 0;
    int front_clicks = 0;

    LiveWidgets() {
        back.get<Button>()->on_click.subscribe([this] { ++back_clicks; });
        front.get<Button>()->on_click.subscribe([this] { ++front_clicks; });
    }
    // The box brings the Image that gets hit and the Button turns the press into a click. Tests
    // switch the two separately, with different results.
    GameObject& button_at(GameObject& parent, const std::string& name, glm::vec2 corner) {
        GameObject& b = box(parent, name, corner, {100, 100});
        b.add<Button>();
        return b;
    }
    GameObject& press_hook_at(const std::string& name, glm::vec2 corner, std::function<void()> on_press) {
        GameObject& o = box(root, name, corner, {50, 50});
        o.add<PressHook>().on_press = std::move(on_press);
        return o;
    }
    /// Clicks at `p` with the mouse, then taps there with a finger; returns who took each.
    std::string click_and_tap(glm::vec2 p) {
        std::string out;
        for (int way = 0; way < 2; ++way) {
            // The counters only ever grow, so the winner is found by comparing them with their
            // values from before this press. The press and its release go into one frame, and the
            // mouse result comes first in the returned text.
            const int b0 = back_clicks, f0 = front_clicks;
            if (way == 0) frame({mouse_down(p), mouse_up(p)});
            else frame({touch(5, TouchPhase::began, p), touch(5, TouchPhase::ended, p)});
            out += back_clicks > b0 ? "back" : front_clicks > f0 ? "front" : "none";
            if (way == 0) out += "/";
        }
        return out;
    }
};

TEST_F(LiveWidgets, HitOrderStaysTheHierarchyOrderWhateverOrderWidgetsCameOnIn) {
    struct Step {
        const char* what;
        std::function<void()> change;
        const char* on_top;
    };
    // Filled in by the fourth step and used by the last, so the steps cannot be reordered or run
    // alone.
    GameObject* late_badge = nullptr;
    // Each change builds on the state left by the one before. The badge spans x 150 to 200 inside
    // Back and covers the overlap, yet stays under Front while Back's subtree comes before the
    // group. Once Back is moved to the end, its whole subtree comes later, and the child lies
    // above its parent.
    const Step steps[] = {
        {"as built", [] {}, "Front"},
        {"the back image switched off and on again",
         [&] {
             back.get<Image>()->set_enabled(false);
             back.get<Image>()->set_enabled(true);
         },
         "Front"},
        {"the back object switched off and on again",
         [&] {
             back.set_active(false);
             back.set_active(true);
         },
         "Front"},
        {"a child made later under the back button, over the overlap",
         [&] { late_badge = &box(back, "Badge", {50, 0}, {50, 100}); },
         "Front"},
        {"the back button moved after the group", [&] { back.transform().set_parent(&root.transform()); }, "Badge"},
        {"the badge switched off", [&] { late_badge->get<Image>()->set_enabled(false); }, "Back"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // No frame runs after the change, so the hit order has to be right immediately.
        const GameObject* hit = ui.widget_under(overlap);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->name(), step.on_top);
    }
    EXPECT_EQ(click_and_tap(overlap), "back/back");
}

TEST_F(LiveWidgets, NestedCanvasIsItsOwnLayerAboveItsParentsLaterGraphics) {
    // Inner is a canvas under Outer, and Outer's only graphic comes after Inner's subtree, at the
    // same place. Equal sorting orders: the canvas later in hierarchy order (Inner) is on top,
    // though Outer's graphic is the later one.
    GameObject& outer = canvas("Outer");
    GameObject& inner = engine.world().create("Inner", &outer);
    inner.add<Canvas>();
    GameObject& inner_box = box(inner, "InnerBox", {500, 500}, {100, 100});
    GameObject& outer_box = box(outer, "OuterBox", {500, 500}, {100, 100});
    EXPECT_EQ(ui.widget_under({550, 550}), &inner_box);
    // Disabling the canvas component takes its graphics out of hit testing, although InnerBox and
    // its object stay active.
    inner.get<Canvas>()->set_enabled(false);
    EXPECT_EQ(ui.widget_under({550, 550}), &outer_box);
    inner.get<Canvas>()->set_enabled(true);
    // An explicit sorting order outranks the hierarchy: -1 puts Inner below Outer's 0. Setting it
    // back to 0 makes them equal again, and the later canvas wins.
    inner.get<Canvas>()->sorting_order = -1;
    EXPECT_EQ(ui.widget_under({550, 550}), &outer_box);
    inner.get<Canvas>()->sorting_order = 0;
    EXPECT_EQ(ui.widget_under({550, 550}), &inner_box);
}

TEST_F(LiveWidgets, PressesAndTapsFollowWidgetsSwitchedAtRunTime) {
    struct Case {
        const char* what;
        std::function<void()> off, on;
        const char* while_off;
    };
    // What catches a press is the Image, so with the image off the press falls through to Back.
    // With just the button off the image still takes the press and no click follows, hence "none".
    const Case cases[] = {
        {"front image disabled", [&] { front.get<Image>()->set_enabled(false); },
         [&] { front.get<Image>()->set_enabled(true); }, "back/back"},
        {"front button disabled (the press is taken)", [&] { front.get<Button>()->set_enabled(false); },
         [&] { front.get<Button>()->set_enabled(true); }, "none/none"},
        {"front object deactivated", [&] { front.set_active(false); }, [&] { front.set_active(true); }, "back/back"},
        {"its parent deactivated", [&] { group.set_active(false); }, [&] { group.set_active(true); }, "back/back"},
        {"the canvas disabled", [&] { root.get<Canvas>()->set_enabled(false); },
         [&] { root.get<Canvas>()->set_enabled(true); }, "none/none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Checked before switching off as well, so that a case starting from a state the previous
        // one failed to restore is noticed here.
        EXPECT_EQ(click_and_tap(overlap), "front/front");
        c.off();
        EXPECT_EQ(click_and_tap(overlap), c.while_off);
        c.on();
        EXPECT_EQ(click_and_tap(overlap), "front/front");
    }
}

TEST_F(LiveWidgets, HandlerSwitchingWidgetsDuringRoutingChangesWhereTheNextPointerLands) {
    // Hooks act on the press, not on the release, so the group changes while the frame's remaining
    // pointers are still waiting to be routed.
    press_hook_at("HideFront", {600, 600}, [&] { group.set_active(false); });
    press_hook_at("ShowFront", {700, 600}, [&] { group.set_active(true); });
    // Finger 1 hides Front while routed; finger 2, routed after it in the same frame, lands on Back.
    frame({touch(1, TouchPhase::began, {625, 625}), touch(2, TouchPhase::began, overlap)});
    frame({touch(1, TouchPhase::ended, {625, 625}), touch(2, TouchPhase::ended, overlap)});
    // Finger 2 pressed and released over Back while the group was off, which makes a single click
    // there and none on Front.
    EXPECT_EQ(back_clicks, 1);
    EXPECT_EQ(front_clicks, 0);
    // The reverse case: finger 3 brings the group back, and finger 4 must already land on Front in
    // the same frame.
    frame({touch(3, TouchPhase::began, {725, 625}), touch(4, TouchPhase::began, overlap)});
    frame({touch(3, TouchPhase::ended, {725, 625}), touch(4, TouchPhase::ended, overlap)});
    EXPECT_EQ(front_clicks, 1);

    // A click that opens a popup over the buttons: a later finger in the same frame hits it.
    GameObject& popup_layer = engine.world().create("PopupLayer", &root);
    GameObject& popup = button_at(popup_layer, "Popup", {100, 100});
    int popup_clicks = 0;
    popup.get<Button>()->on_click.subscribe([&] { ++popup_clicks; });
    // Switched off before any input, so the popup takes part in routing for the first time in the
    // middle of a frame.
    popup_layer.set_active(false);
    GameObject& open = button_at(root, "Open", {900, 100});
    open.get<Button>()->on_click.subscribe([&] { popup_layer.set_active(true); });
    // A button clicks on release, so finger 5 has to both begin and end before finger 6 begins.
    // The popup is then open in time to cover both buttons.
    frame({touch(5, TouchPhase::began, {950, 150}), touch(5, TouchPhase::ended, {950, 150}),
           touch(6, TouchPhase::began, overlap), touch(6, TouchPhase::ended, overlap)});
    EXPECT_EQ(popup_clicks, 1);
    // Front and Back keep the counts from the earlier part of the test, which shows that the popup
    // took the whole tap.
    EXPECT_EQ(front_clicks, 1);
    EXPECT_EQ(back_clicks, 1);
}

TEST_F(LiveWidgets, SliderSwitchedOnAtRunTimeTakesDragsAndSwitchedOffIgnoresThem) {
    GameObject& track = box(root, "Volume", {100, 400}, {200, 20});
    Slider& slider = track.add<Slider>();
    slider.max_value = 10;
    // The track's image stays on, so the presses below still land on the track and do not reach
    // anything else.
    slider.set_enabled(false);
    frame({mouse_down({150, 410})});
    frame({mouse_move({250, 410}, {100, 0}), mouse_up({250, 410})});
    EXPECT_FLOAT_EQ(slider.value(), 0) << "a disabled slider takes the press and does nothing";
    slider.set_enabled(true);
    frame({mouse_down({150, 410})});
    // The track runs from x = 100 to 300. A press at 150 is 50 of 200 pixels along, a quarter of
    // the maximum of 10, so 2.5; the drag to 250 is three quarters along, so 7.5.
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    frame({mouse_move({250, 410}, {100, 0})});
    EXPECT_FLOAT_EQ(slider.value(), 7.5f);
    frame({mouse_up({250, 410})});
}

TEST_F(LiveWidgets, DestroyedWidgetIsPassedOverAtOnceAndLeavesAtTheEndOfTheFrame) {
    engine.world().destroy(front);
    // The destroyed object still exists until the frame ends, so hit testing has to leave it out
    // by itself.
    EXPECT_EQ(ui.widget_under(overlap), &back) << "the same frame, before it is gone";
    EXPECT_EQ(click_and_tap(overlap), "back/back");
    // Destroys Back's image and keeps its object and button. With nothing left to hit, the button
    // can no longer be clicked.
    engine.world().destroy(*back.get<Image>());
    EXPECT_EQ(ui.widget_under(overlap), nullptr);
    frame();
    EXPECT_EQ(click_and_tap(overlap), "none/none");
    // This point lies on Back alone, left of the overlap, so the result does not depend on Front
    // being gone.
    EXPECT_EQ(ui.widget_under({120, 150}), nullptr);
}

TEST_F(LiveWidgets, ButtonDisabledWhileHeldLosesItsPressedTintAndTakesItsStateWhenBackOn) {
    Button& b = *front.get<Button>();
    b.pressed_color = Color{0.5f, 0.5f, 0.5f, 1};
    Image& image = *front.get<Image>();
    // Pressed without a release, so the button is held when it is disabled below.
    frame({mouse_down(overlap)});
    EXPECT_EQ(image.color, b.pressed_color);
    b.set_enabled(false);
    // The release arrives while the button is off: it must not count as a click, and the pressed
    // tint must not stay behind on the image.
    frame({mouse_up(overlap)});
    EXPECT_EQ(image.color, b.normal_color) << "the hold ended";
    EXPECT_EQ(front_clicks, 0);
    // Changed while the component is off. Enabling it has to pick up the current state at once,
    // since no frame runs before the colour is checked.
    b.interactable = false;
    b.set_enabled(true);
    EXPECT_EQ(image.color, b.disabled_color);
}

// The touch-control layer under a HUD object that the game switches on and off.
struct LiveTouchLayer : UiFixture {
    // The layer sits two levels down, so it can be switched off through its parent as well as by
    // its own component.
    GameObject& root = canvas();
    GameObject& hud = widget(root, "HUD", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    GameObject& panel = widget(hud, "TouchControls", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    TouchControls& controls = panel.add<TouchControls>();
    GameObject& fire = box(panel, "FireButton", {1080, 40}, {160, 160});
    // Inside the fire button, which covers x 1080 to 1240 and y 40 to 200.
    const glm::vec2 on_fire{1150, 100};

    LiveTouchLayer() { fire.add<TouchButton>().button = "Fire1"; }
};

TEST_F(LiveTouchLayer, LayerSwitchedByItsParentReadsInputOnlyWhileOn) {
    hud.set_active(false);
    // R goes down while the layer is off and is never released in this test. That is what lets
    // Reload read as pressed each time the layer comes back.
    frame({touch(1, TouchPhase::began, on_fire), key(Key::r, true)});
    EXPECT_FALSE(controls.button("Fire1"));
    EXPECT_FALSE(controls.button("Reload"));
    // Finger 1 lifts before the layer returns, so Fire1 has to come from the new finger further
    // down.
    frame({touch(1, TouchPhase::ended, on_fire)});
    hud.set_active(true);
    frame();
    EXPECT_TRUE(controls.button_down("Reload")) << "read again from its first frame back on";
    frame({touch(2, TouchPhase::began, on_fire)});
    EXPECT_TRUE(controls.button_down("Fire1"));
    // Finger 2 is still on the button here and lifts while the layer is off. The layer must not
    // remember it: once back on, Reload is true because R is still held, but Fire1 is false.
    controls.set_enabled(false);
    frame({touch(2, TouchPhase::ended, on_fire)});
    EXPECT_FALSE(controls.button("Reload"));
    controls.set_enabled(true);
    frame();
    EXPECT_TRUE(controls.button("Reload"));
    EXPECT_FALSE(controls.button("Fire1"));
}

TEST_F(LiveTouchLayer, DestroyedLayerIsNoLongerRead) {
    frame({key(Key::r, true)});
    EXPECT_TRUE(controls.button("Reload"));
    engine.world().destroy(panel);
    // Lets the destruction complete; the touches after it land where the fire button was and must
    // find no layer to read them.
    frame();
    frame({touch(1, TouchPhase::began, on_fire), touch(1, TouchPhase::ended, on_fire)});
    EXPECT_EQ(TouchControls::find(engine.world()), nullptr);
}

TEST(UiSystemAddedLate, FindsTheWidgetsAndLayersAlreadyInTheScene) {
    Engine engine;
    register_ui_types(engine.types());
    std::vector<InputEvent> pending;
    // Called by the engine when it gathers input for a frame. Clearing the list makes each event
    // arrive once, however many frames follow.
    engine.set_input_feed([&](Input& in) {
        for (const InputEvent& e : pending) in.apply(e);
        pending.clear();
    });
    GameObject& root = engine.world().create("Canvas");
    root.add<Canvas>();
    GameObject& ok = engine.world().create("Ok", &root);
    // With both anchors on the canvas corner, the offsets are plain pixel corners: the button
    // covers 100 to 200 both ways, and (150, 150) is its centre.
    ok.add<RectTransform>().set({0, 0}, {0, 0}, {100, 100}, {200, 200});
    ok.add<Image>();
    int clicks = 0;
    ok.add<Button>().on_click.subscribe([&] { ++clicks; });
    TouchControls& controls = engine.world().create("TouchControls").add<TouchControls>();

    // Added after the canvas, button and touch layer already exist, so it cannot rely on being
    // told when they are switched on and has to collect them itself.
    UiSystem& ui = engine.add_system<UiSystem>(engine);
    EXPECT_EQ(ui.widget_under({150, 150}), &ok);
    // Press, release and key go into one frame. The click shows that the button was found, and
    // Fire3, which the G key drives, shows that the touch layer was too.
    pending = {MouseButtonEvent{MouseButton::left, true, {150, 150}}, MouseButtonEvent{MouseButton::left, false, {150, 150}},
               KeyEvent{Key::g, true}};
    engine.run_frame(1.0 / 60.0);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(controls.button("Fire3"));
}

}  // namespace
}  // namespace rg::test
