/*
 * Holds a number within a range and moves it from code or from a pointer. A pointer position
 * becomes a fraction in follow, then a value in set_normalized_value, and reaches set_value, which
 * constrains, stores and notifies. Both setters go through constrained.
 */
#include "engine/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/rect_transform.hpp"

namespace rg {

float Slider::constrained(float v) const {
    const float lo = std::min(min_value, max_value);
    const float hi = std::max(min_value, max_value);
    v = std::clamp(v, lo, hi);
    if (!whole_numbers) return v;
    // Round, but stay inside the range when it holds whole numbers at all.
    const float whole_lo = std::ceil(lo);
    const float whole_hi = std::floor(hi);
    // For a range of 0.4 to 2.6 the whole limits are 1 and 2, so 2.6 rounds to 3 and is brought
    // back to 2. A range of 0.2 to 0.8 gives limits 1 and 0, so the value stays unrounded.
    return whole_lo <= whole_hi ? std::clamp(std::round(v), whole_lo, whole_hi) : v;
}

void Slider::set_value(float v) {
    if (!std::isfinite(v)) return;
    const float next = constrained(v);
    // Compared after constraining, so a drag within one whole-number step raises nothing.
    if (next == value_) return;
    // Stored before notifying, so callbacks read the new value, and one that sets the same value
    // again stops at the test above.
    value_ = next;
    on_value_changed.invoke(value_);
}

void Slider::set_value_without_notify(float v) {
    if (std::isfinite(v)) value_ = constrained(v);
}

float Slider::normalized_value() const {
    const float lo = std::min(min_value, max_value);
    const float hi = std::max(min_value, max_value);
    return hi > lo ? (value_ - lo) / (hi - lo) : 0.0f;
}

void Slider::set_normalized_value(float fraction) {
    const float lo = std::min(min_value, max_value);
    const float hi = std::max(min_value, max_value);
    // The fraction is clamped, so a pointer dragged past either end holds the slider at that end.
    set_value(lo + std::clamp(fraction, 0.0f, 1.0f) * (hi - lo));
}

bool Slider::accepts_pointer() const { return interactable && group_state_of(game_object()).interactable; }

void Slider::follow(glm::vec2 position) {
    const RectTransform* rect = game_object().get<RectTransform>();
    if (!rect) return;
    const UiRect r = rect->screen_rect();
    float fraction = 0.0f;
    switch (direction) {
        case SliderDirection::left_to_right: fraction = r.width > 0 ? (position.x - r.x) / r.width : 0.0f; break;
        // In a rectangle 100 wide starting at 0, a pointer at 75 gives 0.25 here and 0.75 from
        // left to right. A rectangle of no width gives 0, which avoids dividing by zero.
        case SliderDirection::right_to_left: fraction = r.width > 0 ? 1.0f - (position.x - r.x) / r.width : 0.0f; break;
        case SliderDirection::bottom_to_top: fraction = r.height > 0 ? (position.y - r.y) / r.height : 0.0f; break;
        case SliderDirection::top_to_bottom: fraction = r.height > 0 ? 1.0f - (position.y - r.y) / r.height : 0.0f; break;
    }
    set_normalized_value(fraction);
}

void Slider::describe(TypeBuilder<Slider>& t) {
    t.field("min_value", &Slider::min_value);
    t.field("max_value", &Slider::max_value);
    t.field("whole_numbers", &Slider::whole_numbers);
    t.field("interactable", &Slider::interactable);
    t.field("direction", &Slider::direction);
    t.field("value", &Slider::value_);
    t.method("SetValue", &Slider::set_value);
}

}  // namespace rg
