/*
 * Collects quads as plain triangles and groups neighbours with the same texture into runs, each of
 * which can be drawn with one call. Quads are never reordered, so painting order survives the
 * grouping.
 */
#include "engine/render/overlay/quad_batch.hpp"

namespace rg {

// Counter-clockwise from the lower left when y grows upwards; quad lists its texture coordinates
// in the same order.
QuadCorners corners_of(glm::vec2 min, glm::vec2 max) {
    return {glm::vec2{min.x, min.y}, glm::vec2{max.x, min.y}, glm::vec2{max.x, max.y}, glm::vec2{min.x, max.y}};
}

void QuadBatch::quad(const QuadCorners& corners, const UvRect& uv, const Color& color, const BatchTexture& texture) {
    if (color.a <= 0.0f) return;
    push(corners, {uv.min, glm::vec2{uv.max.x, uv.min.y}, uv.max, glm::vec2{uv.min.x, uv.max.y}}, color, texture);
}

void QuadBatch::fill(const QuadCorners& corners, const Color& color) {
    if (color.a <= 0.0f) return;
    // Staying on the current texture keeps a panel between two labels in the labels' run.
    const BatchTexture texture = !runs_.empty() && runs_.back().texture.has_white() ? runs_.back().texture : white_;
    const glm::vec2 w = texture.white_uv;
    push(corners, {w, w, w, w}, color, texture);
}

void QuadBatch::push(const QuadCorners& corners, const std::array<glm::vec2, 4>& uvs, const Color& color,
                     const BatchTexture& texture) {
    // Only the last run is compared, since joining an earlier one would change what covers what.
    if (runs_.empty() || !(runs_.back().texture == texture))
        runs_.push_back(Run{texture, static_cast<int>(vertices_.size()), 0});
    // Two triangles sharing the diagonal from corner 0 to corner 2, so a quad adds six vertices.
    static constexpr std::array<int, 6> order{0, 1, 2, 0, 2, 3};
    for (int i : order) {
        const auto k = static_cast<std::size_t>(i);
        vertices_.push_back({corners[k].x, corners[k].y, uvs[k].x, uvs[k].y, color.r, color.g, color.b, color.a});
    }
    runs_.back().vertex_count += 6;
}

// The white texture is kept, and so is the vectors' capacity for the next frame.
void QuadBatch::clear() {
    vertices_.clear();
    runs_.clear();
}

}  // namespace rg
