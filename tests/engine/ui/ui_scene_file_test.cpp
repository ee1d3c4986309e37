/*
 * Loads widgets from JSON scene text and checks that they lay out, take their settings and react
 * to input. The text is wrapped into a scene and loaded through the content library; if that
 * succeeds, its roots are moved into the running world, where frames act on them. Problems surface
 * at two moments: a bad field value makes the load fail with a path to the field, whereas a click
 * binding without a receiver loads and is logged when the button is clicked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/content_library.hpp"
#include "engine/content/content_test_support.hpp"
#include "engine/log/log.hpp"
#include "ui_test_support.hpp"

namespace rg::test {
namespace {

/// The menu's root behaviour, which buttons call by name.
class MenuRoot : public Behaviour {
public:
    int play_clicks = 0;
    void Root_PlayClick() { ++play_clicks; }
    // Registers the method under the string that click_method gives in the file. The two must
    // match, since the button finds it by this name.
    static void describe(TypeBuilder<MenuRoot>& t) { t.method("Root_PlayClick", &MenuRoot::Root_PlayClick); }
};

struct UiSceneFile : UiFixture {
    ContentFolder folder;
    ContentLibrary library{engine, folder.root()};

    UiSceneFile() {
        engine.types().add<MenuRoot>("MenuRoot");
        // The loader checks that named assets exist, so placeholder files are enough; without them
        // menu_scene would be refused as ui/missing is below.
        folder.write("ui/play.png", "not read until the renderer draws it");
        folder.write("ui/fonts/stencil.ttf", "");
    }

    SceneLoadResult load(const std::string& objects) {
        // The path labels error messages; the scene text itself comes from the argument.
        return library.load_scene_text(R"({"scene": "Menu", "objects": [)" + objects + "]}", "content/scenes/menu.json");
    }
    void place(const std::string& objects) {
        SceneLoadResult result = load(objects);
        // A failed assertion leaves this helper and not the calling test, and nothing is moved
        // into the world.
        ASSERT_TRUE(result.ok()) << result.error;
        engine.world().adopt_roots(std::move(result.scene.roots));
    }
};

// Offsets are in canvas units, and scale_factor 2 doubles them to pixels. Reload, for example,
// reaches 60 units left and up from the bottom right corner, which on the 1280 x 720 screen is x
// 1160..1280 and y 0..120.
const char* const menu_scene = R"(
    {"name": "Root", "components": [{"type": "MenuRoot"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "sorting_order": 2, "scale_factor": 2}],
     "children": [
        {"name": "Play",
         "components": [
            {"type": "RectTransform", "anchor_min": [0.5, 0.5], "anchor_max": [0.5, 0.5],
             "offset_min": [-50, -20], "offset_max": [50, 20]},
            {"type": "Image", "sprite": "ui/play", "color": "#ff8000"},
            {"type": "Button", "click_target": {"object": "Root"}, "click_method": "Root_PlayClick",
             "pressed_color": [0.5, 0.5, 0.5, 1]}],
         "children": [
            {"name": "Label", "components": [
                {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
                 "offset_min": [0, 0], "offset_max": [0, 0]},
                {"type": "Text", "text": "PLAY", "font": "ui/fonts/stencil", "font_size": 24,
                 "alignment": "middle center"}]}]},
        {"name": "Volume", "components": [
            {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [0, 0],
             "offset_min": [0, 0], "offset_max": [100, 10]},
            {"type": "Panel"},
            {"type": "Slider", "min_value": 0, "max_value": 10, "whole_numbers": true, "value": 4.4}]},
        {"name": "TouchControls", "components": [
            {"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 1],
             "offset_min": [0, 0], "offset_max": [0, 0]},
            {"type": "CanvasGroup", "alpha": 0.5},
            {"type": "TouchControls", "key_map": [{"button": "Fire1", "key": "space"},
                                                  {"button": "Zoom", "mouse": "right"}]}],
         "children": [
            {"name": "Reload", "components": [
                {"type": "RectTransform", "anchor_min": [1, 0], "anchor_max": [1, 0],
                 "offset_min": [-60, 0], "offset_max": [0, 60]},
                {"type": "Image", "fill_amount": 0.25},
                {"type": "TouchButton", "button": "Reload"}]}]}]}
)";

TEST_F(UiSceneFile, WidgetsPlacedFromAFileLayOutAndWork) {
    place(menu_scene);
    GameObject& play = *engine.world().find("Canvas/Play");
    // The anchors meet at the screen centre (640,360). Scaled by 2, the offsets give 640 - 100 =
    // 540 and 360 - 40 = 320, and a size of 200 by 80.
    expect_rect(play.get<RectTransform>()->screen_rect(), {540, 320, 200, 80});
    EXPECT_EQ(play.get<Image>()->sprite, SpriteRef::named("ui/play"));
    const Text& label = *engine.world().find("Canvas/Play/Label")->get<Text>();
    EXPECT_EQ(label.text, "PLAY");
    EXPECT_EQ(label.font, FontRef::named("ui/fonts/stencil"));
    EXPECT_EQ(label.alignment, TextAlignment::middle_center);
    // 4.4 in the file is rounded, as whole_numbers is set.
    EXPECT_FLOAT_EQ(engine.world().find("Canvas/Volume")->get<Slider>()->value(), 4.0f);

    // The click reaches the method named in the file.
    frame({mouse_down({640, 360}), mouse_up({640, 360})});
    EXPECT_EQ(engine.world().find("Root")->get<MenuRoot>()->play_clicks, 1);

    TouchControls* controls = TouchControls::find(engine.world());
    ASSERT_NE(controls, nullptr);
    // Three sources in one frame: a finger on Reload, and the key and the mouse button that
    // key_map binds to Fire1 and Zoom.
    frame({touch(1, TouchPhase::began, {1270, 10}), key(Key::space, true), mouse_down({10, 700}, MouseButton::right)});
    EXPECT_TRUE(controls->button("Reload"));
    EXPECT_TRUE(controls->button("Fire1"));
    EXPECT_TRUE(controls->button("Zoom"));
    // The image's own alpha of 1 times the 0.5 of the group on its parent; fill_amount has no part
    // in it.
    EXPECT_FLOAT_EQ(engine.world().find("Canvas/TouchControls/Reload")->get<Image>()->effective_color().a, 0.5f);
}

TEST_F(UiSceneFile, ASpriteMayNameACamerasRenderTextureWithoutAFile) {
    // The folder holds no file of this name; the prefix exempts it from the asset check, and
    // render_target_name returns what follows the prefix.
    place(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Lens", "components": [{"type": "RectTransform"}, {"type": "Image", "sprite": "rendertarget:ScopeView"}]}]})");
    const SpriteRef& sprite = engine.world().find("Canvas/Lens")->get<Image>()->sprite;
    EXPECT_EQ(sprite, SpriteRef::named("rendertarget:ScopeView"));
    EXPECT_EQ(render_target_name(sprite.asset), "ScopeView");
    EXPECT_EQ(render_target_name("ui/play"), "") << "an image asset names no render texture";
}

TEST_F(UiSceneFile, BindingWithoutAReceiverLogsAndPlayGoesOn) {
    place(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Quit", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Button", "click_target": {"object": "Canvas"}, "click_method": "Root_QuitClick"}]}]})");
    // The load accepted the unknown method, so the message has to come from this click.
    frame({mouse_down({640, 360}), mouse_up({640, 360})});
    EXPECT_TRUE(engine.log().contains("Button 'Quit': no receiver for click method 'Root_QuitClick' on 'Canvas'"));
}

TEST_F(UiSceneFile, BadWidgetValuesAreRefusedWithThePlace) {
    struct Case {
        const char* component;
        const char* message;
    };
    // Paths count from the scene's root, so the single component of the single object is
    // /objects/0/components/0. Messages may be fragments, as they are matched as substrings.
    const Case cases[] = {
        {R"({"type": "Image", "sprite": "ui/missing"})", "/objects/0/components/0/sprite: missing asset \"ui/missing\""},
        {R"({"type": "Image", "sprite": 5})", "/objects/0/components/0/sprite: expected an asset name or null"},
        {R"({"type": "Image", "sprite": "rendertarget:"})", "/objects/0/components/0/sprite: names no render texture"},
        {R"({"type": "Text", "alignment": "sideways"})", "/objects/0/components/0/alignment: unknown value \"sideways\""},
        {R"({"type": "TouchControls", "key_map": [{"button": "Fire1", "key": "nokey"}]})",
         "/objects/0/components/0/key_map: item 0: unknown key \"nokey\""},
        {R"({"type": "TouchControls", "key_map": [{"button": "Fire1", "key": "g", "mouse": "left"}]})",
         "exactly one of \"key\" and \"mouse\""},
        {R"({"type": "Canvas", "render_mode": "hologram"})", "/objects/0/components/0/render_mode: unknown value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        SceneLoadResult result = load(std::string(R"({"name": "W", "components": [)") + c.component + "]}");
        EXPECT_THAT(result.error, ::testing::HasSubstr(c.message));
        EXPECT_THAT(result.error, ::testing::StartsWith("content/scenes/menu.json: "));
    }
}

}  // namespace
}  // namespace rg::test
