#pragma once
/// The overlay's parts that are not canvas widgets: the off-screen indicator's arrows, the
/// immediate-mode Gui list, and, with the debug overlay on, debug lines, debug labels and the
/// figures panel.

#include <string>

#include <glm/mat4x4.hpp>

#include "engine/object/component_set.hpp"
#include "engine/render/overlay/overlay_painter.hpp"

namespace rg {

class Engine;
class OffscreenIndicator;
struct DebugLines;
struct RenderStats;

/// Arrow size in framebuffer pixels (tip to base).
inline constexpr float indicator_arrow_length = 28.0f;

/// One arrow per IndicatorArrow of every active, enabled OffscreenIndicator of `indicators`,
/// in hierarchy order, centred on its position, tip towards its angle, coloured by its style.
/// Positions are Screen pixels, scaled to the framebuffer. A switched-off indicator, whose
/// arrows are no longer worked out, shows none.
void draw_indicator_arrows(Engine& engine, const ComponentSet<OffscreenIndicator>& indicators, OverlayPainter& painter,
                           int width, int height);
/// This frame's Gui commands, in call order (Gui pixels scaled to the framebuffer).
void draw_gui(Engine& engine, OverlayPainter& painter, int width, int height);
/// Lines (2 pixels wide, cut where they pass behind the camera) and labels centred on their
/// point; nothing behind the camera.
void draw_debug_lines(const DebugLines& lines, const glm::mat4& view_projection, OverlayPainter& painter, int width,
                      int height);
/// The figures as the panel shows them, one per line: "frame 16.7 ms", "draw calls 12",
/// "triangles 3400", "objects 250", "zombies alive 7" (active objects tagged "Enemy").
std::string debug_figures_text(const Engine& engine, const RenderStats& stats);
/// The figures panel in the top-left corner: frame time, draw calls, triangles, objects and
/// the zombies alive (active objects tagged "Enemy").
void draw_debug_figures(Engine& engine, const RenderStats& stats, OverlayPainter& painter, int height);

}  // namespace rg
