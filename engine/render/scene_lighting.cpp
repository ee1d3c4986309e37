/*
 * Presents the render settings held inside a lighting component as flat, named fields, and
 * registers that component under the name content uses.
 */
#include "engine/render/scene_lighting.hpp"

#include "engine/reflect/type_registry.hpp"

namespace rg {

void SceneLighting::describe(TypeBuilder<SceneLighting>& t) {
    using S = RenderSettings;
    // The first pointer reaches the settings struct in the component, the second a value within
    // it. The quoted names are the content's spelling and may differ from the member's, as
    // fog_color does.
    t.field("ambient_color", &SceneLighting::settings, &S::ambient);
    t.field("sky", &SceneLighting::settings, &S::sky).doc("false: the camera's clear colour fills the background");
    t.field("sky_zenith_color", &SceneLighting::settings, &S::sky_zenith);
    t.field("sky_horizon_color", &SceneLighting::settings, &S::sky_horizon);
    t.field("sky_ground_color", &SceneLighting::settings, &S::sky_ground);
    t.field("fog", &SceneLighting::settings, &S::fog);
    t.field("fog_color", &SceneLighting::settings, &S::fog_colour);
    t.field("fog_start", &SceneLighting::settings, &S::fog_start).units("metres").min(0);
    t.field("fog_end", &SceneLighting::settings, &S::fog_end).units("metres").min(0);
    // The same bounds as the clamp in SceneRenderer::draw_view.
    t.field("shadow_distance", &SceneLighting::settings, &S::shadow_distance).units("metres").range(1, 500);
}

void register_render_types(TypeRegistry& types) { types.add<SceneLighting>("SceneLighting"); }

}  // namespace rg
