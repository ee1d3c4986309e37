// The shipped levels' HUD laid out on a phone (16:9 and 19.5:9) and a tablet (4:3), with the fire
// button on either side: no two of its widgets cover each other and every one stays on screen.

#include <string>
#include <vector>

#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"
#include "game/core/pref_keys.hpp"
#include "game/ui/gui_manager.hpp"
#include "support/game_fixture.hpp"

namespace game::test {
namespace {

// Everything the HUD and the in-game menu show during play, at some time or other.
const char* const kWidgets[] = {
    "HUD/Score Text",     "HUD/Next Weapon",  "HUD/Grenade Panel",  "HUD/Weapon Panel",
    "HUD/Opening Radio",  "HUD/Opening Radio/Radio Icon",  "HUD/Radio Line",   "HUD/Escape Radio",
    "HUD/TouchControls/Fire-Button", "HUD/TouchControls/Aim-Button", "HUD/TouchControls/Grenade-Button",
    "HUD/TouchControls/Reload-Button", "#GUI/Menu Button", "#GUI/Previous Gun", "#GUI/Next Gun",
    "#GUI/Next Gun Icon",
};

bool overlap(const rg::UiRect& a, const rg::UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

struct Screen {
    float width, height;
};

class ShippedHud : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    ShippedHud() : GameFixture({.frame_seconds = 0.02}) {
        engine.prefs().set_int(pref_keys::ShownHelp, pref_keys::ShownHelpValue);
    }
};

TEST_P(ShippedHud, NothingCoversAnythingElseOnPhonesAndTabletsInEitherHand) {
    load_scene(GetParam());
    ASSERT_EQ(scenes().active_index(), GetParam()) << log_text();
    std::vector<const rg::RectTransform*> rects;
    for (const char* path : kWidgets) {
        rg::GameObject* o = find_including_inactive(path);
        ASSERT_NE(o, nullptr) << path;
        rects.push_back(o->get<rg::RectTransform>());
        ASSERT_NE(rects.back(), nullptr) << path;
    }
    GUIManager& gui = component<GUIManager>("#GUI");
    for (const Screen screen : {Screen{1280, 720}, Screen{2340, 1080}, Screen{1024, 768}}) {
        engine.system<rg::UiSystem>()->set_screen_size(screen.width, screen.height);
        for (const bool left : {false, true}) {
            SCOPED_TRACE(testing::Message() << screen.width << "x" << screen.height << (left ? " left" : " right") << " hand");
            if (left) gui.SetLHMode();
            else gui.SetRHMode();
            for (std::size_t i = 0; i < rects.size(); ++i) {
                const rg::UiRect a = rects[i]->screen_rect();
                EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= screen.width && a.y + a.height <= screen.height)
                    << kWidgets[i] << " leaves the screen";
                for (std::size_t j = i + 1; j < rects.size(); ++j)
                    EXPECT_FALSE(overlap(a, rects[j]->screen_rect())) << kWidgets[i] << " covers " << kWidgets[j];
            }
        }
    }
}

// Beside the next-weapon arrow, the icon of the weapon that arrow leads to.
TEST_P(ShippedHud, TheNextWeaponArrowShowsTheNextWeaponsIcon) {
    load_scene(GetParam());
    ASSERT_EQ(scenes().active_index(), GetParam()) << log_text();
    step(0.1);
    const rg::Image& icon = component<rg::Image>("#GUI/Next Gun Icon");
    EXPECT_TRUE(icon.enabled());
    EXPECT_TRUE(icon.sprite.set());
    EXPECT_EQ(icon.sprite.asset, "ui/weapons/smg") << "the pistol is in hand; the sub-machine gun comes next";
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedHud, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace game::test
