/*
 * Turns the world into a picture with GL, one camera view at a time. A frame draws the cameras
 * with render textures, then the offline effects, then the main camera, so that later steps can
 * sample what earlier ones made. Each view gathers its draw list, draws the shadow map if needed,
 * fills an off-screen scene target, runs the image effects and copies the result to its
 * destination. Programs, buffers, the draw list and the shadow map live in one shared state
 * object, so views must be drawn one after another. The passes also share GL's global state, which
 * makes their order matter.
 */
#include "engine/render/scene_renderer.hpp"

#include <algorithm>
#include <cmath>

#include <glm/matrix.hpp>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/render/gl/gl_renderer_state.hpp"
#include "engine/render/gl/gl_shader_sources.hpp"
#include "engine/render/mesh_detail.hpp"
#include "engine/render/offline_effect.hpp"
#include "engine/render/overlay/overlay_renderer.hpp"
#include "engine/render/scene_lighting.hpp"
#include "engine/render/screen_fade.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/ui_assets.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/quality.hpp"

namespace rg {

namespace gl {

// Makes GL objects, so a context must be current, here and in the destructor. Shaders are left to
// build_programs, which can report a failure.
RendererState::RendererState(bool gles_context, const std::filesystem::path& content_root, Log& log_to)
    : gles(gles_context), log(log_to), textures(content_root, log_to) {
    glGenVertexArrays(1, &empty_vao);
    // A unit square about the origin, two floats a corner, in triangle strip order: bottom left,
    // bottom right, top left, top right.
    const float corners[8] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenBuffers(1, &corner_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, corner_buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glGenBuffers(1, &sprite_instances);
    glGenVertexArrays(1, &sprite_vao);
    glBindVertexArray(sprite_vao);
    glBindBuffer(GL_ARRAY_BUFFER, corner_buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, sprite_instances);
    // Attributes 1 and 2 advance once per instance, while the corner in attribute 0 advances per
    // vertex. Their pointers are not set here, so they must be set before a draw reads them.
    for (GLuint a = 1; a <= 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glGenBuffers(1, &trail_buffer);
    glGenVertexArrays(1, &trail_vao);
    glBindVertexArray(trail_vao);
    glBindBuffer(GL_ARRAY_BUFFER, trail_buffer);
    glEnableVertexAttribArray(0);
    // The stride is the whole TrailVertex, and the three position floats are read from its start.
    // Changing that struct's layout means changing these two pointers.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TrailVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(TrailVertex),
                          reinterpret_cast<const void*>(offsetof(TrailVertex, colour)));
    // Unbound so that later buffer and attribute calls cannot change the trail's vertex array by
    // accident.
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

RendererState::~RendererState() {
    GLuint arrays[3] = {empty_vao, sprite_vao, trail_vao};
    glDeleteVertexArrays(3, arrays);
    GLuint buffers[3] = {corner_buffer, sprite_instances, trail_buffer};
    glDeleteBuffers(3, buffers);
}

// Builds the programs from one table and stops at the first that fails, with the reason left in
// `error`. A new program needs a row here. The two mesh programs share their sources and differ in
// the TEXTURED define.
bool RendererState::build_programs(std::string& error) {
    using namespace shaders;
    struct Entry {
        Program& program;
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* defines = "";
    };
    Entry entries[] = {
        {mesh, "mesh", mesh_vertex, mesh_fragment, "#define TEXTURED 1\n"},
        {mesh_plain, "mesh (plain)", mesh_vertex, mesh_fragment, "#define TEXTURED 0\n"},
        {shadow, "shadow", shadow_vertex, shadow_fragment},
        {sky, "sky", far_fullscreen_vertex, sky_fragment},
        {copy, "copy", fullscreen_vertex, copy_fragment},
        {fade, "fade", fullscreen_vertex, fade_fragment},
        {particle, "particle", particle_vertex, particle_fragment},
        {trail, "trail", trail_vertex, trail_fragment},
        {flare, "flare", flare_vertex, flare_fragment},
        {grayscale, "Grayscale", fullscreen_vertex, effect_grayscale},
        {vignette, "Vignette", fullscreen_vertex, effect_vignette},
        {night_vision, "NightVision", fullscreen_vertex, effect_night_vision},
        {night_vision_vignette, "NightVision (vignette)", fullscreen_vertex, effect_night_vision_vignette},
        {night_vision_lens, "NightVision (lens)", fullscreen_vertex, effect_night_vision_lens},
        {kawase, "KawaseBlur", fullscreen_vertex, effect_kawase},
    };
    for (Entry& e : entries)
        if (!e.program.build(e.name, e.vertex, e.fragment, gles, error, e.defines)) return false;
    return true;
}

// Finds the texture for a material's name, camera pictures first. A plain name is looked up among
// them too, so a render texture hides a content texture of the same name. A slot whose picture has
// no texture yet falls through to the texture store.
GLuint material_texture(RendererState& s, const std::string& name) {
    const std::string_view target = render_target_name(name);
    if (!s.camera_textures.empty()) {
        auto it = s.camera_textures.find(target.empty() ? name : std::string(target));
        if (it != s.camera_textures.end() && it->second->picture.colour) return it->second->picture.colour;
    }
    // "rendertarget:" names no file: plain white until its camera first draws.
    return s.textures.get(target.empty() ? name : std::string());
}

// Draws one triangle with no vertex attributes, so the bound program's vertex shader has to make
// the corners from the vertex index. The empty vertex array is there because a core profile
// refuses to draw without one bound. The caller sets the program, target and blending.
void draw_fullscreen(RendererState& s, Counters& counters) {
    glBindVertexArray(s.empty_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++counters.draw_calls;
    counters.triangles += 1;
}

}  // namespace gl

namespace {

/// Copies `texture` over the whole of `framebuffer` (`width` x `height`), unblended: the last
/// step of a camera's picture and of an offline effect.
void copy_to(gl::RendererState& s, GLuint framebuffer, int width, int height, GLuint texture, gl::Counters& counters) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDisable(GL_BLEND);
    s.copy.use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(s.copy.uniform("u_source"), 0);
    gl::draw_fullscreen(s, counters);
}

/// The view of the main camera and this frame's scene settings.
gl::FrameView frame_view(Engine& engine, const Camera& camera, const RenderSettings& settings) {
    gl::FrameView view;
    // Column vectors: a world point goes through the view matrix first, then the projection. The
    // inverse below takes clip space back to the world.
    view.view_projection = camera.projection_matrix() * camera.view_matrix();
    view.inverse_view_projection = glm::inverse(view.view_projection);
    view.position = camera.transform().position();
    view.right = camera.transform().right();
    view.up = camera.transform().up();
    view.settings = settings;
    view.aspect = camera.aspect();
    // Unscaled time, so what is animated by it does not follow changes to the game's time scale.
    view.time = static_cast<float>(engine.time().unscaled_time());
    return view;
}

// Rounds to the nearest pixel but never below 1: 1279 at 0.5 is 639.5 and gives 640, while 1 at
// 0.25 rounds to 0 and gives 1.
int scaled(int pixels, float scale) { return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * scale))); }

}  // namespace

