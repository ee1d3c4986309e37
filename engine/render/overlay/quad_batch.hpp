#pragma once
/// QuadBatch: the overlay's vertex list for one frame, as runs of quads that share a texture,
/// so a frame of widgets costs a handful of draw calls. Pure data: the GL pipeline uploads
/// `vertices()` and draws each of `runs()`.
///
/// Positions are framebuffer pixels, origin bottom-left, y up. Each quad is two triangles
/// (six vertices), drawn in the order added: later quads lie over earlier ones. A flat fill
/// uses the white texel of the texture in use when it has one, so fills between glyphs do
/// not break the run; otherwise it switches to the white texture.

#include <array>
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/math/color.hpp"

namespace rg {

/// A texture as the batch sees it: a GL texture name and where its white texel is.
struct BatchTexture {
    std::uint32_t name = 0;
    /// Texture coordinates of a fully white, fully opaque texel; x < 0 when there is none.
    glm::vec2 white_uv{-1.0f, -1.0f};
    /// Rows stored bottom first (a camera's render texture), so v = 0 is the bottom edge.
    bool bottom_up = false;

    bool has_white() const { return white_uv.x >= 0.0f; }
    friend bool operator==(const BatchTexture&, const BatchTexture&) = default;
};

struct OverlayVertex {
    float x, y;  ///< framebuffer pixels
    float u, v;  ///< texture coordinates, 0..1
    float r, g, b, a;
};

/// Four corners, counter-clockwise from the bottom-left one: bottom-left, bottom-right,
/// top-right, top-left (a triangle repeats one corner).
using QuadCorners = std::array<glm::vec2, 4>;

struct UvRect {
    glm::vec2 min{0.0f, 0.0f};  ///< at the bottom-left corner
    glm::vec2 max{1.0f, 1.0f};  ///< at the top-right corner
};

class QuadBatch {
public:
    struct Run {
        BatchTexture texture;
        int first_vertex = 0;
        int vertex_count = 0;
    };

    /// The texture flat fills fall back to; it must have a white texel.
    void set_white_texture(const BatchTexture& white) { white_ = white; }

    /// A textured quad. A fully transparent colour adds nothing.
    void quad(const QuadCorners& corners, const UvRect& uv, const Color& color, const BatchTexture& texture);
    /// A flat-coloured quad. A fully transparent colour adds nothing.
    void fill(const QuadCorners& corners, const Color& color);

    const std::vector<OverlayVertex>& vertices() const { return vertices_; }
    const std::vector<Run>& runs() const { return runs_; }
    bool empty() const { return vertices_.empty(); }
    void clear();

private:
    void push(const QuadCorners& corners, const std::array<glm::vec2, 4>& uvs, const Color& color,
              const BatchTexture& texture);

    BatchTexture white_;
    std::vector<OverlayVertex> vertices_;
    std::vector<Run> runs_;
};

/// The corners of an axis-aligned rectangle given by its minimum and maximum points.
QuadCorners corners_of(glm::vec2 min, glm::vec2 max);

}  // namespace rg
