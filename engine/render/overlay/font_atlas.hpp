#pragma once
/// FontFace and FontAtlas: a TrueType font read from a file, and its glyphs baked into one
/// bitmap for one pixel size. No GL here: the renderer uploads `FontAtlas::rgba` as a texture,
/// and layout (text_layout.hpp) reads the glyph boxes.
///
/// An atlas holds printable ASCII and Latin-1 (U+0020..U+007E, U+00A0..U+00FF); other
/// characters are drawn as '?'. The bitmap is white with the glyph coverage in alpha, plus a
/// white texel for flat fills, so boxes and text share one texture.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace rg {

struct Glyph {
    /// The glyph's box relative to the pen on the baseline, pixels, y up.
    glm::vec2 box_min{0.0f}, box_max{0.0f};
    /// Texture coordinates at the box's bottom-left and top-right corners.
    glm::vec2 uv_min{0.0f}, uv_max{0.0f};
    /// How far the pen moves after this glyph, pixels.
    float advance = 0.0f;
};

class FontAtlas {
public:
    int pixel_size = 0;  ///< the size it was baked for: ascent − descent, pixels
    float ascent = 0.0f;   ///< pixels above the baseline
    float descent = 0.0f;  ///< pixels below the baseline, negative
    float line_gap = 0.0f; ///< pixels between one line's descent and the next one's ascent
    int width = 0, height = 0;     ///< bitmap size, pixels
    std::vector<std::uint8_t> rgba; ///< width × height × 4 bytes, first row at v = 0
    glm::vec2 white_uv{0.0f};       ///< a fully opaque white texel

    /// Distance between baselines, pixels.
    float line_height() const { return ascent - descent + line_gap; }
    /// The glyph for a code point: '?' for one the atlas lacks, nullptr for none at all.
    const Glyph* glyph(char32_t code_point) const;

    // --- filled by FontFace::bake ---
    std::vector<Glyph> glyphs;  ///< indexed by glyph_index
    static int glyph_index(char32_t code_point);  ///< -1 outside the baked ranges
    static constexpr int glyph_count = (0x7F - 0x20) + (0x100 - 0xA0);
};

class FontFace {
public:
    /// Reads a .ttf file; nullopt with `error` set ("cannot read ...", "not a TrueType font
    /// ...") on failure.
    static std::optional<FontFace> load(const std::filesystem::path& file, std::string& error);

    FontFace(FontFace&&) noexcept;
    FontFace& operator=(FontFace&&) noexcept;
    ~FontFace();

    /// Bakes the glyphs for `pixel_size` [Limit: 1 to 256, clamped].
    FontAtlas bake(int pixel_size) const;

private:
    struct Data;
    explicit FontFace(std::unique_ptr<Data> data);
    std::unique_ptr<Data> data_;
};

}  // namespace rg