// Defined here rather than in the header, because destroying the unique_ptr needs the complete
// RendererState.
SceneRenderer::SceneRenderer() = default;
SceneRenderer::~SceneRenderer() = default;

std::unique_ptr<SceneRenderer> SceneRenderer::create(bool gles, const std::filesystem::path& content_root, Log& log,
                                                     std::string& error) {
    std::unique_ptr<SceneRenderer> renderer(new SceneRenderer());
    renderer->state_ = std::make_unique<gl::RendererState>(gles, content_root, log);
    // On failure the local pointer destroys the half-made renderer, which frees its GL buffers
    // while the context is still current.
    if (!renderer->state_->build_programs(error)) return nullptr;
    return renderer;
}

void SceneRenderer::draw_scene(Engine& engine, DrawListGatherer& gatherer, int width, int height, RenderStats& stats,
                               const std::vector<Camera*>& texture_cameras, const std::vector<OfflineEffect>& offline) {
    gl::RendererState& s = *state_;
    gl::Counters counters;
    Camera* main = Camera::main(engine);
    // Render textures first, so materials showing them this frame see this frame's picture
    // (a texture camera's own view shows its last one).
    for (Camera* camera : texture_cameras) {
        // The main camera is skipped even when it names a target texture, since it draws to the
        // screen below. With no main camera, the texture cameras still draw.
        if (camera == main || camera->target_texture.empty()) continue;
        // Slots are made on first use and kept between frames, which is how last frame's picture
        // stays available. Two cameras naming the same texture share a slot, and the later one
        // overwrites the earlier.
        auto& slot = s.camera_textures[camera->target_texture];
        if (!slot) slot = std::make_unique<gl::CameraTexture>();
        glm::vec2 size = camera->pixel_size();
        int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
        if (!slot->picture.ensure(w, h, false)) continue;
        // The scene and the output have the same size here: the quality level's render scale
        // applies to the main camera alone.
        draw_view(engine, gatherer, *camera, slot->scene, slot->effects, w, h, slot->picture.framebuffer, w, h, counters);
    }
    if (!offline.empty()) {
        const float time = static_cast<float>(engine.time().unscaled_time());
        for (const OfflineEffect& request : offline) draw_offline(request, time, counters);
    }
    if (!main) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        const QualityLevel& quality = engine.shared<Quality>().settings();
        // Quality can lower the resolution but not raise it above the screen's. At 0.5, a
        // 1920x1080 frame is drawn at 960x540 and stretched back; a scale of 2 is taken as 1.
        float scale = std::clamp(quality.render_scale, 0.25f, 1.0f);
        draw_view(engine, gatherer, *main, s.scene, s.screen_effects, scaled(width, scale), scaled(height, scale), 0,
                  width, height, counters);
    }
    stats.draw_calls += counters.draw_calls;
    stats.triangles += counters.triangles;
}

