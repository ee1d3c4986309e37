// The built-in image effects, by the effect's name:
//   "Grayscale"    _Amount (0..1, default 1)
//   "Vignette"     _Intensity (0..1, default 0.5), _Smoothness (default 0.5), _Color (default black)
//   "NightVision"  _Color (default green), _NoiseAmount (default 0.15), _Brightness (default 1.6)
//   "KawaseBlur"   _BlurSpread (texels, default 1), _Iteration (passes 1..8, default 3), drawn at
//                  half resolution
// Any other name is skipped with one warning per name.

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/render/gl/gl_renderer_state.hpp"
#include "engine/view/camera.hpp"

namespace rg::gl {

namespace {

void bind_source(Program& p, GLuint texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(p.uniform("u_source"), 0);
}

void set_colour(Program& p, const char* name, const Color& c) { glUniform4f(p.uniform(name), c.r, c.g, c.b, c.a); }

/// Kawase passes at half resolution; the result is left in one of the half targets.
GLuint blur(RendererState& s, const ImageEffect& effect, GLuint source, int width, int height, Counters& counters) {
    int w = std::max(1, width / 2), h = std::max(1, height / 2);
    if (!s.half_a.ensure(w, h, false) || !s.half_b.ensure(w, h, false)) return source;
    float spread = std::max(effect.float_or("_BlurSpread", 1.0f), 0.0f);
    int iterations = std::clamp(static_cast<int>(std::lround(effect.float_or("_Iteration", 3.0f))), 1, 8);
    Program& p = s.kawase;
    p.use();
    glUniform2f(p.uniform("u_texel"), 1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h));
    RenderTarget* targets[2] = {&s.half_a, &s.half_b};
    GLuint input = source;
    for (int i = 0; i < iterations; ++i) {
        RenderTarget& out = *targets[i % 2];
        out.bind();
        bind_source(p, input);
        glUniform1f(p.uniform("u_offset"), static_cast<float>(i) * spread);
        draw_fullscreen(s, counters);
        input = out.colour;
    }
    return input;
}

}  // namespace

GLuint run_image_effects(RendererState& s, const Camera& camera, GLuint source, int width, int height, float time,
                         Counters& counters) {
    auto effects = camera.active_effects();
    if (effects.empty()) return source;
    if (!s.ping.ensure(width, height, false) || !s.pong.ensure(width, height, false)) {
        if (!s.warned_targets) s.log.warning("Renderer: no render targets for image effects on this device; effects are off");
        s.warned_targets = true;
        return source;
    }
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    RenderTarget* targets[2] = {&s.ping, &s.pong};
    int next = 0;
    GLuint current = source;
    for (const ImageEffect* effect : effects) {
        const std::string& name = effect->name;
        if (name == "KawaseBlur") {
            current = blur(s, *effect, current, width, height, counters);
            continue;
        }
        Program* program = nullptr;
        if (name == "Grayscale") program = &s.grayscale;
        else if (name == "Vignette") program = &s.vignette;
        else if (name == "NightVision") program = &s.night_vision;
        if (!program) {
            if (s.warned_effects.insert(name).second)
                s.log.warning("Image effect \"" + name + "\" on camera \"" + camera.game_object().name() +
                              "\" has no shader; it is skipped");
            continue;
        }
        RenderTarget& out = *targets[next];
        next = 1 - next;
        out.bind();
        program->use();
        bind_source(*program, current);
        if (program == &s.grayscale) {
            glUniform1f(program->uniform("_Amount"), effect->float_or("_Amount", 1.0f));
        } else if (program == &s.vignette) {
            glUniform1f(program->uniform("_Intensity"), effect->float_or("_Intensity", 0.5f));
            glUniform1f(program->uniform("_Smoothness"), effect->float_or("_Smoothness", 0.5f));
            set_colour(*program, "_Color", effect->colour_or("_Color", Color::black()));
        } else {
            set_colour(*program, "_Color", effect->colour_or("_Color", Color{0.3f, 1.0f, 0.35f, 1.0f}));
            glUniform1f(program->uniform("_NoiseAmount"), effect->float_or("_NoiseAmount", 0.15f));
            glUniform1f(program->uniform("_Brightness"), effect->float_or("_Brightness", 1.6f));
            glUniform1f(program->uniform("u_time"), time);
        }
        draw_fullscreen(s, counters);
        current = out.colour;
    }
    return current;
}

}  // namespace rg::gl
