/*
 * Lays out rectangles, images and strings, carries their corners through a PointMap and appends
 * the resulting quads to the batch. Textures are looked up as shapes are added, so the batch
 * already holds their names when it is drawn. A quad that the map cannot project is left out whole
 * rather than clipped.
 */
#include "engine/render/overlay/overlay_painter.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/overlay/text_layout.hpp"

namespace rg {

PointMap PointMap::scale(float sx, float sy) {
    return PointMap{glm::scale(glm::mat4(1.0f), glm::vec3(sx, sy, 1.0f))};
}

// Matrices apply from right to left: move the pivot to the origin, turn, move back, then apply
// this map. With pivot (10, 0) and 90 degrees, the point (11, 0) turns to (10, 1) before the map's
// own matrix sees it.
PointMap PointMap::rotated_about(glm::vec2 pivot, float degrees) const {
    if (degrees == 0.0f) return *this;
    glm::mat4 turn = glm::translate(glm::mat4(1.0f), glm::vec3(pivot, 0.0f));
    turn = glm::rotate(turn, glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
    turn = glm::translate(turn, glm::vec3(-pivot, 0.0f));
    return PointMap{matrix * turn};
}

bool PointMap::apply(const QuadCorners& in, QuadCorners& out) const {
    for (std::size_t i = 0; i < in.size(); ++i) {
        const glm::vec4 p = matrix * glm::vec4(in[i], 0.0f, 1.0f);
        // Written as a negated comparison so that a NaN w is refused as well. By then out may be
        // partly written, so callers use it only on true.
        if (!(p.w > 1e-6f)) return false;
        out[i] = glm::vec2(p.x, p.y) / p.w;
    }
    return true;
}

void OverlayPainter::fill(const UiRect& rect, const Color& color, const PointMap& map) {
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    QuadCorners corners;
    if (map.apply(corners_of(rect.min(), rect.max()), corners)) batch_.fill(corners, color);
}

void OverlayPainter::image(const UiRect& rect, const std::string& sprite, float fill_amount, const Color& color,
                           const PointMap& map) {
    const float fill_part = std::clamp(fill_amount, 0.0f, 1.0f);
    if (rect.width <= 0.0f || rect.height <= 0.0f || fill_part <= 0.0f) return;
    // The width and the u range below shrink by the same part, which crops the image instead of
    // squeezing it: a 200-pixel bar at 0.25 shows 50 pixels with u from 0 to 0.25.
    const UiRect shown{rect.x, rect.y, rect.width * fill_part, rect.height};
    std::optional<BatchTexture> texture;
    if (!sprite.empty()) texture = textures_.sprite_texture(sprite);
    QuadCorners corners;
    if (!map.apply(corners_of(shown.min(), shown.max()), corners)) return;
    // Sprite rows are stored top first, so v = 0 is the image's top edge; a render texture's
    // are stored bottom first.
    if (texture && texture->bottom_up) batch_.quad(corners, UvRect{{0.0f, 0.0f}, {fill_part, 1.0f}}, color, *texture);
    else if (texture) batch_.quad(corners, UvRect{{0.0f, 1.0f}, {fill_part, 0.0f}}, color, *texture);
    else batch_.fill(corners, color);
}

void OverlayPainter::text(std::string_view str, const UiRect& rect, int pixel_size, TextAlignment alignment,
                          const Color& color, const FontRef& font, bool wrap, const PointMap& map) {
    // Leaving early for invisible text also avoids asking the font library for an atlas.
    if (str.empty() || color.a <= 0.0f) return;
    const FontLibrary::Entry entry = fonts_.atlas(font, pixel_size);
    if (!entry.atlas) return;
    const BatchTexture texture = textures_.font_texture(*entry.atlas, entry.id);
    for (const GlyphQuad& g : layout_text(*entry.atlas, str, rect, alignment, wrap)) {
        // Each glyph is projected by itself, so one behind the camera drops out without taking the
        // rest of the string with it.
        QuadCorners corners;
        if (map.apply(corners_of(g.min, g.max), corners))
            batch_.quad(corners, UvRect{g.uv_min, g.uv_max}, color, texture);
    }
}

}  // namespace rg
