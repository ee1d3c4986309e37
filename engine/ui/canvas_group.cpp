/*
 * Combines the groups on an object and its ancestors, starting from a neutral state that is
 * returned unchanged when there are none.
 */
#include "engine/ui/canvas_group.hpp"

#include <algorithm>

#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg {

GroupState group_state_of(const GameObject& object) {
    GroupState state;
    for (const GameObject* o = &object; o; o = o->parent())
        for (const CanvasGroup* group : o->get_all<CanvasGroup>()) {
            // Clamped before multiplying, so an alpha of 3 counts as 1 and cannot undo a parent's
            // fade; two groups at 0.5 give 0.25.
            state.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            state.interactable = state.interactable && group->interactable;
            state.blocks_raycasts = state.blocks_raycasts && group->blocks_raycasts;
        }
    return state;
}

void CanvasGroup::describe(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha).range(0, 1);
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocks_raycasts", &CanvasGroup::blocks_raycasts);
}

}  // namespace rg
