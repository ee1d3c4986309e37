/*
 * Turns a UTF-8 string into positioned glyph rectangles: the text is decoded, broken into lines,
 * then a pen walks along each line. Measuring and placing share one decoder and one line breaker,
 * so measure_text and layout_text see the same lines when given the same wrap width. Nothing is
 * kept between calls. The lines returned by break_lines are views into the caller's string, which
 * must outlive them.
 */
#include "engine/render/overlay/text_layout.hpp"

#include <algorithm>
#include <cmath>

namespace rg {

// `at` must be below text.size(), as the lead byte is read unchecked. Every path moves `at`
// forward by at least one, which is what ends the callers' loops.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        ++at;
        return U'?';
    }
    // The last continuation byte sits at at + extra, so a sequence cut off by the end of the text
    // is rejected before its missing bytes are read.
    if (at + static_cast<std::size_t>(extra) >= text.size()) {
        ++at;
        return U'?';
    }
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return U'?';
        }
        // Each continuation byte supplies six low bits: C3 A9 starts as 3 and becomes 3 * 64 + 41
        // = 233, which is U+00E9.
        c = (c << 6) | (next & 0x3F);
    }
    at += static_cast<std::size_t>(extra) + 1;
    return c;
}

namespace {

// A character without a glyph has zero width here because layout_text skips it without moving the
// pen; the two must agree or aligned lines shift.
float advance_of(const FontAtlas& font, char32_t c) {
    const Glyph* g = font.glyph(c);
    return g ? g->advance : 0.0f;
}

}  // namespace

float measure_line(const FontAtlas& font, std::string_view text) {
    float width = 0.0f;
    for (std::size_t at = 0; at < text.size();) width += advance_of(font, next_code_point(text, at));
    return width;
}

// The result holds at least one line, which lets callers subtract one from its size. Empty text
// gives one empty line, and a trailing '\n' adds an empty line at the end.
std::vector<TextLine> break_lines(const FontAtlas& font, std::string_view text, float wrap_width) {
    std::vector<TextLine> lines;
    std::size_t line_start = 0;
    while (true) {
        const std::size_t newline = text.find('\n', line_start);
        const std::string_view paragraph =
            text.substr(line_start, newline == std::string_view::npos ? std::string_view::npos : newline - line_start);
        if (wrap_width <= 0.0f) {
            lines.push_back({paragraph, measure_line(font, paragraph)});
        } else {
            // Greedy: take words while they fit; a lone word too wide keeps its own line.
            std::size_t start = 0;
            while (true) {
                std::size_t end = start;
                std::size_t last_break = std::string_view::npos;
                float width = 0.0f, width_at_break = 0.0f;
                bool overflow = false;
                while (end < paragraph.size()) {
                    std::size_t next = end;
                    const char32_t c = next_code_point(paragraph, next);
                    const float w = advance_of(font, c);
                    if (c == U' ') {
                        // A run of spaces breaks before its first space.
                        if (end == start || paragraph[end - 1] != ' ') {
                            last_break = end;
                            width_at_break = width;
                        }
                    } else if (width + w > wrap_width && last_break != std::string_view::npos) {
                        // Only a non-space gets here, so spaces may hang past wrap_width. With
                        // every advance 10 and wrap_width 50, "aaa bbb" overflows at its second b
                        // (50 + 10) and yields "aaa" with width 30.
                        overflow = true;
                        break;
                    }
                    width += w;
                    end = next;
                }
                if (!overflow) {
                    lines.push_back({paragraph.substr(start, end - start), width});
                    break;
                }
                lines.push_back({paragraph.substr(start, last_break - start), width_at_break});
                // last_break is the index of a space, so the skip below moves start forward at
                // least once and the loop cannot stall.
                start = last_break;
                while (start < paragraph.size() && paragraph[start] == ' ') ++start;
            }
        }
        if (newline == std::string_view::npos) break;
        line_start = newline + 1;
    }
    return lines;
}

glm::vec2 measure_text(const FontAtlas& font, std::string_view text, float wrap_width) {
    if (text.empty()) return {0.0f, 0.0f};
    const std::vector<TextLine> lines = break_lines(font, text, wrap_width);
    float width = 0.0f;
    for (const TextLine& line : lines) width = std::max(width, line.width);
    const float height = (font.ascent - font.descent) + font.line_height() * static_cast<float>(lines.size() - 1);
    return {width, height};
}

std::vector<GlyphQuad> layout_text(const FontAtlas& font, std::string_view text, const UiRect& rect,
                                   TextAlignment alignment, bool wrap) {
    std::vector<GlyphQuad> quads;
    if (text.empty()) return quads;
    const std::vector<TextLine> lines = break_lines(font, text, wrap ? rect.width : 0.0f);
    // Relies on TextAlignment listing its values row by row, three to a row: value 5 gives column
    // 2 and row 1, middle right.
    const int index = static_cast<int>(alignment);
    const int column = index % 3;  // left, centre, right
    const int row = index / 3;     // upper, middle, lower
    const float block_height =
        (font.ascent - font.descent) + font.line_height() * static_cast<float>(lines.size() - 1);
    // top is the upper edge of the text block. For a rectangle at y 0 with height 100 and a block
    // 40 high, the three rows give 100, 70 and 40.
    float top = rect.y + rect.height;
    if (row == 1) top = rect.y + (rect.height + block_height) * 0.5f;
    else if (row == 2) top = rect.y + block_height;
    // Whole pixels keep the glyphs crisp.
    float baseline = std::round(top - font.ascent);
    for (const TextLine& line : lines) {
        float pen = rect.x;
        if (column == 1) pen = rect.x + (rect.width - line.width) * 0.5f;
        else if (column == 2) pen = rect.x + rect.width - line.width;
        pen = std::round(pen);
        for (std::size_t at = 0; at < line.text.size();) {
            const Glyph* g = font.glyph(next_code_point(line.text, at));
            if (!g) continue;
            if (g->box_max.x > g->box_min.x && g->box_max.y > g->box_min.y)
                quads.push_back({{pen + g->box_min.x, baseline + g->box_min.y},
                                 {pen + g->box_max.x, baseline + g->box_max.y},
                                 g->uv_min,
                                 g->uv_max});
            pen += g->advance;
        }
        baseline -= font.line_height();
    }
    return quads;
}

}  // namespace rg
