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
/// canvas draws against the screen (switched off, it still shows its panel).
///
/// Nothing here searches the scene: canvases come from a set, and the objects drawn are those of
/// each canvas's subtree; touch-control layers under no canvas are found from the widgets that
/// can draw (graphics, buttons, sliders) above which they sit.

#include "engine/object/component_set.hpp"
#include "engine/render/overlay/overlay_painter.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/slider.hpp"

namespace rg {

class Engine;
class World;

/// The widgets the canvases are drawn from, following the world (component_set.hpp). Kept by
/// the overlay renderer for its engine; must not outlive that engine's world.
struct CanvasSets {
    explicit CanvasSets(World& world) : canvases(world), graphics(world), buttons(world), sliders(world) {}
    ComponentSet<Canvas> canvases;
    ComponentSet<Graphic> graphics;
    ComponentSet<Button> buttons;
    ComponentSet<Slider> sliders;
};

struct CanvasDrawTarget {
    int width = 1, height = 1;  ///< framebuffer pixels
    /// The main camera's projection × view, for world-space canvases; none without a camera.
    const glm::mat4* view_projection = nullptr;
};

/// World-space canvases (labels placed in the scene), in sorting order.
void draw_world_canvases(const CanvasSets& sets, OverlayPainter& painter, const CanvasDrawTarget& target);
/// Screen-overlay canvases, in sorting order, then touch-control layers under no canvas, in
/// hierarchy order. `engine` gives the UI system's screen size.
void draw_screen_canvases(Engine& engine, const CanvasSets& sets, OverlayPainter& painter,
                          const CanvasDrawTarget& target);

}  // namespace rg
