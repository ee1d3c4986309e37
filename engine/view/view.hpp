#pragma once
/// The view module: cameras and their image effects, the screen and device descriptions,
/// graphics quality levels, and the HUD's off-screen indicator. Logic and geometry only; the
/// renderer draws from these values.
///
/// Set-up on an engine (the game and every test do this once):
///     register_view_types(engine.types());
/// The class-wide values `engine.shared<Screen>()`, `engine.shared<Device>()` and
/// `engine.shared<Quality>()` need no set-up.

#include "engine/view/camera.hpp"
#include "engine/view/device.hpp"
#include "engine/view/image_effect.hpp"
#include "engine/view/offscreen_indicator.hpp"
#include "engine/view/quality.hpp"
#include "engine/view/screen.hpp"

namespace rg {

class TypeRegistry;

/// Registers "Camera" and "OffscreenIndicator" with their fields, for content files and
/// cloning. Call once per engine.
void register_view_types(TypeRegistry& types);

}  // namespace rg
