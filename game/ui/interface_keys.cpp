/*
 * Polls the keyboard in each `update` and turns key presses into a flipped flag, a new time scale
 * or a request to quit. Each class keeps its own state and none calls another.
 */
#include "game/ui/interface_keys.hpp"

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"

namespace game {

void ShowMenu::update() {
    if (engine().input().key_down(rg::Key::escape)) on = !on;
    if (rg::GameObject* menu = Menu.get()) menu->set_active(on);
}

void ShowMenu::describe(rg::TypeBuilder<ShowMenu>& t) {
    t.field("Menu", &ShowMenu::Menu);
    t.field("on", &ShowMenu::on);
}

void Exit::update() {
    // `ShowMenu` tests the same key, so with both active in a scene one Escape flips the menu and
    // also asks to quit.
    if (engine().input().key_down(rg::Key::escape)) engine().request_quit();
}

void DebusPauseControl::update() {
    if (!engine().input().key_down(rg::Key::p)) return;
    paused = !paused;
    // `HelpController` and `MainMenu` write the time scale too; `paused` records this key's
    // toggles, not the actual scale.
    engine().time().set_time_scale(paused ? 0.0f : 1.0f);
}

void DebusPauseControl::describe(rg::TypeBuilder<DebusPauseControl>& t) { t.field("paused", &DebusPauseControl::paused); }

void ControlsInfo::update() {
    if (!engine().input().key_down(rg::Key::tab)) return;
    // Flipped before the test: from the default false, the first press shows both texts.
    ShowHide = !ShowHide;
    if (!ShowHide) {
        if (rg::GameObject* first = Text01.get()) first->set_active(false);
        if (rg::GameObject* second = Text02.get()) engine().world().destroy(*second);
    } else {
        if (rg::GameObject* first = Text01.get()) first->set_active(true);
        if (rg::GameObject* second = Text02.get()) second->set_active(true);
    }
}

void ControlsInfo::describe(rg::TypeBuilder<ControlsInfo>& t) {
    t.field("Text01", &ControlsInfo::Text01);
    t.field("Text02", &ControlsInfo::Text02);
    t.field("ShowHide", &ControlsInfo::ShowHide);
}

}  // namespace game
