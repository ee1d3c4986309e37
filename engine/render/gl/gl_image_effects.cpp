// The built-in image effects, by the effect's name:
//   "Grayscale"    _Amount (0..1, default 1)
//   "Vignette"     _Intensity (0..1, default 0.5), _Smoothness (default 0.5), _Color (default black)
//   "NightVision"  pass 0 (_RampTex, _Intensity default 3, _MainTint default white,
//                  _NoiseIntensity default 0.7, _NoiseRandomOffset default from the clock),
//                  pass 1 (_VignetteRadius default 0.41, _VignetteSoftness default 0.03), a
//                  plain copy, pass 3 (_DistortionCoeff default -0.15, _CubicDistortionCoeff
//                  default 0.5), then a copy through a picture of the size / _DownsampleRate
//                  (default 1)
//   "KawaseBlur"   _BlurSpread (texels, default 1), _Downsample (working size divisor, default 2),
//                  _Iterations (passes after the first, default 0); the first pass and pass i
//                  get _Iteration = 0 and i. Without _Iterations, the older _Iteration reads
//                  as the whole number of passes (1..8, default 3).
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

constexpr int max_blur_passes = 64;

void bind_source(Program& p, GLuint texture) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(p.uniform("u_source"), 0);
}

void set_colour(Program& p, const char* name, const Color& c) { glUniform4f(p.uniform(name), c.r, c.g, c.b, c.a); }

int whole(float value, int lo, int hi) { return std::clamp(static_cast<int>(std::lround(value)), lo, hi); }

/// One full-screen pass of `p` from `input` into `out`.
void pass(RendererState& s, Program& p, GLuint input, const RenderTarget& out, Counters& counters) {
    out.bind();
    p.use();
    bind_source(p, input);
    draw_fullscreen(s, counters);
}

/// Kawase passes at the working size; the result is left in one of the half targets.
GLuint blur(RendererState& s, EffectTargets& t, const ImageEffect& effect, GLuint source, int width, int height, Counters& counters) {
    int downsample = whole(effect.float_or("_Downsample", 2.0f), 1, 64);
    int w = std::max(1, width / downsample), h = std::max(1, height / downsample);
    if (!t.half_a.ensure(w, h, false) || !t.half_b.ensure(w, h, false)) return source;
    float spread = std::max(effect.float_or("_BlurSpread", 1.0f), 0.0f);
    int passes = effect.floats.count("_Iterations")
                     ? 1 + whole(effect.float_or("_Iterations", 0.0f), 0, max_blur_passes)
                     : whole(effect.float_or("_Iteration", 3.0f), 1, 8);
    Program& p = s.kawase;
    p.use();
    glUniform2f(p.uniform("u_texel"), 1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h));
    glUniform1f(p.uniform("_BlurSpread"), spread);
    RenderTarget* targets[2] = {&t.half_a, &t.half_b};
    GLuint input = source;
    for (int i = 0; i < passes; ++i) {
        RenderTarget& out = *targets[i % 2];
        out.bind();
        bind_source(p, input);
        // The first pass draws the source in; pass i after it reads _Iteration = i.
        glUniform1f(p.uniform("_Iteration"), static_cast<float>(i == 0 ? 0 : i - 1));
        draw_fullscreen(s, counters);
        input = out.colour;
    }
    return input;
}

