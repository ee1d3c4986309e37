/*
 * Switches from one set of objects to another in a single call.
 */
#include "game/ui/menu_navigation.hpp"

#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"

namespace game {

void MenuNavigation::Go() {
    // Hiding runs first, so an object in both lists ends up active. Unset references are skipped
    // in either list.
    for (const rg::Ref<rg::GameObject>& object : hide)
        if (rg::GameObject* o = object.get()) o->set_active(false);
    for (const rg::Ref<rg::GameObject>& object : show)
        if (rg::GameObject* o = object.get()) o->set_active(true);
}

void MenuNavigation::describe(rg::TypeBuilder<MenuNavigation>& t) {
    t.field("hide", &MenuNavigation::hide);
    t.field("show", &MenuNavigation::show);
    t.method("Go", &MenuNavigation::Go);
}

}  // namespace game