void SceneRenderer::draw_view(Engine& engine, DrawListGatherer& gatherer, Camera& camera, gl::RenderTarget& scene,
                              gl::EffectTargets& effects, int scene_w, int scene_h, unsigned destination, int width,
                              int height, gl::Counters& counters) {
    gl::RendererState& s = *state_;
    const QualityLevel& quality = engine.shared<Quality>().settings();
    gl::FrameView view = frame_view(engine, camera, gatherer.render_settings());

    // Clamped again because the settings need not come from a described component: the class-wide
    // ones do not pass through its range.
    float shadow_distance = std::clamp(view.settings.shadow_distance, 1.0f, 500.0f);
    // Detail is judged by the scene target's height, not the output's, so a lower render scale
    // also lowers the pixels per metre. Shadow texels are 0 when the quality level turns shadows
    // off.
    ViewInfo info{view.position, view.view_projection, quality.particle_density,
                  pixels_per_metre_at_one_metre(camera.projection_matrix(), scene_h),
                  quality.shadow_resolution > 0 ? gl::shadow_texels_per_metre(quality.shadow_resolution, shadow_distance)
                                                : 0.0f};
    // Refills the one shared list, so the previous view's draws are gone from here on. The passes
    // below read it and must come after.
    gatherer.gather(info, s.list);

    if (s.list.sun.on && s.list.sun.shadows && quality.shadow_resolution > 0) {
        // The light's matrix has to be in `view` before the shadow pass, which is given that view,
        // and stays there for the mesh passes.
        view.light_view_projection =
            gl::sun_view_projection(s.list.sun.direction, view.position, camera.transform().forward(), shadow_distance);
        gl::draw_shadow_pass(s, view, quality.shadow_resolution, counters);
        // Shadows count as on only if the map has a framebuffer, so a map that could not be made
        // gives an unshadowed picture.
        view.shadows_on = s.shadow_map.framebuffer != 0;
    } else if (quality.shadow_resolution <= 0) {
        // A sun that is off or casts no shadow does not come here: the map is kept for when it is
        // needed again.
        s.shadow_map.release();  // the Low level frees the map's memory
    }

    if (!scene.ensure(scene_w, scene_h, true)) {
        // Logged once, not every frame. The return leaves the destination as it was.
        if (!s.warned_targets) s.log.error("Renderer: the off-screen scene target cannot be made; nothing is drawn");
        s.warned_targets = true;
        return;
    }
    scene.bind();
    // glClear obeys the depth mask, so with writes off the old depth would survive the clear.
    glDepthMask(GL_TRUE);
    const Color& clear = camera.clear_colour;
    glClearColor(clear.r, clear.g, clear.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    gl::draw_mesh_batches(s, view, s.list.opaque, counters);
    // After the opaque meshes, so the sky is shaded only where none of them is.
    if (view.settings.sky) gl::draw_sky(s, view, counters);
    gl::draw_mesh_batches(s, view, s.list.transparent, counters);
    gl::draw_trails(s, view, counters);
    gl::draw_particles(s, view, counters);
    // Flares are drawn without a depth test, so scene depth does not cut them off.
    glDisable(GL_DEPTH_TEST);
    gl::draw_flares(s, view, counters);
    // Blending off and depth writes on again, so the effects and the next view do not inherit the
    // state of the blended passes.
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    // The result is a texture owned by one of the targets, so it is copied at once and not freed
    // here.
    GLuint result = gl::run_image_effects(s, effects, camera, scene.colour, scene_w, scene_h, view.time, counters);

    copy_to(s, destination, width, height, result, counters);
}

void SceneRenderer::draw_offline(const OfflineEffect& request, float time, gl::Counters& counters) {
    gl::RendererState& s = *state_;
    if (request.destination.empty()) return;
    const std::string_view from = render_target_name(request.source);
    // Without this check the lookup below would fall back to the plain texture, and the effect
    // would run on that instead of waiting.
    if (!from.empty() && render_texture(std::string(from)) == 0) return;  // its camera has not drawn yet
    GLuint source = gl::material_texture(s, request.source);
    auto& slot = s.camera_textures[request.destination];
    if (!slot) slot = std::make_unique<gl::CameraTexture>();
    // Sizes are held to 1 to 4096 a side: a request for 0x8000 gives a picture of 1x4096.
    const int w = std::clamp(request.width, 1, 4096), h = std::clamp(request.height, 1, 4096);
    if (!slot->picture.ensure(w, h, false)) return;
    const std::vector<const ImageEffect*> effects{&request.effect};
    GLuint result = gl::run_image_effects(s, slot->effects, effects, "offline \"" + request.destination + "\"", source, w, h,
                                          time, counters);
    copy_to(s, slot->picture.framebuffer, w, h, result, counters);
}

unsigned SceneRenderer::render_texture(const std::string& name) const {
    // Uses find, not the subscript operator, so asking for an unknown name does not add an empty
    // slot.
    auto it = state_->camera_textures.find(name);
    return it == state_->camera_textures.end() ? 0u : it->second->picture.colour;
}

void SceneRenderer::draw_fade(const ScreenFade& fade, int width, int height) {
    float alpha = fade.clamped_alpha();
    // Leaves before any GL call, so an unused fade costs nothing and changes no state.
    if (alpha <= 0.0f) return;
    gl::RendererState& s = *state_;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // An ordinary mix: at alpha 0.25 the result is a quarter fade colour and three quarters of the
    // picture beneath.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    s.fade.use();
    glUniform4f(s.fade.uniform("u_colour"), fade.colour.r, fade.colour.g, fade.colour.b, alpha);
    // The draw helper needs counters, but these are dropped, so the fade does not show in the
    // frame's statistics.
    gl::Counters ignored;
    gl::draw_fullscreen(s, ignored);
}

}  // namespace rg
