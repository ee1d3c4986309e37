#pragma once
// What the scene renderer keeps between frames, and the passes that draw from it. Internal.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/render/draw_list.hpp"
#include "engine/render/gl/gl_program.hpp"
#include "engine/render/gl/gl_resources.hpp"
#include "engine/render/render_settings.hpp"

namespace rg {
class Camera;
struct ImageEffect;
class Log;
}

namespace rg::gl {

struct Counters {
    int draw_calls = 0;
    long long triangles = 0;
};

/// The camera and scene values every pass of one frame reads.
struct FrameView {
    glm::mat4 view_projection{1.0f};
    glm::mat4 inverse_view_projection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    RenderSettings settings;
    glm::mat4 light_view_projection{1.0f};
    bool shadows_on = false;
    float aspect = 1.0f;
    float time = 0.0f;
};

/// The temporaries one camera's image effects draw through, kept at that camera's size.
struct EffectTargets {
    RenderTarget ping, pong, half_a, half_b;
    RenderTarget night[4], night_small;  // the night-vision chain
};

/// A camera that draws into a render texture: its scene and effect targets and the picture
/// that materials show under the camera's `target_texture` name.
struct CameraTexture {
    RenderTarget scene, picture;
    EffectTargets effects;
};

struct RendererState {
    RendererState(bool gles_context, const std::filesystem::path& content_root, Log& log_to);
    ~RendererState();
    /// Compiles every shader; false with `error` for the first that fails.
    bool build_programs(std::string& error);

    bool gles;
    Log& log;
    Program mesh;        // textured meshes
    Program mesh_plain;  // meshes without a texture (plain white), which skip the lookup
    Program shadow, sky, copy, fade, particle, trail, flare;
    Program grayscale, vignette, night_vision, night_vision_vignette, night_vision_lens, kawase;
    MeshBuffers meshes;
    TextureCache textures;
    RenderTarget scene;
    EffectTargets screen_effects;
    /// Render textures by name, made when a camera first draws into one.
    std::unordered_map<std::string, std::unique_ptr<CameraTexture>> camera_textures;
    ShadowMap shadow_map;
    GLuint empty_vao = 0;
    GLuint corner_buffer = 0;  // a unit square's four corners, -0.5..0.5
    GLuint sprite_vao = 0, sprite_instances = 0;
    GLuint trail_vao = 0, trail_buffer = 0;
    DrawList list;
    std::vector<MeshInstance> staging;
    std::unordered_set<std::string> warned_effects;
    bool warned_targets = false;
};

/// The sun's light matrix for a shadow map covering `distance` metres in front of the camera.
glm::mat4 sun_view_projection(const glm::vec3& sun_direction, const glm::vec3& camera_position,
                              const glm::vec3& camera_forward, float distance);
/// Texels per metre of a `resolution` shadow map made by sun_view_projection for `distance`.
float shadow_texels_per_metre(int resolution, float distance);

void draw_shadow_pass(RendererState& s, const FrameView& view, int resolution, Counters& counters);
void draw_sky(RendererState& s, const FrameView& view, Counters& counters);
void draw_mesh_batches(RendererState& s, const FrameView& view, const std::vector<MeshBatch>& batches,
                       Counters& counters);
void draw_trails(RendererState& s, const FrameView& view, Counters& counters);
void draw_particles(RendererState& s, const FrameView& view, Counters& counters);
void draw_flares(RendererState& s, const FrameView& view, Counters& counters);
/// Runs the camera's active image effects on `source` (the scene target's colour) and returns
/// the texture holding the result (`source` itself when none ran).
GLuint run_image_effects(RendererState& s, EffectTargets& targets, const Camera& camera, GLuint source, int width,
                         int height, float time, Counters& counters);
/// The same for effects that belong to no camera (`owner` names them in warnings).
GLuint run_image_effects(RendererState& s, EffectTargets& targets, const std::vector<const ImageEffect*>& effects,
                         const std::string& owner, GLuint source, int width, int height, float time, Counters& counters);
/// A material's texture: a camera's render texture of that name, else TextureCache's.
GLuint material_texture(RendererState& s, const std::string& name);
/// Draws one full-screen triangle with the program in use.
void draw_fullscreen(RendererState& s, Counters& counters);

}  // namespace rg::gl
