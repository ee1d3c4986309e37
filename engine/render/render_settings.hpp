#pragma once
/// RenderSettings: the scene-wide look the renderer needs beyond cameras and lights: ambient
/// light, the sky gradient, distance fog and how far the sun's shadows reach.
///
/// Where the values come from, each rendered frame: the first active, enabled SceneLighting
/// component in the world (scenes set their look in content), else the class-wide value
/// `engine.shared<RenderSettings>()` (code-built scenes and tests set it directly).
///
/// Sky: with `sky` on, the background is a vertical gradient by view direction: `sky_horizon`
/// at the horizon blending to `sky_zenith` straight up, and to `sky_ground` straight down.
/// With `sky` off, the main camera's `clear_colour` fills the background.
/// Fog: with `fog` on, surfaces blend linearly to `fog_colour` between `fog_start` and
/// `fog_end` metres from the camera (particles and trails too); the sky is not fogged.

#include "engine/math/color.hpp"

namespace rg {

struct RenderSettings {
    /// Light that reaches every surface from all sides, added before direct light.
    Color ambient{0.32f, 0.34f, 0.40f, 1.0f};
    bool sky = true;
    Color sky_zenith{0.20f, 0.36f, 0.66f, 1.0f};
    Color sky_horizon{0.66f, 0.74f, 0.86f, 1.0f};
    Color sky_ground{0.28f, 0.27f, 0.25f, 1.0f};
    bool fog = true;
    Color fog_colour{0.66f, 0.74f, 0.86f, 1.0f};
    float fog_start = 40.0f;   ///< metres [Limit: >= 0]
    float fog_end = 250.0f;    ///< metres [Limit: > fog_start; else no fog]
    /// Metres in front of the camera the sun's shadow map covers [Limit: 1 to 500].
    float shadow_distance = 40.0f;
};

}  // namespace rg
