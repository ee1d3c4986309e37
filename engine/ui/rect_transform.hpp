#pragma once
/// RectTransform: where a widget sits, as a rectangle relative to its parent's rectangle.
///
/// The parent rectangle is that of the nearest ancestor carrying a RectTransform or a Canvas
/// (ancestors with neither are skipped: they are not laid out); an object carrying a Canvas has
/// the canvas rectangle whatever its own RectTransform says. With P the parent rectangle and s
/// the scale of the nearest canvas above (1 with none):
///     min = P.min + anchor_min × P.size + offset_min × s
///     max = P.min + anchor_max × P.size + offset_max × s
/// so anchors are fractions of the parent (0,0 bottom-left, 1,1 top-right) and offsets are
/// pixels of the reference layout. A RectTransform with no canvas above resolves against the
/// screen. An inverted rectangle (max below min) has zero size and catches nothing.
///
/// `pivot` (fractions of the rectangle) is the point `rotation` turns about. Rotation is kept
/// for the renderer only: layout and hit tests use the unrotated rectangle.

#include <glm/vec2.hpp>

#include "engine/object/component.hpp"
#include "engine/ui/ui_rect.hpp"

namespace rg {

template <class T>
class TypeBuilder;
class Canvas;

class RectTransform : public Component {
public:
    glm::vec2 anchor_min{0.5f, 0.5f};
    glm::vec2 anchor_max{0.5f, 0.5f};
    /// Pixels before canvas scaling.
    glm::vec2 offset_min{-50.0f, -50.0f};
    glm::vec2 offset_max{50.0f, 50.0f};
    glm::vec2 pivot{0.5f, 0.5f};
    /// Degrees about Z, counter-clockwise.
    float rotation = 0.0f;

    /// The rectangle in screen pixels, computed now through the parent chain.
    UiRect screen_rect() const;
    /// The pivot in screen pixels.
    glm::vec2 pivot_point() const;
    /// The nearest canvas at or above this object, or nullptr.
    Canvas* canvas() const;

    /// Sets anchors and offsets in one call.
    void set(glm::vec2 new_anchor_min, glm::vec2 new_anchor_max, glm::vec2 new_offset_min, glm::vec2 new_offset_max);

    static void describe(TypeBuilder<RectTransform>& t);
};

/// The rectangle an object's widgets resolve against: its canvas rectangle if it has a
/// Canvas, its RectTransform's rectangle if it has one, else its nearest laid-out ancestor's,
/// else the screen.
UiRect layout_rect_of(const GameObject& object);

}  // namespace rg
