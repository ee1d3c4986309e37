#pragma once
/// Text: a string drawn in the widget's rectangle with a font, size, colour and alignment.
/// Text does not catch the pointer unless `raycast_target` is set (it is off by default, so a
/// label over a button does not hide the button).

#include <array>
#include <string>
#include <utility>

#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_assets.hpp"

namespace rg {

template <class T>
class TypeBuilder;

enum class TextAlignment {
    upper_left, upper_center, upper_right,
    middle_left, middle_center, middle_right,
    lower_left, lower_center, lower_right,
};

inline auto enum_entries(TextAlignment) {
    using A = TextAlignment;
    return std::array<std::pair<const char*, A>, 9>{{
        {"upper left", A::upper_left}, {"upper center", A::upper_center}, {"upper right", A::upper_right},
        {"middle left", A::middle_left}, {"middle center", A::middle_center}, {"middle right", A::middle_right},
        {"lower left", A::lower_left}, {"lower center", A::lower_center}, {"lower right", A::lower_right},
    }};
}

class Text : public Graphic {
public:
    Text() { raycast_target = false; }

    std::string text;
    FontRef font;
    /// Pixels before canvas scaling [Limit: 1 or more].
    int font_size = 14;
    TextAlignment alignment = TextAlignment::upper_left;

    static void describe(TypeBuilder<Text>& t);
};

}  // namespace rg
