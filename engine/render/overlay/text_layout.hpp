#pragma once
/// Text layout: where each glyph of a string goes in a rectangle, with the font's metrics,
/// an alignment and word wrapping. Pure: no GL, so widths and line breaks are testable and
/// usable by game code that sizes boxes to their text.
///
/// Text is UTF-8; invalid bytes read as '?'. '\n' breaks a line. With wrapping on, a line
/// breaks at the last space before it would pass the rectangle's width; a single word wider
/// than the rectangle stays whole on its own line. Text that does not fit runs over the
/// rectangle (nothing is clipped). Pixel positions are bottom-left origin, y up.

#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/overlay/font_atlas.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_rect.hpp"

namespace rg {

struct GlyphQuad {
    glm::vec2 min{0.0f}, max{0.0f};      ///< pixels
    glm::vec2 uv_min{0.0f}, uv_max{0.0f}; ///< atlas texture coordinates
};

struct TextLine {
    std::string_view text;  ///< part of the laid-out string, without the break
    float width = 0.0f;     ///< pixels, pen advance of the whole line
};

/// Splits `text` into lines: at '\n', and, when `wrap_width` > 0, at spaces so each line fits
/// `wrap_width` pixels where it can. Spaces at a wrap point are dropped.
std::vector<TextLine> break_lines(const FontAtlas& font, std::string_view text, float wrap_width);

/// Pen advance of one line of `text` (no breaking), pixels.
float measure_line(const FontAtlas& font, std::string_view text);

/// The size of the text's block: width of the widest line, height of all lines, pixels
/// (wrapping at `wrap_width` when > 0). Empty text measures {0, 0}.
glm::vec2 measure_text(const FontAtlas& font, std::string_view text, float wrap_width = 0.0f);

/// The glyph quads of `text` placed in `rect` by `alignment`; spaces give no quad. With `wrap`
/// the lines break at the rectangle's width.
std::vector<GlyphQuad> layout_text(const FontAtlas& font, std::string_view text, const UiRect& rect,
                                   TextAlignment alignment, bool wrap);

/// Reads one UTF-8 code point at `at` and moves past it; malformed input gives '?' and moves
/// one byte.
char32_t next_code_point(std::string_view text, std::size_t& at);

}  // namespace rg
