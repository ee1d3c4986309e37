#pragma once
/// UiRect: an axis-aligned rectangle in screen pixels, origin at the bottom-left corner, y up
/// (the frame Input uses for the pointer and touches).

#include <glm/vec2.hpp>

namespace rg {

struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    glm::vec2 min() const { return {x, y}; }
    glm::vec2 max() const { return {x + width, y + height}; }
    glm::vec2 size() const { return {width, height}; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Inside or on the edge. An empty or inverted rectangle contains nothing.
    bool contains(glm::vec2 p) const {
        if (width <= 0.0f || height <= 0.0f) return false;
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace rg
