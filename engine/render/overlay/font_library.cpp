/*
 * Finds the face for a font reference, falling back to the default face, then returns that face's
 * atlas for the requested size, baking it on a miss. Faces stay for the library's lifetime,
 * including failed ones, while atlases are limited per face. The ids of dropped atlases queue up
 * until the caller collects them.
 */
#include "engine/render/overlay/font_library.hpp"

#include <algorithm>
#include <optional>

#include "engine/content/assets.hpp"
#include "engine/log/log.hpp"

namespace rg {

struct FontLibrary::Face {
    std::string asset;  // "" for the default font
    std::optional<FontFace> face;  // empty when it could not be read (looked up once)
    struct Baked {
        int pixel_size;
        std::uint64_t id;
        std::uint64_t last_use;
        std::unique_ptr<FontAtlas> atlas;
    };
    std::vector<Baked> sizes;
    // Counts atlas requests to this face and serves as the clock for `last_use`.
    std::uint64_t uses = 0;
};

FontLibrary::FontLibrary(Log& log, const Assets* assets, std::filesystem::path fallback)
    : log_(log), assets_(assets), fallback_(std::move(fallback)) {}

FontLibrary::~FontLibrary() = default;

// The flag is set before loading, so a failure is remembered too: later calls return nullptr
// without reading the file or logging again.
FontLibrary::Face* FontLibrary::default_face() {
    if (default_tried_) return default_;
    default_tried_ = true;
    std::filesystem::path file = fallback_;
    if (assets_) {
        // A game font in content/fonts/default.ttf wins over the system one.
        const AssetPath own = assets_->resolve("fonts/default", ".ttf");
        if (own.ok()) file = own.path;
    }
    std::string error;
    std::optional<FontFace> face = FontFace::load(file, error);
    if (!face) {
        log_.error("overlay: no default font (" + error + "); install fonts-dejavu-core or add content/fonts/default.ttf; text is not drawn");
        return nullptr;
    }
    faces_.push_back(Face{"", std::move(face), {}, 0});
    default_ = &faces_.back();
    return default_;
}

FontLibrary::Face* FontLibrary::face_for(const FontRef& font) {
    if (!font.set()) return default_face();
    for (Face& f : faces_)
        if (f.asset == font.asset) return f.face ? &f : default_face();
    std::string error;
    std::optional<FontFace> face;
    if (!assets_) {
        error = "no content folder to find it in";
    } else if (const AssetPath file = assets_->resolve(font.asset, ".ttf"); !file.ok()) {
        error = file.error;
    } else {
        face = FontFace::load(file.path, error);
    }
    if (!face) log_.warning("overlay: font \"" + font.asset + "\" cannot be used (" + error + "); drawing with the default font");
    // A failed font is stored with an empty face, so the next request for it goes straight to the
    // default without another warning.
    faces_.push_back(Face{font.asset, std::move(face), {}, 0});
    return faces_.back().face ? &faces_.back() : default_face();
}

FontLibrary::Entry FontLibrary::atlas(const FontRef& font, int pixel_size) {
    Face* face = face_for(font);
    if (!face) return {};
    // Clamps as bake does, so requests for 300 and 256 share one entry.
    const int size = std::clamp(pixel_size, 1, 256);
    ++face->uses;
    for (Face::Baked& baked : face->sizes)
        if (baked.pixel_size == size) {
            baked.last_use = face->uses;
            return {baked.atlas.get(), baked.id};
        }
    // A seventh size evicts the one with the lowest `last_use`. Its id is saved before the erase,
    // which frees the atlas and ends the validity of pointers to it.
    if (face->sizes.size() >= sizes_per_font) {
        auto oldest = std::min_element(face->sizes.begin(), face->sizes.end(),
                                       [](const Face::Baked& a, const Face::Baked& b) { return a.last_use < b.last_use; });
        evicted_.push_back(oldest->id);
        face->sizes.erase(oldest);
    }
    // The vector may move its entries as it grows, but each atlas is a separate allocation, so
    // pointers already returned stay good.
    face->sizes.push_back(Face::Baked{size, next_id_++, face->uses, std::make_unique<FontAtlas>(face->face->bake(size))});
    return {face->sizes.back().atlas.get(), face->sizes.back().id};
}

// Swapping empties the queue, so each id is handed out once.
std::vector<std::uint64_t> FontLibrary::take_evicted() {
    std::vector<std::uint64_t> out;
    out.swap(evicted_);
    return out;
}

}  // namespace rg
