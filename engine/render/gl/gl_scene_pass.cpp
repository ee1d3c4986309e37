#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/log/log.hpp"
#include "engine/render/face_winding.hpp"
#include "engine/render/gl/gl_renderer_state.hpp"
#include "engine/render/primitive_mesh_data.hpp"

namespace rg::gl {

namespace {

/// The sun's shadow map covers a square this many times the shadow distance across.
constexpr float shadow_cover = 1.2f;

/// Culling for one batch: two-sided batches draw every face; the others cull their back
/// faces, the front face being the way the batch's outside turns on screen: `view_ccw` for
/// the pass, swapped for mirrored placements.
void set_faces(bool two_sided, bool view_ccw, bool mirrored) {
    if (two_sided) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(view_ccw != mirrored ? GL_CCW : GL_CW);
}

/// Leaves culling as the other passes and the overlay expect it: off, GL's default front face.
void reset_faces() {
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void set_colour3(Program& p, const char* name, const Color& c) { glUniform3f(p.uniform(name), c.r, c.g, c.b); }

void set_blend(BlendMode blend) {
    if (blend == BlendMode::opaque) {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        return;
    }
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (blend == BlendMode::alpha)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
}

void set_lights(RendererState& s, Program& p, const FrameView& view) {
    const RenderSettings& settings = view.settings;
    set_colour3(p, "u_ambient", settings.ambient);
    const SunLight& sun = s.list.sun;
    glm::vec3 sun_colour = sun.on ? sun.colour : glm::vec3(0.0f);
    glUniform3fv(p.uniform("u_sun_direction"), 1, glm::value_ptr(sun.direction));
    glUniform3fv(p.uniform("u_sun_colour"), 1, glm::value_ptr(sun_colour));
    glm::vec4 position_range[max_point_lights]{};
    glm::vec3 colour[max_point_lights]{};
    glm::vec4 direction_cos[max_point_lights]{};
    float cos_inner[max_point_lights]{};
    int count = static_cast<int>(std::min<std::size_t>(s.list.lights.size(), max_point_lights));
    for (int i = 0; i < count; ++i) {
        const LocalLight& l = s.list.lights[static_cast<std::size_t>(i)];
        position_range[i] = glm::vec4(l.position, l.range);
        colour[i] = l.colour;
        direction_cos[i] = glm::vec4(l.direction, l.cos_outer);
        cos_inner[i] = l.cos_inner;
    }
    glUniform1i(p.uniform("u_light_count"), count);
    glUniform4fv(p.uniform("u_light_position_range[0]"), max_point_lights, glm::value_ptr(position_range[0]));
    glUniform3fv(p.uniform("u_light_colour[0]"), max_point_lights, glm::value_ptr(colour[0]));
    glUniform4fv(p.uniform("u_light_direction_cos_outer[0]"), max_point_lights, glm::value_ptr(direction_cos[0]));
    glUniform1fv(p.uniform("u_light_cos_inner[0]"), max_point_lights, cos_inner);
    glUniform3fv(p.uniform("u_camera_position"), 1, glm::value_ptr(view.position));
    const Color& fog = settings.fog_colour;
    bool fog_on = settings.fog && settings.fog_end > settings.fog_start;
    glUniform4f(p.uniform("u_fog_colour_on"), fog.r, fog.g, fog.b, fog_on ? 1.0f : 0.0f);
    glUniform2f(p.uniform("u_fog_range"), settings.fog_start, settings.fog_end);
}

/// The frame's values on a mesh program in use: matrices, lights, fog, samplers, shadows.
void prepare_mesh_program(RendererState& s, Program& p, const FrameView& view) {
    glUniformMatrix4fv(p.uniform("u_view_projection"), 1, GL_FALSE, glm::value_ptr(view.view_projection));
    glUniformMatrix4fv(p.uniform("u_light_view_projection"), 1, GL_FALSE, glm::value_ptr(view.light_view_projection));
    set_lights(s, p, view);
    glUniform1i(p.uniform("u_texture"), 0);
    glUniform1i(p.uniform("u_shadow_map"), 1);
    glUniform1i(p.uniform("u_shadows_on"), view.shadows_on ? 1 : 0);
}

}  // namespace

glm::mat4 sun_view_projection(const glm::vec3& sun_direction, const glm::vec3& camera_position,
                              const glm::vec3& camera_forward, float distance) {
    float radius = distance * shadow_cover * 0.5f;
    glm::vec3 centre = camera_position + camera_forward * (distance * 0.5f);
    glm::vec3 direction = glm::length(sun_direction) > 1e-6f ? glm::normalize(sun_direction) : glm::vec3(0, -1, 0);
    glm::vec3 up = std::fabs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    float back = radius + 100.0f;  // tall casters behind the covered area still throw shadows into it
    glm::mat4 light_view = glm::lookAt(centre - direction * back, centre, up);
    glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.1f, back + radius);
    return projection * light_view;
}

float shadow_texels_per_metre(int resolution, float distance) {
    return static_cast<float>(std::clamp(resolution, 16, 8192)) / (shadow_cover * std::max(distance, 1e-3f));
}

void draw_shadow_pass(RendererState& s, const FrameView& view, int resolution, Counters& counters) {
    if (!s.shadow_map.ensure(std::clamp(resolution, 16, 8192))) {
        if (!s.warned_targets) s.log.warning("Renderer: no depth texture for shadows on this device; shadows are off");
        s.warned_targets = true;
        return;
    }
    s.staging.clear();
    for (const ShadowBatch& batch : s.list.shadow_casters)
        for (const glm::mat4& model : batch.models) s.staging.push_back(MeshInstance{model, {}, {}, {}});
    s.meshes.upload_instances(s.staging.data(), s.staging.size() * sizeof(MeshInstance));
    glBindFramebuffer(GL_FRAMEBUFFER, s.shadow_map.framebuffer);
    glViewport(0, 0, s.shadow_map.size, s.shadow_map.size);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    s.shadow.use();
    glUniformMatrix4fv(s.shadow.uniform("u_light_view_projection"), 1, GL_FALSE,
                       glm::value_ptr(view.light_view_projection));
    // Solids leave out the faces turned away from the sun. The nearest surface to the sun is
    // always a face turned to it, so the map holds the same depths as with every face drawn
    // and the bias tuned for it still holds: no new acne, no peter-panning. (Keeping the far
    // faces instead leaks light where a box stands on the ground: its bottom face lies level
    // with the floor, within the bias.) Open sheets cast from both sides.
    bool light_ccw = outside_faces_turn_counter_clockwise(view.light_view_projection);
    std::size_t first = 0;
    for (const ShadowBatch& batch : s.list.shadow_casters) {
        set_faces(!batch.closed, light_ccw, batch.mirrored);
        counters.triangles += batch.shape ? s.meshes.draw_shape(batch.shape, first, batch.models.size())
                                          : s.meshes.draw(batch.mesh, batch.detail, first, batch.models.size());
        ++counters.draw_calls;
        first += batch.models.size();
    }
    reset_faces();
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void draw_sky(RendererState& s, const FrameView& view, Counters& counters) {
    // On the far plane, tested against what is drawn: only uncovered pixels are shaded.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    s.sky.use();
    glUniformMatrix4fv(s.sky.uniform("u_inverse_view_projection"), 1, GL_FALSE,
                       glm::value_ptr(view.inverse_view_projection));
    glUniform3fv(s.sky.uniform("u_camera_position"), 1, glm::value_ptr(view.position));
    set_colour3(s.sky, "u_zenith", view.settings.sky_zenith);
    set_colour3(s.sky, "u_horizon", view.settings.sky_horizon);
    set_colour3(s.sky, "u_ground", view.settings.sky_ground);
    draw_fullscreen(s, counters);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
}

void draw_mesh_batches(RendererState& s, const FrameView& view, const std::vector<MeshBatch>& batches,
                       Counters& counters) {
    if (batches.empty()) return;
    s.staging.clear();
    for (const MeshBatch& batch : batches) s.staging.insert(s.staging.end(), batch.instances.begin(), batch.instances.end());
    s.meshes.upload_instances(s.staging.data(), s.staging.size() * sizeof(MeshInstance));
    if (view.shadows_on) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, s.shadow_map.depth);
    }
    glActiveTexture(GL_TEXTURE0);
    bool view_ccw = outside_faces_turn_counter_clockwise(view.view_projection);
    // Untextured batches use the variant without a texture lookup; each variant gets the
    // frame's values when first used here.
    Program* current = nullptr;
    bool prepared[2] = {false, false};
    std::size_t first = 0;
    for (const MeshBatch& batch : batches) {
        bool textured = !batch.texture.empty();
        Program& p = textured ? s.mesh : s.mesh_plain;
        if (&p != current) {
            p.use();
            current = &p;
            if (!prepared[textured ? 1 : 0]) prepare_mesh_program(s, p, view);
            prepared[textured ? 1 : 0] = true;
        }
        set_blend(batch.blend);
        set_faces(batch.two_sided, view_ccw, batch.mirrored);
        glUniform1i(p.uniform("u_blend"), static_cast<int>(batch.blend));
        if (textured) {
            glBindTexture(GL_TEXTURE_2D, material_texture(s, batch.texture));
            // Textures are shared by tiled and untiled materials: the wrap follows the batch.
            GLint wrap = batch.tiled ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        }
        counters.triangles += batch.shape ? s.meshes.draw_shape(batch.shape, first, batch.instances.size())
                                          : s.meshes.draw(batch.mesh, batch.detail, first, batch.instances.size());
        ++counters.draw_calls;
        first += batch.instances.size();
    }
    reset_faces();
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

}  // namespace rg::gl
