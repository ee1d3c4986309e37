#pragma once
/// SceneRenderer: draws the main camera's view of the world with GL (3.3 core or ES 3.0),
/// through libepoxy. Made by RenderSystem once a context is current, destroyed before the
/// context goes; it never touches the window.
///
/// Each frame (`draw_scene`), after every camera drawing into a render texture has drawn
/// steps 1 to 3 into it (Camera::target_texture):
///  1. the draw list is gathered by the render system's DrawListGatherer (draw_list.hpp) and the sun's shadow map is drawn when the sun
///     casts shadows and the quality level's shadow resolution is above 0;
///  2. the world is drawn into an off-screen target of the screen size × the quality level's
///     render scale, cleared to the camera's clear colour: opaque instanced batches, then the
///     sky (when on) wherever no opaque mesh is, alpha and additive batches far to near,
///     trails, particles (× particle density), lens flares. Closed solids cull their back
///     faces, in the shadow map too; sheets and see-through materials draw both sides;
///     round meshes use their level of detail (draw_list.hpp);
///  3. the camera's active image effects run in pass order, ping-ponging between targets;
///  4. the result is stretched onto the default framebuffer.
/// `draw_fade` lays the ScreenFade over everything (called after the overlay).
/// Without a main camera the frame is cleared to black and nothing else is drawn.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/offline_effect.hpp"

namespace rg {

class Camera;
class DrawListGatherer;
class Engine;
class Log;
struct RenderStats;
struct ScreenFade;

namespace gl {
struct Counters;
struct EffectTargets;
struct RenderTarget;
struct RendererState;
}  // namespace gl

class SceneRenderer {
public:
    /// Needs a current context. `gles` compiles the shaders as GLSL ES 3.00. Empty with
    /// `error` set when a shader fails (the message names it).
    static std::unique_ptr<SceneRenderer> create(bool gles, const std::filesystem::path& content_root, Log& log,
                                                 std::string& error);
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    /// Draws this frame into the default framebuffer of `width` × `height` pixels, adding the
    /// draw calls and triangles it made to `stats`. `gatherer` follows `engine`'s world and
    /// gives the frame's draws and scene settings. First each of `texture_cameras` with a
    /// `target_texture` (other than the main camera) draws its view, effects included, into
    /// its render texture; materials naming that texture show it from then on.
    /// Then each of `offline` runs its effect from its source into its destination render
    /// texture, in order (a source render texture without a picture yet draws nothing).
    void draw_scene(Engine& engine, DrawListGatherer& gatherer, int width, int height, RenderStats& stats,
                    const std::vector<Camera*>& texture_cameras = {}, const std::vector<OfflineEffect>& offline = {});
    /// The GL texture of the render texture named so (Camera::target_texture), or 0 before a
    /// camera first drew into it.
    unsigned render_texture(const std::string& name) const;
    /// Blends the fade colour over the default framebuffer; nothing at alpha 0.
    void draw_fade(const ScreenFade& fade, int width, int height);

private:
    SceneRenderer();
    /// One offline effect into its destination's picture.
    void draw_offline(const OfflineEffect& request, float time, gl::Counters& counters);
    /// One camera's view into `scene` (scene_w × scene_h), its effects, then stretched onto
    /// `destination` (a framebuffer; 0 = the default one) of width × height.
    void draw_view(Engine& engine, DrawListGatherer& gatherer, Camera& camera, gl::RenderTarget& scene,
                   gl::EffectTargets& effects, int scene_w, int scene_h, unsigned destination, int width, int height,
                   gl::Counters& counters);
    std::unique_ptr<gl::RendererState> state_;
};

}  // namespace rg
