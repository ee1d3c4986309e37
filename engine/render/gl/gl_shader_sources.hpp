#pragma once
// GLSL sources shared by GL 3.3 core and GLES 3.0 (the version line is added when compiled).

namespace rg::gl::shaders {

extern const char* const mesh_vertex;
extern const char* const mesh_fragment;
extern const char* const shadow_vertex;
extern const char* const shadow_fragment;
extern const char* const fullscreen_vertex;  ///< one triangle from gl_VertexID, v_uv 0..1
extern const char* const far_fullscreen_vertex;  ///< the same on the far plane (window depth 1)
extern const char* const sky_fragment;
extern const char* const copy_fragment;
extern const char* const fade_fragment;
extern const char* const particle_vertex;
extern const char* const particle_fragment;
extern const char* const trail_vertex;
extern const char* const trail_fragment;
extern const char* const flare_vertex;
extern const char* const flare_fragment;

// Image effects: fragment shaders over fullscreen_vertex reading u_source.
extern const char* const effect_grayscale;
extern const char* const effect_vignette;
extern const char* const effect_night_vision;           ///< pass 0
extern const char* const effect_night_vision_vignette;  ///< pass 1
extern const char* const effect_night_vision_lens;      ///< pass 3
extern const char* const effect_kawase;

}  // namespace rg::gl::shaders
