/*
 * Registers the fields of Text for reflection, two of them inherited from Graphic, with a declared
 * minimum of 1 pixel for the font size.
 */
#include "engine/ui/text.hpp"

#include "engine/reflect/type_registry.hpp"
#include "engine/ui/ui_assets_codec.hpp"

namespace rg {

void Text::describe(TypeBuilder<Text>& t) {
    t.field("text", &Text::text);
    t.field("font", &Text::font);
    t.field("font_size", &Text::font_size).min(1).units("pixels");
    t.field("alignment", &Text::alignment);
    t.field("color", &Graphic::color);
    t.field("raycast_target", &Graphic::raycast_target);
}

}  // namespace rg
