// Text layout without GL: line breaks, widths and where glyphs land for each alignment, on a
// made-up font whose numbers are easy to follow.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/overlay/text_layout.hpp"

namespace rg::test {
namespace {

// Every glyph advances 10 pixels and inks [1, 9] × [0, 8] from the pen; spaces ink nothing.
// Ascent 8, descent −2, gap 2: lines 12 pixels apart, one line's block 10 pixels high.
FontAtlas fixed_width_font() {
    FontAtlas font;
    font.pixel_size = 10;
    font.ascent = 8.0f;
    font.descent = -2.0f;
    font.line_gap = 2.0f;
    font.glyphs.resize(FontAtlas::glyph_count);
    for (Glyph& g : font.glyphs) {
        g.box_min = {1, 0};
        g.box_max = {9, 8};
        g.advance = 10.0f;
    }
    Glyph& space = font.glyphs[static_cast<std::size_t>(FontAtlas::glyph_index(U' '))];
    space.box_min = space.box_max = {0, 0};
    return font;
}

const FontAtlas font = fixed_width_font();

TEST(TextLayout, MeasuresTheWidestLineAndEveryLinesHeight) {
    EXPECT_EQ(measure_text(font, ""), glm::vec2(0, 0));
    EXPECT_EQ(measure_text(font, "abc"), glm::vec2(30, 10));
    EXPECT_EQ(measure_text(font, "ab\nabcd\n"), glm::vec2(40, 10 + 12 + 12));
    // Characters beyond the atlas take the width of '?', and bad UTF-8 is one '?' per byte.
    EXPECT_EQ(measure_line(font, "\xE2\x82\xAC"), 10.0f);  // the euro sign
    EXPECT_EQ(measure_line(font, "\xC3\xA9"), 10.0f);      // e acute, in Latin-1
    EXPECT_EQ(measure_line(font, "\xFF\xFE"), 20.0f);
    EXPECT_EQ(measure_line(font, "\xE2\x82"), 20.0f);  // cut short
}

TEST(TextLayout, WrapsAtSpacesAndKeepsAnOverlongWordWhole) {
    struct Case {
        const char* text;
        float wrap_width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"kill the wave", 0.0f, {"kill the wave"}},
        {"kill the wave", 80.0f, {"kill the", "wave"}},
        {"kill the wave", 40.0f, {"kill", "the", "wave"}},
        {"barricades up", 50.0f, {"barricades", "up"}},
        {"a b\nc", 200.0f, {"a b", "c"}},
        {"wave  two", 40.0f, {"wave", "two"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" at ") + std::to_string(c.wrap_width));
        std::vector<std::string> got;
        for (const TextLine& line : break_lines(font, c.text, c.wrap_width)) {
            got.emplace_back(line.text);
            if (c.wrap_width > 0 && got.back().find(' ') == std::string::npos) {
                EXPECT_EQ(line.width, 10.0f * static_cast<float>(got.back().size()));
            }
        }
        EXPECT_EQ(got, c.lines);
    }
}

TEST(TextLayout, AlignmentPlacesTheBlockInTheRectangle) {
    // "ab" is 20 wide and 10 high in a 100 × 50 rectangle at (10, 20).
    const UiRect rect{10, 20, 100, 50};
    struct Case {
        TextAlignment alignment;
        float left;      // first glyph's ink starts at pen + 1
        float baseline;  // ink bottom
    };
    const Case cases[] = {
        {TextAlignment::upper_left, 11, 62},    // top 70 − ascent 8
        {TextAlignment::upper_right, 91, 62},   // pen 110 − 20
        {TextAlignment::middle_center, 51, 42}, // pen 10 + 40; top 20 + 30, minus 8
        {TextAlignment::lower_left, 11, 22},    // bottom 20 + descent 2
        {TextAlignment::lower_center, 51, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        const std::vector<GlyphQuad> quads = layout_text(font, "ab", rect, c.alignment, false);
        ASSERT_EQ(quads.size(), 2u);
        EXPECT_EQ(quads[0].min, glm::vec2(c.left, c.baseline));
        EXPECT_EQ(quads[1].min, glm::vec2(c.left + 10, c.baseline));
    }
}

TEST(TextLayout, WrappedLinesStackDownwardsAndSpacesGiveNoQuads) {
    const std::vector<GlyphQuad> quads = layout_text(font, "ab cd", UiRect{0, 0, 30, 100}, TextAlignment::upper_left, true);
    ASSERT_EQ(quads.size(), 4u);
    EXPECT_EQ(quads[0].min.y, 92.0f);
    EXPECT_EQ(quads[2].min, glm::vec2(1, 80));  // next line, 12 lower, back at the left
}

TEST(TextLayout, TheRealDefaultFontBakesGlyphsAndAWhiteTexel) {
    std::string error;
    const auto face = FontFace::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", error);
    if (!face) GTEST_SKIP() << "fonts-dejavu-core is not installed: " << error;
    const FontAtlas atlas = face->bake(20);
    EXPECT_NEAR(atlas.ascent - atlas.descent, 20.0f, 0.01f);
    const auto texel = [&](glm::vec2 uv) {
        const int x = static_cast<int>(uv.x * static_cast<float>(atlas.width));
        const int y = static_cast<int>(uv.y * static_cast<float>(atlas.height));
        return atlas.rgba[static_cast<std::size_t>((y * atlas.width + x) * 4 + 3)];
    };
    EXPECT_EQ(texel(atlas.white_uv), 255);
    EXPECT_LT(measure_line(atlas, "iii"), measure_line(atlas, "WWW"));
    const Glyph* w = atlas.glyph(U'W');
    ASSERT_NE(w, nullptr);
    EXPECT_GT(w->box_max.y, 10.0f);  // a capital stands well above the baseline
    EXPECT_NEAR(w->box_min.y, 0.0f, 1.0f);
}

TEST(TextLayout, AFileThatIsNotAFontIsRefusedWithItsName) {
    std::string error;
    EXPECT_FALSE(FontFace::load("/proc/self/status", error));
    EXPECT_NE(error.find("/proc/self/status"), std::string::npos);
    EXPECT_FALSE(FontFace::load("/no/such/font.ttf", error));
    EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
}

}  // namespace
}  // namespace rg::test
