#pragma once
/// Canvas: the root of a widget tree. Widgets are the objects under it that carry a
/// RectTransform.
///
/// A screen-overlay canvas covers the whole screen: its pixel rectangle is
/// {0, 0, screen width, screen height} from `UiSystem::set_screen_size` (1280 × 720 when the
/// engine has no UI system). A world-space canvas is a rectangle of `world_size` pixels placed
/// by its transform; it is laid out the same way but the renderer places it in the scene, and
/// screen pointers do not reach it (that needs the camera, which comes with the renderer).
///
/// Scaling: offsets of the widgets are multiplied by `scale()`:
///  - with no reference resolution (either component 0 or less), `scale() = scale_factor`;
///  - with a reference resolution (rw, rh), the canvas scales with the screen, matching the
///    width (match 0), the height (match 1) or a blend of the two in log space:
///    `scale() = scale_factor × (w / rw)^(1 − match) × (h / rh)^match`.
///
/// Canvases draw, and catch the pointer, in `sorting_order` order (higher is on top); equal
/// orders go by hierarchy order (later on top). A disabled canvas draws and catches nothing.

#include <glm/vec2.hpp>

#include "engine/object/behaviour.hpp"
#include "engine/ui/ui_rect.hpp"

namespace rg {

template <class T>
class TypeBuilder;

enum class CanvasRenderMode { screen_overlay, world_space };

inline auto enum_entries(CanvasRenderMode) {
    using E = CanvasRenderMode;
    return std::array<std::pair<const char*, E>, 2>{{{"screen overlay", E::screen_overlay}, {"world space", E::world_space}}};
}

class Canvas : public Behaviour {
public:
    CanvasRenderMode render_mode = CanvasRenderMode::screen_overlay;
    /// Multiplies every offset under the canvas [Limit: greater than 0; 0 or less reads as 1].
    float scale_factor = 1.0f;
    /// Pixels the layout was made for; {0, 0} turns screen-size scaling off.
    glm::vec2 reference_resolution{0.0f, 0.0f};
    /// 0 matches the width, 1 the height [Limit: 0 to 1, clamped].
    float match_width_or_height = 0.0f;
    int sorting_order = 0;
    /// Size in pixels of a world-space canvas.
    glm::vec2 world_size{1280.0f, 720.0f};

    /// The canvas rectangle in pixels (see above).
    UiRect pixel_rect() const;
    /// The factor offsets are scaled by, always greater than 0.
    float scale() const;
    bool is_screen_overlay() const { return render_mode == CanvasRenderMode::screen_overlay; }

    static void describe(TypeBuilder<Canvas>& t);
};

}  // namespace rg
