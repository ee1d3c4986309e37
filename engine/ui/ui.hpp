#pragma once
/// The interface widgets and the touch-control layer.
///
///     rg::register_ui_types(engine.types());
///     auto& ui = engine.add_system<rg::UiSystem>(engine);
///     ui.set_screen_size(1920, 1080);
///
/// Widgets are objects under a Canvas that carry a RectTransform (layout, rect_transform.hpp)
/// and widget components: Panel, Image, Text (graphics that draw and catch the pointer),
/// Button, Slider (pointer handlers), CanvasGroup (fade and lock subtrees). The UI system
/// routes the mouse and each touch to the topmost widget (ui_system.hpp); `on_gui` behaviours
/// draw boxes and labels through `ui.gui()` (gui.hpp). The touch-control layer
/// (touch_controls.hpp) turns on-screen buttons, look drags, keys and the mouse into named
/// virtual buttons and axes.
///
/// Nothing here draws: the renderer reads the widgets, their `screen_rect()`s and
/// `effective_color()`s, and the Gui draw list.

#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/ui/ui_assets.hpp"
#include "engine/ui/ui_event.hpp"
#include "engine/ui/ui_rect.hpp"
#include "engine/ui/ui_system.hpp"

namespace rg {

class TypeRegistry;

/// Registers Canvas, RectTransform, CanvasGroup, Image, Panel, Text, Button, Slider,
/// TouchControls, TouchButton and LookArea under those names. Call once per registry.
void register_ui_types(TypeRegistry& types);

}  // namespace rg
