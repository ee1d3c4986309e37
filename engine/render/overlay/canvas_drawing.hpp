#pragma once
/// Drawing the widgets of the world's canvases into the overlay's batch.
///
/// Canvases draw in sorting order (equal orders in hierarchy order; a canvas nested in another
/// is a layer of its own); inside a canvas, objects draw in hierarchy order, a parent before
/// its children. Inactive objects and disabled canvases and graphics draw nothing.
/// Per object: its Image, Panel and Text graphics in component order with `effective_color()`
/// (canvas groups multiply alpha), a Button without an Image gets a plain background in its
/// state colour, and a Slider gets its fill and handle (and a track when it has no Image).
/// The on-screen buttons of a touch-control layer (TouchButton and LookArea widgets) draw only
/// while the layer is enabled, and a held TouchButton draws darker; a layer that is under no
/// canvas draws against the screen.

#include "engine/render/overlay/overlay_painter.hpp"

namespace rg {

class Engine;

struct CanvasDrawTarget {
    int width = 1, height = 1;  ///< framebuffer pixels
    /// The main camera's projection × view, for world-space canvases; none without a camera.
    const glm::mat4* view_projection = nullptr;
};

/// World-space canvases (labels placed in the scene), in sorting order.
void draw_world_canvases(Engine& engine, OverlayPainter& painter, const CanvasDrawTarget& target);
/// Screen-overlay canvases, in sorting order, then touch-control layers under no canvas.
void draw_screen_canvases(Engine& engine, OverlayPainter& painter, const CanvasDrawTarget& target);

}  // namespace rg