/// The night-vision chain into `out`; false (nothing drawn) without its temporaries.
bool night_vision(RendererState& s, EffectTargets& t, const ImageEffect& effect, GLuint source, int width, int height, float time,
                  const RenderTarget& out, Counters& counters) {
    int rate = whole(effect.float_or("_DownsampleRate", 1.0f), 1, 64);
    for (RenderTarget& temporary : t.night)
        if (!temporary.ensure(width, height, false)) return false;
    if (!t.night_small.ensure(std::max(1, width / rate), std::max(1, height / rate), false)) return false;

    Program& tint = s.night_vision;
    tint.use();
    std::string ramp = effect.texture_or("_RampTex", "");
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, material_texture(s, ramp));
    glUniform1i(tint.uniform("_RampTex"), 1);
    glUniform1i(tint.uniform("u_has_ramp"), ramp.empty() ? 0 : 1);
    glUniform1f(tint.uniform("_Intensity"), effect.float_or("_Intensity", 3.0f));
    set_colour(tint, "_MainTint", effect.colour_or("_MainTint", Color::white()));
    glUniform1f(tint.uniform("_NoiseIntensity"), effect.float_or("_NoiseIntensity", 0.7f));
    glUniform1f(tint.uniform("_NoiseRandomOffset"),
                effect.float_or("_NoiseRandomOffset", 0.1f + 0.3f * (time - std::floor(time))));
    pass(s, tint, source, t.night[0], counters);

    Program& vignette = s.night_vision_vignette;
    vignette.use();
    glUniform1f(vignette.uniform("_VignetteRadius"), effect.float_or("_VignetteRadius", 0.41f));
    glUniform1f(vignette.uniform("_VignetteSoftness"), effect.float_or("_VignetteSoftness", 0.03f));
    pass(s, vignette, t.night[0].colour, t.night[1], counters);

    pass(s, s.copy, t.night[1].colour, t.night[2], counters);  // pass 2 of the effect is unused

    Program& lens = s.night_vision_lens;
    lens.use();
    glUniform1f(lens.uniform("_DistortionCoeff"), effect.float_or("_DistortionCoeff", -0.15f));
    glUniform1f(lens.uniform("_CubicDistortionCoeff"), effect.float_or("_CubicDistortionCoeff", 0.5f));
    pass(s, lens, t.night[2].colour, t.night[3], counters);

    pass(s, s.copy, t.night[3].colour, t.night_small, counters);
    pass(s, s.copy, t.night_small.colour, out, counters);
    return true;
}

}  // namespace

GLuint run_image_effects(RendererState& s, EffectTargets& t, const Camera& camera, GLuint source, int width,
                         int height, float time, Counters& counters) {
    auto effects = camera.active_effects();
    if (effects.empty()) return source;
    return run_image_effects(s, t, effects, "camera \"" + camera.game_object().name() + "\"", source, width, height, time,
                             counters);
}

GLuint run_image_effects(RendererState& s, EffectTargets& t, const std::vector<const ImageEffect*>& effects,
                         const std::string& owner, GLuint source, int width, int height, float time, Counters& counters) {
    if (effects.empty()) return source;
    if (!t.ping.ensure(width, height, false) || !t.pong.ensure(width, height, false)) {
        if (!s.warned_targets) s.log.warning("Renderer: no render targets for image effects on this device; effects are off");
        s.warned_targets = true;
        return source;
    }
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    RenderTarget* targets[2] = {&t.ping, &t.pong};
    int next = 0;
    GLuint current = source;
    for (const ImageEffect* effect : effects) {
        const std::string& name = effect->name;
        if (name == "KawaseBlur") {
            current = blur(s, t, *effect, current, width, height, counters);
            continue;
        }
        if (name == "NightVision") {
            RenderTarget& out = *targets[next];
            if (night_vision(s, t, *effect, current, width, height, time, out, counters)) {
                next = 1 - next;
                current = out.colour;
            }
            continue;
        }
        Program* program = nullptr;
        if (name == "Grayscale") program = &s.grayscale;
        else if (name == "Vignette") program = &s.vignette;
        if (!program) {
            if (s.warned_effects.insert(name).second)
                s.log.warning("Image effect \"" + name + "\" on " + owner + " has no shader; it is skipped");
            continue;
        }
        RenderTarget& out = *targets[next];
        next = 1 - next;
        out.bind();
        program->use();
        bind_source(*program, current);
        if (program == &s.grayscale) {
            glUniform1f(program->uniform("_Amount"), effect->float_or("_Amount", 1.0f));
        } else {
            glUniform1f(program->uniform("_Intensity"), effect->float_or("_Intensity", 0.5f));
            glUniform1f(program->uniform("_Smoothness"), effect->float_or("_Smoothness", 0.5f));
            set_colour(*program, "_Color", effect->colour_or("_Color", Color::black()));
        }
        draw_fullscreen(s, counters);
        current = out.colour;
    }
    return current;
}

}  // namespace rg::gl
