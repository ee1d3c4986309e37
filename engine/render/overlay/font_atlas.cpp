/*
 * Reads a TrueType file into memory and rasterises its glyphs into a square bitmap for one pixel
 * size, using stb_truetype. Loading keeps the file's bytes beside the parsed font info, and each
 * bake reads both without changing them, so one face can produce many independent atlases. Baking
 * packs two character ranges into one glyph array, in the order the lookup computes its indices;
 * the two must change together.
 */
#include "engine/render/overlay/font_atlas.hpp"

#include <algorithm>
#include <array>

#include <stb_truetype.h>

#include "engine/content/assets.hpp"

namespace rg {

namespace {

constexpr char32_t ascii_first = 0x20, ascii_end = 0x7F, latin_first = 0xA0, latin_end = 0x100;
constexpr int ascii_count = static_cast<int>(ascii_end - ascii_first);
constexpr int latin_count = static_cast<int>(latin_end - latin_first);
// Rows below the packed glyphs kept for the white texel.
constexpr int white_rows = 3;

}  // namespace

// The two ranges sit back to back, skipping the gap from 0x7F to 0x9F. 'A' (0x41) gives 0x41 -
// 0x20 = 33; U+00E9 gives 95 + (0xE9 - 0xA0) = 168.
int FontAtlas::glyph_index(char32_t c) {
    if (c >= ascii_first && c < ascii_end) return static_cast<int>(c - ascii_first);
    if (c >= latin_first && c < latin_end) return ascii_count + static_cast<int>(c - latin_first);
    return -1;
}

// The size check makes an atlas that was never baked return nullptr, since even '?' has no entry
// there.
const Glyph* FontAtlas::glyph(char32_t code_point) const {
    int index = glyph_index(code_point);
    if (index < 0) index = glyph_index(U'?');
    if (index < 0 || static_cast<std::size_t>(index) >= glyphs.size()) return nullptr;
    return &glyphs[static_cast<std::size_t>(index)];
}

// `info` keeps a raw pointer into `bytes`, so the string must not be changed or moved once the
// font is initialised. Holding both behind a unique_ptr keeps their addresses when a FontFace
// moves.
struct FontFace::Data {
    std::string bytes;
    stbtt_fontinfo info{};
};

FontFace::FontFace(std::unique_ptr<Data> data) : data_(std::move(data)) {}
FontFace::FontFace(FontFace&&) noexcept = default;
FontFace& FontFace::operator=(FontFace&&) noexcept = default;
// Data is incomplete in the header, so the destructor and moves have to be defined here, after its
// full definition.
FontFace::~FontFace() = default;

std::optional<FontFace> FontFace::load(const std::filesystem::path& file, std::string& error) {
    auto data = std::make_unique<Data>();
    if (std::string reason; !Assets::read_file(file, data->bytes, reason)) {
        error = "cannot read " + file.string() + " (" + reason + ")";
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(data->bytes.data());
    // The font header takes 12 bytes; a shorter file is rejected before stb reads it, as stb is
    // given no length.
    const int offset = data->bytes.size() >= 12 ? stbtt_GetFontOffsetForIndex(bytes, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&data->info, bytes, offset)) {
        error = "not a TrueType font: " + file.string();
        return std::nullopt;
    }
    return FontFace(std::move(data));
}

FontAtlas FontFace::bake(int pixel_size) const {
    const int size = std::clamp(pixel_size, 1, 256);
    FontAtlas atlas;
    atlas.pixel_size = size;
    // Scales font units so that ascent minus descent equals `size` pixels; the line metrics below
    // use the same factor.
    const float scale = stbtt_ScaleForPixelHeight(&data_->info, static_cast<float>(size));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&data_->info, &ascent, &descent, &gap);
    atlas.ascent = static_cast<float>(ascent) * scale;
    atlas.descent = static_cast<float>(descent) * scale;
    atlas.line_gap = static_cast<float>(gap) * scale;

    std::vector<stbtt_packedchar> packed(static_cast<std::size_t>(FontAtlas::glyph_count));
    std::vector<std::uint8_t> coverage;
    int pack_height = 0;
    // Start near the area the glyphs need and double until they fit.
    int side = 64;
    while (side < size * 12 && side < 4096) side *= 2;
    // Size 32 starts at 512, the first doubling that reaches 32 × 12 = 384. Each retry clears the
    // bitmap and packs everything again.
    for (; side <= 4096; side *= 2) {
        pack_height = side - white_rows;
        coverage.assign(static_cast<std::size_t>(side) * static_cast<std::size_t>(side), 0);
        stbtt_pack_context context;
        if (!stbtt_PackBegin(&context, coverage.data(), side, pack_height, side, 1, nullptr)) continue;
        std::array<stbtt_pack_range, 2> ranges{};
        ranges[0].font_size = static_cast<float>(size);
        ranges[0].first_unicode_codepoint_in_range = static_cast<int>(ascii_first);
        ranges[0].num_chars = ascii_count;
        ranges[0].chardata_for_range = packed.data();
        ranges[1].font_size = static_cast<float>(size);
        ranges[1].first_unicode_codepoint_in_range = static_cast<int>(latin_first);
        ranges[1].num_chars = latin_count;
        // Latin-1 results follow the 95 ASCII ones directly, which is the order glyph_index
        // expects.
        ranges[1].chardata_for_range = packed.data() + ascii_count;
        const int fitted = stbtt_PackFontRanges(&context, reinterpret_cast<const unsigned char*>(data_->bytes.data()),
                                                0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&context);
        if (fitted) break;
    }
    // If no side fitted, the loop ends with 8192; this returns to 4096, the side of the last
    // buffer.
    side = std::min(side, 4096);
    atlas.width = atlas.height = side;

    // The white texel block sits in the rows kept free under the glyphs.
    for (int y = pack_height; y < side; ++y)
        for (int x = 0; x < white_rows; ++x) coverage[static_cast<std::size_t>(y * side + x)] = 255;
    // Points at the centre of the 3 × 3 block's middle texel, so linear filtering blends only
    // white neighbours. With side 512 the block starts at row 509 and v is 510.5 / 512.
    atlas.white_uv = {1.5f / static_cast<float>(side), (static_cast<float>(pack_height) + 1.5f) / static_cast<float>(side)};

    atlas.rgba.resize(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i) {
        atlas.rgba[i * 4 + 0] = 255;
        atlas.rgba[i * 4 + 1] = 255;
        atlas.rgba[i * 4 + 2] = 255;
        atlas.rgba[i * 4 + 3] = coverage[i];
    }

    atlas.glyphs.resize(packed.size());
    for (std::size_t i = 0; i < packed.size(); ++i) {
        float x = 0.0f, y = 0.0f;
        stbtt_aligned_quad q;
        // The pen starts at zero for each glyph, so x afterwards is the advance alone. The last
        // argument snaps the box to whole pixels.
        stbtt_GetPackedQuad(packed.data(), side, side, static_cast<int>(i), &x, &y, &q, 1);
        Glyph& g = atlas.glyphs[i];
        // stb measures y downwards from the baseline; the overlay's y goes up.
        g.box_min = {q.x0, -q.y1};
        g.box_max = {q.x1, -q.y0};
        // t1 is the lower edge in the bitmap, whose rows run downwards, so it pairs with box_min
        // once y is flipped.
        g.uv_min = {q.s0, q.t1};
        g.uv_max = {q.s1, q.t0};
        g.advance = x;
    }
    return atlas;
}

}  // namespace rg
