/*
 * Exercises how a pointer press finds its widget and turns into a button click. Events are queued
 * for one frame, the frame runs, and the tests then read click counters or ask the UI system which
 * widget lies under a point. Hit tests answer straight from the current scene state, while clicks
 * from input and button colours change when a frame runs. The two default buttons overlap, so a
 * widget that is wrongly skipped or blocked shows up as the other one being hit.
 */
#include <gtest/gtest.h>

#include "ui_test_support.hpp"

namespace rg::test {
namespace {

// Two overlapping 100 px buttons on one canvas: Back at (100,100), Front at (150,100), so
// x 150..200 is covered by both.
struct Routing : UiFixture {
    // Order matters here: members are initialised top to bottom, button_at needs root, and Front
    // has to be created after Back to be the later sibling that wins the overlap.
    GameObject& root = canvas();
    GameObject& back = button_at("Back", {100, 100});
    GameObject& front = button_at("Front", {150, 100});
    int back_clicks = 0;
    int front_clicks = 0;

    Routing() {
        back.get<Button>()->on_click.subscribe([this] { ++back_clicks; });
        front.get<Button>()->on_click.subscribe([this] { ++front_clicks; });
    }

    // With no parent given the button becomes the newest child of the canvas, on top of the
    // earlier ones. box supplies the Image, which is what the hit test finds.
    GameObject& button_at(const std::string& name, glm::vec2 corner, GameObject* parent = nullptr) {
        GameObject& b = box(parent ? *parent : root, name, corner, {100, 100});
        b.add<Button>();
        return b;
    }
    void click_at(glm::vec2 p) { frame({mouse_down(p), mouse_up(p)}); }
};

TEST_F(Routing, PressGoesToTheLaterSiblingWhereButtonsOverlap) {
    EXPECT_EQ(ui.widget_under({175, 150}), &front);
    EXPECT_EQ(ui.widget_under({120, 150}), &back);
    EXPECT_EQ(ui.widget_under({20, 20}), nullptr);
    click_at({175, 150});
    EXPECT_EQ(front_clicks, 1);
    EXPECT_EQ(back_clicks, 0);
}

TEST_F(Routing, ChildIsOverItsParentAndHigherCanvasOverLower) {
    GameObject& badge = box(back, "Badge", {0, 0}, {30, 30});  // child of Back, at (100,100)
    EXPECT_EQ(ui.widget_under({110, 110}), &badge);
    // A press on the badge bubbles up to the button it belongs to.
    click_at({110, 110});
    EXPECT_EQ(back_clicks, 1);

    // Creation order decides between siblings; between canvases the sorting order does, so -1
    // loses to the default 0 although Overlay is newer.
    GameObject& overlay = canvas("Overlay", -1);  // a later canvas, but sorted below
    GameObject& shade = box(overlay, "Shade", {0, 0}, {400, 400});
    EXPECT_EQ(ui.widget_under({175, 150}), &front);
    // No frame runs in between: the hit test picks up the new order at once.
    overlay.get<Canvas>()->sorting_order = 5;
    EXPECT_EQ(ui.widget_under({175, 150}), &shade);
    click_at({175, 150});
    EXPECT_EQ(front_clicks, 0) << "a panel on top takes the press";
}

TEST_F(Routing, DisabledInactiveAndNonTargetGraphicsAreSkipped) {
    struct Case {
        const char* what;
        void (*change)(GameObject&);
    };
    const Case cases[] = {
        {"inactive object", [](GameObject& o) { o.set_active(false); }},
        {"disabled image", [](GameObject& o) { o.get<Image>()->set_enabled(false); }},
        {"not a raycast target", [](GameObject& o) { o.get<Image>()->raycast_target = false; }},
        {"group not blocking", [](GameObject& o) { o.add<CanvasGroup>().blocks_raycasts = false; }},
        {"group not interactable", [](GameObject& o) { o.add<CanvasGroup>().interactable = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cover lies exactly on Front and is newer, so it is hit until the change makes the
        // hit test pass over it.
        GameObject& cover = button_at(std::string("Cover ") + c.what, {150, 100});
        EXPECT_EQ(ui.widget_under({175, 150}), &cover);
        c.change(cover);
        EXPECT_EQ(ui.widget_under({175, 150}), &front);
        click_at({175, 150});
        cover.set_active(false);
    }
    // Five cases, with one click reaching Front in each.
    EXPECT_EQ(front_clicks, 5);
}

TEST_F(Routing, DisabledAndWorldSpaceCanvasesCatchNothing) {
    GameObject& top = canvas("Top", 10);
    box(top, "Shade", {0, 0}, {400, 400});
    Canvas& c = *top.get<Canvas>();
    c.set_enabled(false);
    EXPECT_EQ(ui.widget_under({175, 150}), &front);
    c.set_enabled(true);
    c.render_mode = CanvasRenderMode::world_space;  // placed in the scene, out of the screen pointer's reach
    EXPECT_EQ(ui.widget_under({175, 150}), &front);
    c.render_mode = CanvasRenderMode::screen_overlay;
    // Switching back makes the canvas catch again, so the misses above came from its state at the
    // time.
    EXPECT_NE(ui.widget_under({175, 150}), &front);
}

TEST_F(Routing, GroupOnAnAncestorAppliesToTheWholeSubtree) {
    // Menu spans the canvas but is built without an Image, so it carries the group without being a
    // hit itself.
    GameObject& menu = widget(root, "Menu", {0, 0}, {1, 1}, {0, 0}, {0, 0}, false);
    GameObject& play = button_at("Play", {150, 100}, &menu);
    CanvasGroup& group = menu.add<CanvasGroup>();
    group.alpha = 0.5f;
    play.get<Image>()->color.a = 0.5f;
    // The alphas multiply: 0.5 of the image times 0.5 of the group on its parent gives 0.25.
    EXPECT_FLOAT_EQ(play.get<Image>()->effective_color().a, 0.25f);
    EXPECT_EQ(ui.widget_under({175, 150}), &play);
    group.blocks_raycasts = false;
    EXPECT_EQ(ui.widget_under({175, 150}), &front);
}

TEST_F(Routing, PressAndReleaseOnTheButtonClicksOnce) {
    frame({mouse_down({175, 150})});
    EXPECT_EQ(front_clicks, 0) << "no click before the release";
    frame();
    frame({mouse_up({176, 151})});
    EXPECT_EQ(front_clicks, 1);
    frame();
    frame();
    EXPECT_EQ(front_clicks, 1);
}

TEST_F(Routing, ReleaseOffTheButtonDoesNotClick) {
    frame({mouse_down({175, 150})});
    frame({mouse_move({600, 600}, {425, 450}), mouse_up({600, 600})});
    EXPECT_EQ(front_clicks, 0);
    // Nor does a press that starts elsewhere and ends on it.
    frame({mouse_down({600, 600})});
    frame({mouse_move({175, 150}, {-425, -450}), mouse_up({175, 150})});
    EXPECT_EQ(front_clicks, 0);
    // Nor one that ends on another button.
    frame({mouse_down({175, 150})});
    frame({mouse_move({120, 150}, {-55, 0}), mouse_up({120, 150})});
    EXPECT_EQ(front_clicks + back_clicks, 0);
}

TEST_F(Routing, EachTouchIsRoutedOnItsOwn) {
    // Finger 1 lands where Back is alone, finger 2 in the overlap, so the two touches hold
    // different buttons at once.
    frame({touch(1, TouchPhase::began, {120, 150}), touch(2, TouchPhase::began, {175, 150})});
    EXPECT_TRUE(ui.is_pointer_over_ui(1));
    EXPECT_TRUE(ui.is_pointer_over_ui(2));
    frame({touch(2, TouchPhase::ended, {175, 150})});
    EXPECT_EQ(front_clicks, 1);
    EXPECT_EQ(back_clicks, 0) << "finger 1 is still down";
    frame({touch(1, TouchPhase::moved, {700, 500})});
    frame({touch(1, TouchPhase::ended, {700, 500})});
    EXPECT_EQ(back_clicks, 0) << "finger 1 slid off before lifting";
    // A tap shorter than a frame still clicks once.
    frame({touch(3, TouchPhase::began, {120, 150}), touch(3, TouchPhase::ended, {120, 150})});
    EXPECT_EQ(back_clicks, 1);
    // A canceled touch never clicks.
    frame({touch(4, TouchPhase::began, {175, 150})});
    // Losing focus ends touch 4 without a lift, so the count stays at the 1 earned by finger 2.
    frame({FocusEvent{false}});
    EXPECT_EQ(front_clicks, 1);
}

TEST_F(Routing, PointerOverUiIsFalseOffWidgets) {
    frame({mouse_move({20, 20}, {20, 20})});
    EXPECT_FALSE(ui.is_pointer_over_ui());
    frame({mouse_move({175, 150}, {155, 130})});
    EXPECT_TRUE(ui.is_pointer_over_ui());
    EXPECT_FALSE(ui.is_pointer_over_ui(42)) << "no such touch";
}

TEST_F(Routing, NonInteractableButtonTakesThePressAndDoesNothing) {
    front.get<Button>()->interactable = false;
    click_at({175, 150});
    EXPECT_EQ(front_clicks, 0);
    EXPECT_EQ(back_clicks, 0) << "the press does not fall through to the button behind";
    // A direct call obeys the same flag, so code cannot click a locked button either.
    front.get<Button>()->click();
    EXPECT_EQ(front_clicks, 0);
}

TEST_F(Routing, ButtonColourFollowsItsState) {
    Button& b = *front.get<Button>();
    b.normal_color = Color{1, 1, 1, 1};
    b.pressed_color = Color{0.5f, 0.5f, 0.5f, 1};
    b.disabled_color = Color{0.2f, 0.2f, 0.2f, 0.5f};
    Image& image = *front.get<Image>();
    // Colours reach the image during a frame, so one has to run before the first check.
    frame();
    EXPECT_EQ(image.color, b.normal_color);
    frame({mouse_down({175, 150})});
    EXPECT_EQ(image.color, b.pressed_color);
    frame({mouse_move({600, 600}, {425, 450})});
    EXPECT_EQ(image.color, b.normal_color) << "held but dragged off";
    frame({mouse_move({175, 150}, {-425, -450})});
    EXPECT_EQ(image.color, b.pressed_color) << "dragged back on";
    frame({mouse_up({175, 150})});
    EXPECT_EQ(image.color, b.normal_color);
    EXPECT_EQ(front_clicks, 1);
    // The group sits on the canvas root, above Front, and disables it though the button's own
    // interactable flag is left alone.
    root.add<CanvasGroup>().interactable = false;
    frame();
    EXPECT_EQ(image.color, b.disabled_color) << "a locked group greys its buttons out";
}

TEST_F(Routing, OwnedSubscriptionEndsWithItsOwner) {
    GameObject& listener = engine.world().create("Listener");
    Image& owner = listener.add<Image>();
    int heard = 0;
    front.get<Button>()->on_click.subscribe(owner, [&heard] { ++heard; });
    click_at({175, 150});
    engine.world().destroy(listener);
    // A frame follows the destroy call, so the second click tests the state after that frame and
    // not a click raised in between. A surviving subscription would make heard 2.
    frame();
    click_at({175, 150});
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(front_clicks, 2);
}

}  // namespace
}  // namespace rg::test
