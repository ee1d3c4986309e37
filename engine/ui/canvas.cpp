/*
 * Works out a canvas's rectangle and the factor its widgets' offsets are scaled by. Both are
 * computed on each call from the current fields and screen size, so a resize needs no
 * notification.
 */
#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/ui_system.hpp"

namespace rg {

namespace {
glm::vec2 screen_size_of(Engine& engine) {
    if (const UiSystem* ui = engine.system<UiSystem>()) return {ui->screen_width(), ui->screen_height()};
    return {UiSystem::default_screen_width, UiSystem::default_screen_height};
}
}  // namespace

UiRect Canvas::pixel_rect() const {
    if (!is_screen_overlay()) return {0.0f, 0.0f, world_size.x, world_size.y};
    const glm::vec2 size = screen_size_of(engine());
    return {0.0f, 0.0f, size.x, size.y};
}

float Canvas::scale() const {
    const float base = scale_factor > 0.0f && std::isfinite(scale_factor) ? scale_factor : 1.0f;
    if (reference_resolution.x <= 0.0f || reference_resolution.y <= 0.0f) return base;
    const UiRect rect = pixel_rect();
    // An empty rectangle would put zero or a negative number into the logarithms below.
    if (rect.width <= 0.0f || rect.height <= 0.0f) return base;
    const float match = std::clamp(match_width_or_height, 0.0f, 1.0f);
    const float by_width = std::log(rect.width / reference_resolution.x);
    const float by_height = std::log(rect.height / reference_resolution.y);
    // Blending logarithms makes opposite ratios cancel. For a 1280 × 720 canvas with reference 640
    // × 1440, the ratios are 2 and 0.5, so match 0.5 gives a factor of 1, where a plain average
    // would give 1.25.
    return base * std::exp(by_width + (by_height - by_width) * match);
}

void Canvas::describe(TypeBuilder<Canvas>& t) {
    t.field("render_mode", &Canvas::render_mode);
    t.field("scale_factor", &Canvas::scale_factor).above(0);
    t.field("reference_resolution", &Canvas::reference_resolution).units("pixels");
    t.field("match_width_or_height", &Canvas::match_width_or_height).range(0, 1);
    t.field("sorting_order", &Canvas::sorting_order);
    t.field("world_size", &Canvas::world_size).units("pixels");
}

}  // namespace rg
