/*
 * Turns pointer presses and direct calls into clicks, and keeps the tint of the Image on the same
 * object in step with the button's state. The pointer methods edit the list of holds and go
 * through set_over, which recounts the holds that are over the button and repaints. That count is
 * what is_pressed and state_color read.
 */
#include "engine/ui/button.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace rg {

bool Button::is_interactable() const { return interactable && group_state_of(game_object()).interactable; }

void Button::click() {
    if (!is_interactable() || !is_active_and_enabled()) return;
    on_click.invoke();
    // The method name and the target are read after on_click has run, so a callback that changes
    // them affects this same click.
    if (click_method.empty()) return;
    GameObject* target = click_target.get();
    if (!target || send_message(*target, click_method) == 0)
        engine().log().warning("Button '" + game_object().name() + "': no receiver for click method '" + click_method +
                               "'" + (target ? " on '" + target->name() + "'" : std::string(" (no target)")));
}

Color Button::state_color() const {
    if (!is_interactable()) return disabled_color;
    return is_pressed() ? pressed_color : normal_color;
}

void Button::refresh_color() {
    if (Image* image = game_object().get<Image>()) image->color = state_color();
}

void Button::set_over(int pointer, bool over) {
    for (Hold& h : holds_)
        if (h.pointer == pointer) h.over = over;
    // Recounted in full, so repeated drags with the same answer cannot make the count drift. With
    // two holds, one over and one off, the count is 1 and the button stays pressed.
    pressed_over_ = static_cast<int>(std::count_if(holds_.begin(), holds_.end(), [](const Hold& h) { return h.over; }));
    refresh_color();
}

void Button::pointer_down(const PointerEvent& event) {
    holds_.push_back(Hold{event.pointer, true});
    set_over(event.pointer, true);
}

void Button::pointer_drag(const PointerEvent& event) {
    const RectTransform* rect = game_object().get<RectTransform>();
    set_over(event.pointer, rect && rect->screen_rect().contains(event.position));
}

void Button::pointer_up(const PointerEvent& event, bool over) {
    std::erase_if(holds_, [&](const Hold& h) { return h.pointer == event.pointer; });
    // The hold is already erased, so this call only recounts and repaints. It runs before click(),
    // so click callbacks see this pointer as released.
    set_over(event.pointer, false);
    if (over) click();
}

void Button::describe(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable);
    t.field("normal_color", &Button::normal_color);
    t.field("pressed_color", &Button::pressed_color);
    t.field("disabled_color", &Button::disabled_color);
    t.field("click_target", &Button::click_target);
    t.field("click_method", &Button::click_method).doc("method called by name on click_target's behaviours");
    t.method("Click", &Button::click);
}

}  // namespace rg
