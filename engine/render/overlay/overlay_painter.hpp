#pragma once
/// OverlayPainter: turns rectangles, images and strings into the frame's QuadBatch. Every
/// shape is laid out in its own pixel space and carried to framebuffer pixels by a PointMap
/// (a scale for screen canvases, a rotation about a widget's pivot, or a projection for
/// world-space canvases). No GL here: textures come from an OverlayTextures.

#include <optional>
#include <string>
#include <string_view>

#include <glm/mat4x4.hpp>

#include "engine/render/overlay/font_library.hpp"
#include "engine/render/overlay/quad_batch.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_rect.hpp"

namespace rg {

/// Where the textures of atlases and sprites come from (the GL side, or a stand-in in tests).
class OverlayTextures {
public:
    virtual ~OverlayTextures() = default;
    /// The texture of a baked atlas; `id` is the library's id for it.
    virtual BatchTexture font_texture(const FontAtlas& atlas, std::uint64_t id) = 0;
    /// The texture of a sprite asset, or nullopt when it cannot be loaded (logged once).
    virtual std::optional<BatchTexture> sprite_texture(const std::string& asset) = 0;
};

/// A mapping of layout pixels to framebuffer pixels: p' = (M p).xy / (M p).w for p = (x, y,
/// 0, 1). A quad with a corner at w <= 0 (behind the camera) is dropped.
struct PointMap {
    glm::mat4 matrix{1.0f};

    static PointMap scale(float sx, float sy);
    /// This map after a rotation of `degrees` counter-clockwise about `pivot` (layout pixels).
    PointMap rotated_about(glm::vec2 pivot, float degrees) const;
    /// False when the quad lies (partly) behind the camera.
    bool apply(const QuadCorners& in, QuadCorners& out) const;
};

class OverlayPainter {
public:
    OverlayPainter(QuadBatch& batch, FontLibrary& fonts, OverlayTextures& textures)
        : batch_(batch), fonts_(fonts), textures_(textures) {}

    /// A flat rectangle.
    void fill(const UiRect& rect, const Color& color, const PointMap& map = {});
    /// Any four corners, already in framebuffer pixels.
    void fill_corners(const QuadCorners& corners, const Color& color) { batch_.fill(corners, color); }
    /// A sprite (or, without one or when it cannot be loaded, a flat rectangle) showing its left
    /// `fill` part (0..1).
    void image(const UiRect& rect, const std::string& sprite, float fill, const Color& color, const PointMap& map = {});
    /// A string in `rect`; `pixel_size` is the font size in layout pixels.
    void text(std::string_view text, const UiRect& rect, int pixel_size, TextAlignment alignment, const Color& color,
              const FontRef& font = {}, bool wrap = true, const PointMap& map = {});

    FontLibrary& fonts() { return fonts_; }
    QuadBatch& batch() { return batch_; }

private:
    QuadBatch& batch_;
    FontLibrary& fonts_;
    OverlayTextures& textures_;
};

}  // namespace rg
