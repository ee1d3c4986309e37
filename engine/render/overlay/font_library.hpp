#pragma once
/// FontLibrary: the fonts the overlay draws with, read once, and their atlases baked per pixel
/// size on first use (a few sizes per font are kept; the least recently used goes first).
///
/// A widget's FontRef names "content/<asset>.ttf"; an empty one is the default font:
/// "content/fonts/default.ttf" when the game ships one, else DejaVu Sans from
/// fonts-dejavu-core (/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf). A named font that
/// cannot be read logs one warning and draws in the default font; with no default font one
/// error is logged and text is skipped. Each fault is logged once per library.

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/overlay/font_atlas.hpp"
#include "engine/ui/ui_assets.hpp"

namespace rg {

class Assets;
class Log;

class FontLibrary {
public:
    static constexpr const char* system_default_font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    /// Atlases kept per font [Limit: >= 1].
    static constexpr std::size_t sizes_per_font = 6;

    /// `assets` resolves named fonts (nullptr: only the default font is used, and a game
    /// font at content/fonts/default.ttf is not looked for); `fallback` is the default font
    /// file used when the content has none.
    FontLibrary(Log& log, const Assets* assets, std::filesystem::path fallback = system_default_font);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Points named fonts at another content folder's assets (fonts already read are kept).
    void set_assets(const Assets* assets) { assets_ = assets; }

    /// An atlas is a baked size of a font, with an id that stays unique for this library.
    struct Entry {
        const FontAtlas* atlas = nullptr;
        std::uint64_t id = 0;
    };
    /// The atlas for `font` at `pixel_size` (clamped to 1..256); atlas nullptr when no font
    /// can be had. The pointer stays valid until that size is evicted (see take_evicted).
    Entry atlas(const FontRef& font, int pixel_size);

    /// Ids of atlases dropped since the last call, so their textures can be freed.
    std::vector<std::uint64_t> take_evicted();

private:
    struct Face;
    Face* face_for(const FontRef& font);
    Face* default_face();

    Log& log_;
    const Assets* assets_;
    std::filesystem::path fallback_;
    std::list<Face> faces_;  // stable addresses
    Face* default_ = nullptr;
    bool default_tried_ = false;
    std::uint64_t next_id_ = 1;
    std::vector<std::uint64_t> evicted_;
};

}  // namespace rg
