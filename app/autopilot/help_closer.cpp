/*
 * Finds the button to press by walking the help controllers, their pages and each page's child
 * buttons, afresh on every call. A tap takes two calls of step, and only the pressed flag and the
 * point carry over between them.
 */
#include "app/autopilot/help_closer.hpp"

#include "app/autopilot/player_controls.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/ui/help_controller.hpp"

namespace rg::app {
namespace {

// The button a player would press on the help page that shows; null while none shows.
const Button* shown_page_button(Engine& engine) {
    for (const game::HelpController* help : engine.world().find_objects_of_type<game::HelpController>()) {
        if (!help->is_active_and_enabled()) continue;
        for (const Ref<GameObject>& page : help->stagesUI) {
            if (!page || !page->active_in_hierarchy()) continue;
            for (const Button* button : page->get_all_in_children<Button>())
                if (button->is_active_and_enabled() && button->is_interactable() && button->game_object().get<RectTransform>())
                    return button;
        }
    }
    return nullptr;
}

}  // namespace

// A pending press counts as busy on its own: Autopilot calls step only while this is true, so the
// release would be lost if the page vanished under the press.
bool HelpCloser::busy(Engine& engine) const { return pressing_ || shown_page_button(engine); }

void HelpCloser::step(Engine& engine, PlayerControls& controls) {
    if (pressing_) {
        controls.point(at_, false);
        pressing_ = false;
        return;
    }
    const Button* button = shown_page_button(engine);
    if (!button) return;
    // The lookup accepts only buttons that have a RectTransform, so none is checked for here.
    at_ = button->game_object().get<RectTransform>()->screen_rect().center();
    controls.point(at_, true);
    pressing_ = true;
}

}  // namespace rg::app
