/*
 * Derives a graphic's drawn colour and its pointer eligibility from its own fields, its canvas and
 * the groups above it, without storing either result.
 */
#include "engine/ui/graphic.hpp"

#include "engine/object/game_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace rg {

Color Graphic::effective_color() const {
    Color c = color;
    c.a *= group_state_of(game_object()).alpha;
    return c;
}

bool Graphic::catches_pointer() const {
    if (!raycast_target || !is_active_and_enabled()) return false;
    const GameObject& object = game_object();
    // A Canvas on the object will do in place of a RectTransform, since it supplies a rectangle
    // itself.
    if (!object.get<RectTransform>() && !object.get<Canvas>()) return false;
    const Canvas* canvas = object.get_in_parent<Canvas>();
    if (!canvas || !canvas->is_active_and_enabled() || !canvas->is_screen_overlay()) return false;
    const GroupState groups = group_state_of(object);
    return groups.interactable && groups.blocks_raycasts;
}

}  // namespace rg
