/*
 * Resolves widget rectangles by climbing the hierarchy. screen_rect asks parent_rect_of for the
 * parent's rectangle, which calls layout_rect_of on the nearest laid-out ancestor, which may call
 * screen_rect again. The climb ends at a Canvas or at the screen. No result is cached, so a
 * changed anchor or offset shows in the next call, and each call costs a walk up the chain.
 */
#include "engine/ui/rect_transform.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/ui_system.hpp"

namespace rg {

namespace {

UiRect screen_of(const GameObject& object) {
    if (const UiSystem* ui = object.engine().system<UiSystem>()) return ui->screen_rect();
    return {0.0f, 0.0f, UiSystem::default_screen_width, UiSystem::default_screen_height};
}

UiRect parent_rect_of(const GameObject& object) {
    // The search starts at the parent, not at the object itself; otherwise screen_rect would call
    // itself without end.
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (o->get<Canvas>() || o->get<RectTransform>()) return layout_rect_of(*o);
    return screen_of(object);
}

}  // namespace

UiRect layout_rect_of(const GameObject& object) {
    if (const Canvas* canvas = object.get<Canvas>()) return canvas->pixel_rect();
    if (const RectTransform* rect = object.get<RectTransform>()) return rect->screen_rect();
    return parent_rect_of(object);
}

Canvas* RectTransform::canvas() const { return game_object().get_in_parent<Canvas>(); }

UiRect RectTransform::screen_rect() const {
    const GameObject& object = game_object();
    if (const Canvas* own = object.get<Canvas>()) return own->pixel_rect();
    const UiRect parent = parent_rect_of(object);
    // canvas() also looks at this object, but an own Canvas has returned above, so this one
    // belongs to an ancestor.
    const Canvas* above = canvas();
    const float s = above ? above->scale() : 1.0f;
    // With a parent of 1280 × 720 at the origin, the default anchors and offsets and a scale of 2,
    // lo is (540, 260) and hi is (740, 460), a square of 200 pixels.
    const glm::vec2 lo = parent.min() + anchor_min * parent.size() + offset_min * s;
    const glm::vec2 hi = parent.min() + anchor_max * parent.size() + offset_max * s;
    // An inverted axis keeps its lo edge and gets size 0.
    return {lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}

glm::vec2 RectTransform::pivot_point() const {
    const UiRect r = screen_rect();
    return r.min() + pivot * r.size();
}

void RectTransform::set(glm::vec2 new_anchor_min, glm::vec2 new_anchor_max, glm::vec2 new_offset_min,
                        glm::vec2 new_offset_max) {
    anchor_min = new_anchor_min;
    anchor_max = new_anchor_max;
    offset_min = new_offset_min;
    offset_max = new_offset_max;
}

void RectTransform::describe(TypeBuilder<RectTransform>& t) {
    t.field("anchor_min", &RectTransform::anchor_min).doc("fraction of the parent rectangle");
    t.field("anchor_max", &RectTransform::anchor_max).doc("fraction of the parent rectangle");
    t.field("offset_min", &RectTransform::offset_min).units("pixels, scaled by the canvas");
    t.field("offset_max", &RectTransform::offset_max).units("pixels, scaled by the canvas");
    t.field("pivot", &RectTransform::pivot);
    t.field("rotation", &RectTransform::rotation).units("degrees");
}

}  // namespace rg
