/*
 * Keeps the fill fraction usable and lists the reflected fields that images and panels share.
 */
#include "engine/ui/image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/reflect/type_registry.hpp"
#include "engine/ui/ui_assets_codec.hpp"

namespace rg {

// Finiteness is tested first because clamp would let NaN through; infinity therefore becomes 0,
// not 1.
void Image::set_fill_amount(float amount) { fill_amount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f; }

// Repeats the check because fill_amount is public and can be written without the setter.
float Image::clamped_fill_amount() const {
    return std::isfinite(fill_amount) ? std::clamp(fill_amount, 0.0f, 1.0f) : 0.0f;
}

template <class T>
void Image::describe_fields(TypeBuilder<T>& t) {
    t.field("sprite", &Image::sprite);
    t.field("color", &Graphic::color);
    t.field("fill_amount", &Image::fill_amount).range(0, 1);
    t.field("raycast_target", &Graphic::raycast_target);
}

void Image::describe(TypeBuilder<Image>& t) { describe_fields(t); }

void Panel::describe(TypeBuilder<Panel>& t) { describe_fields(t); }

}  // namespace rg
