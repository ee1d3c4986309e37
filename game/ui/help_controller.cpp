/*
 * Steps through help pages by switching their objects on and off, with game time stopped while the
 * overlay is open. `on_enable` and `ClickCloseHelp` mirror each other: HUD alpha, buttons and time
 * scale are set one way on opening and back on closing. The click methods between them touch
 * nothing but the pages.
 */
#include "game/ui/help_controller.hpp"

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/canvas_group.hpp"
#include "game/ui/gui_manager.hpp"

namespace game {

void HelpController::showPage(std::size_t index, bool shown) {
    // With two pages in the list, `showPage(2, true)` does nothing, so callers may use fixed page
    // numbers.
    if (index >= stagesUI.size()) return;
    if (rg::GameObject* page = stagesUI[index].get()) page->set_active(shown);
}

void HelpController::on_enable() {
    // Clears every entry, also those past the third, so page 0 alone shows whichever page was open
    // before.
    for (std::size_t i = 0; i < stagesUI.size(); ++i) showPage(i, false);
    showPage(0, true);
    stage = 0;
    if (rg::CanvasGroup* hud = GUIMenu.get()) hud->alpha = 0.0f;
    if (GUIManager* gui = guiManager.get()) gui->DisableButtons(false);
    engine().time().set_time_scale(0.0f);
}

void HelpController::ClickShowStep2() {
    showPage(0, false);
    showPage(1, true);
}

void HelpController::ClickShowStep3() {
    showPage(1, false);
    showPage(2, true);
}

void HelpController::ClickCloseHelp() {
    for (std::size_t i = 0; i < 3; ++i) showPage(i, false);
    if (GUIManager* gui = guiManager.get()) gui->DisableButtons(true);
    engine().time().set_time_scale(1.0f);
    game_object().set_active(false);
    if (rg::CanvasGroup* hud = GUIMenu.get()) hud->alpha = 1.0f;
}

void HelpController::describe(rg::TypeBuilder<HelpController>& t) {
    t.field("GUIMenu", &HelpController::GUIMenu);
    t.field("guiManager", &HelpController::guiManager);
    t.field("stagesUI", &HelpController::stagesUI);
    t.field("stage", &HelpController::stage);
    t.method("ClickShowStep2", &HelpController::ClickShowStep2);
    t.method("ClickShowStep3", &HelpController::ClickShowStep3);
    t.method("ClickCloseHelp", &HelpController::ClickCloseHelp);
}

}  // namespace game
