#pragma once
/// The renderer's public face: the render system, the window, screenshots, and the values the
/// game sets (ScreenFade, RenderSettings / SceneLighting).

#include "engine/render/render_settings.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_window.hpp"
#include "engine/render/scene_lighting.hpp"
#include "engine/render/screen_fade.hpp"
#include "engine/render/screenshot.hpp"
