/*
 * Draws the blended effects of a gathered frame with OpenGL: trails as plain triangles, particles
 * and flares as instanced squares. Each pass uploads its data afresh, sets its blending and
 * program, draws, and adds to the counters; with nothing to draw it returns before touching any GL
 * state. Particles and flares share one instance buffer and vertex array, so each must upload and
 * point the attributes before drawing. Blending stays on afterwards, and depth writes stay off
 * after trails or particles, so later draws must set what they need.
 */
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl/gl_renderer_state.hpp"

namespace rg::gl {

namespace {

void set_fog(Program& p, const FrameView& view) {
    const RenderSettings& settings = view.settings;
    // An empty or reversed range counts as no fog. The result travels to the shader in the fourth
    // component of the colour.
    bool fog_on = settings.fog && settings.fog_end > settings.fog_start;
    glUniform3fv(p.uniform("u_camera_position"), 1, glm::value_ptr(view.position));
    glUniform4f(p.uniform("u_fog_colour_on"), settings.fog_colour.r, settings.fog_colour.g, settings.fog_colour.b,
                fog_on ? 1.0f : 0.0f);
    glUniform2f(p.uniform("u_fog_range"), settings.fog_start, settings.fog_end);
}

/// Points the sprite vertex array's instance attributes (1 and 2, two vec4 each instance) at
/// instance `first` of the sprite buffer.
void point_sprites(std::size_t first) {
    constexpr GLsizei stride = 2 * sizeof(glm::vec4);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(first * stride));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(first * stride + sizeof(glm::vec4)));
}

// Replaces the buffer's whole contents and leaves it bound, which point_sprites relies on.
void upload_sprites(RendererState& s, const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, s.sprite_instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
}

void blend_for(BlendMode blend) {
    glEnable(GL_BLEND);
    // Both modes scale the source by its alpha; additive then keeps the full background instead of
    // fading it.
    glBlendFunc(GL_SRC_ALPHA, blend == BlendMode::additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace

void draw_trails(RendererState& s, const FrameView& view, Counters& counters) {
    const auto& vertices = s.list.trail_triangles;
    if (vertices.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, s.trail_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(TrailVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    blend_for(BlendMode::alpha);
    // Ribbons still get depth-tested if the test is on, but write no depth, so they cannot block
    // see-through things drawn after them.
    glDepthMask(GL_FALSE);
    s.trail.use();
    glUniformMatrix4fv(s.trail.uniform("u_view_projection"), 1, GL_FALSE, glm::value_ptr(view.view_projection));
    glBindVertexArray(s.trail_vao);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++counters.draw_calls;
    counters.triangles += static_cast<long long>(vertices.size() / 3);
}

void draw_particles(RendererState& s, const FrameView& view, Counters& counters) {
    if (s.list.particles.empty()) return;
    // All batches go into one buffer with one upload; the draw loop must walk them in this same
    // order for its offsets to match.
    std::vector<ParticleInstance> all;
    for (const ParticleBatch& batch : s.list.particles) all.insert(all.end(), batch.particles.begin(), batch.particles.end());
    upload_sprites(s, all.data(), all.size() * sizeof(ParticleInstance));
    glDepthMask(GL_FALSE);
    Program& p = s.particle;
    p.use();
    glUniformMatrix4fv(p.uniform("u_view_projection"), 1, GL_FALSE, glm::value_ptr(view.view_projection));
    glUniform3fv(p.uniform("u_camera_right"), 1, glm::value_ptr(view.right));
    glUniform3fv(p.uniform("u_camera_up"), 1, glm::value_ptr(view.up));
    glUniform1i(p.uniform("u_texture"), 0);
    set_fog(p, view);
    glBindVertexArray(s.sprite_vao);
    glActiveTexture(GL_TEXTURE0);
    std::size_t first = 0;
    for (const ParticleBatch& batch : s.list.particles) {
        blend_for(batch.blend);
        glBindTexture(GL_TEXTURE_2D, s.textures.get(batch.texture));
        // An instanced draw starts at instance 0, so each batch is reached by moving the
        // attributes to its first particle.
        point_sprites(first);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(batch.particles.size()));
        ++counters.draw_calls;
        // A strip of four vertices makes two triangles per particle.
        counters.triangles += 2 * static_cast<long long>(batch.particles.size());
        first += batch.particles.size();
    }
}

void draw_flares(RendererState& s, const FrameView& view, Counters& counters) {
    const auto& flares = s.list.flares;
    if (flares.empty()) return;
    std::vector<glm::vec4> data;
    data.reserve(flares.size() * 2);
    for (const FlareSprite& f : flares) {
        // A FlareSprite holds seven floats, but the shared layout wants two vec4 per instance, so
        // it is repacked with a zero as filler.
        data.emplace_back(f.ndc, f.size, 0.0f);
        data.push_back(f.colour);
    }
    upload_sprites(s, data.data(), data.size() * sizeof(glm::vec4));
    blend_for(BlendMode::additive);
    // Overrides the function just set, keeping blending enabled: flare colours are added as they
    // are, without scaling by alpha.
    glBlendFunc(GL_ONE, GL_ONE);
    s.flare.use();
    glUniform1f(s.flare.uniform("u_aspect"), view.aspect);
    glUniform1i(s.flare.uniform("u_texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.textures.get("builtin:radial"));
    glBindVertexArray(s.sprite_vao);
    point_sprites(0);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(flares.size()));
    ++counters.draw_calls;
    counters.triangles += 2 * static_cast<long long>(flares.size());
}

}  // namespace rg::gl
