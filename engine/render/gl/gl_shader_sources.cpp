/*
 * Supplies the GLSL text for meshes, shadows, sky, particles, trails, flares, fades and image
 * effects. Shared pieces are joined in front of a shader's own text at compile time, and the
 * exported pointers refer to those static arrays, so nobody frees them. The mesh stages test
 * TEXTURED without defining it: a definition has to precede both texts, with the same value,
 * because it decides whether v_uv exists. Outputs of a vertex stage must keep matching the inputs
 * of the fragment stage it is linked with.
 */
#include "engine/render/gl/gl_shader_sources.hpp"

#include <array>
#include <cstddef>
#include <string_view>

namespace rg::gl::shaders {

namespace {

// Glues GLSL pieces together at compile time, so a piece several shaders need is written once.
template <std::size_t... N>
constexpr auto join(const char (&... parts)[N]) {
    // Each N counts a terminator, so one per piece comes off and one is added for the end: "ab"
    // and "cde" give 3 + 4 - 2 + 1 = 6. Zero-filling supplies that final terminator.
    std::array<char, (N + ...) - sizeof...(N) + 1> text{};
    std::size_t at = 0;
    // N - 1 drops each piece's own terminator, which would otherwise end the GLSL source early.
    for (std::string_view part : {std::string_view(parts, N - 1)...})
        for (char c : part) text[at++] = c;
    return text;
}

// The per-instance placement: four columns of the model matrix.
constexpr char instance_model[] = R"(
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
mat4 instance_model() { return mat4(a_model0, a_model1, a_model2, a_model3); }
)";

// Distance fog as the lit meshes and the particles both see it.
constexpr char fog[] = R"(
uniform vec3 u_camera_position;
uniform vec4 u_fog_colour_on;
uniform vec2 u_fog_range;
bool fog_on() { return u_fog_colour_on.w > 0.5; }
// 0 up to the fog's start, 1 from its end on.
float fog_amount(vec3 world) {
    float d = length(world - u_camera_position);
    return clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 1e-3), 0.0, 1.0);
}
)";

// What every pass over fullscreen_vertex reading an image starts with.
constexpr char image_pass[] = R"(
in vec2 v_uv;
uniform sampler2D u_source;
layout(location = 0) out vec4 out_colour;
)";

}  // namespace

// Locations 3 to 6 belong to instance_model, so the attributes here go around them. With scale (2,
// 1, 1), normal (1, 1, 0) is divided to (0.25, 1, 0) and the model's scale brings it to (0.5, 1,
// 0); its length is left for the fragment stage to normalise. For uv in metres, the position is
// multiplied by the scale and the axis the normal leans to most is dropped; x wins ties, then y.
constexpr auto mesh_vertex_text = join(instance_model, R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 7) in vec4 a_colour;
layout(location = 8) in vec4 a_emissive_cutoff;
layout(location = 9) in vec4 a_flags;
layout(location = 10) in vec4 a_uv_transform;
uniform mat4 u_view_projection;
uniform mat4 u_light_view_projection;
out vec3 v_world;
out vec3 v_normal;
#if TEXTURED
out vec2 v_uv;
#endif
flat out vec4 v_colour;
flat out vec4 v_emissive_cutoff;
out vec4 v_light_position;
flat out float v_receive_shadows;
void main() {
    mat4 model = instance_model();
    vec4 world = model * vec4(a_position, 1.0);
    v_world = world.xyz;
    // Placements are rotation × scale: dividing by the squared scale gives the inverse
    // transpose without inverting a matrix per vertex.
    vec3 scale2 = vec3(dot(a_model0.xyz, a_model0.xyz), dot(a_model1.xyz, a_model1.xyz), dot(a_model2.xyz, a_model2.xyz));
    v_normal = mat3(model) * (a_normal / max(scale2, vec3(1e-8)));
#if TEXTURED
    vec2 uv = a_uv;
    if (a_flags.y > 0.5) {  // metres along the object's axes, projected along its face's
        vec3 p = a_position * sqrt(scale2);
        vec3 n = abs(a_normal);
        uv = n.x >= max(n.y, n.z) ? p.zy : (n.y >= n.z ? p.xz : p.xy);
    }
    v_uv = uv * a_uv_transform.xy + a_uv_transform.zw;
#endif
    v_colour = a_colour;
    v_emissive_cutoff = a_emissive_cutoff;
    v_light_position = u_light_view_projection * world;
    v_receive_shadows = a_flags.x;
    gl_Position = u_view_projection * world;
}
)");
const char* const mesh_vertex = mesh_vertex_text.data();

// u_sun_direction points the way the light travels, hence the minus sign. Anything outside the
// shadow map counts as lit, and the small depth offset keeps a surface from shadowing itself. A
// light's falloff reaches 0 at its range, so skipping farther lights leaves no edge: at distance 5
// of range 10 it is (1 - 0.25)² = 0.5625. A cos_outer of -1.5 or less means no cone, since no real
// cosine is that low. A cutoff of 0 disables the discard.
constexpr auto mesh_fragment_text = join(fog, R"(
#define MAX_LIGHTS 8
in vec3 v_world;
in vec3 v_normal;
#if TEXTURED
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
flat in vec4 v_colour;
flat in vec4 v_emissive_cutoff;
in vec4 v_light_position;
flat in float v_receive_shadows;
uniform sampler2DShadow u_shadow_map;
uniform int u_shadows_on;
uniform vec3 u_ambient;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_colour;
uniform int u_light_count;
uniform vec4 u_light_position_range[MAX_LIGHTS];
uniform vec3 u_light_colour[MAX_LIGHTS];
uniform vec4 u_light_direction_cos_outer[MAX_LIGHTS];
uniform float u_light_cos_inner[MAX_LIGHTS];
uniform int u_blend;
layout(location = 0) out vec4 out_colour;

float sun_visibility() {
    if (u_shadows_on == 0 || v_receive_shadows < 0.5) return 1.0;
    vec3 p = v_light_position.xyz / v_light_position.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    // One tap: the map's linear filter compares the four nearest texels and blends the
    // results (2x2 filtering), which keeps edges soft at a quarter of four taps' cost.
    return texture(u_shadow_map, vec3(p.xy, p.z - 0.0015));
}

void main() {
#if TEXTURED
    vec4 base = v_colour * texture(u_texture, v_uv);
#else
    vec4 base = v_colour;  // no texture is plain white: skip the lookup
#endif
    float cutoff = v_emissive_cutoff.w;
    if (cutoff > 0.0 && base.a <= cutoff) discard;
    vec3 n = normalize(v_normal);
    vec3 light = u_ambient;
    float sun = max(dot(n, -u_sun_direction), 0.0);
    light += u_sun_colour * sun * (sun > 0.0 ? sun_visibility() : 1.0);
    // Bounded by the uniform count, not MAX_LIGHTS: a constant bound lets the compiler unroll
    // all eight, and a software rasteriser then runs every copy, lights or not.
    for (int i = 0; i < u_light_count; ++i) {
        vec3 to_light = u_light_position_range[i].xyz - v_world;
        float distance = length(to_light);
        float range = u_light_position_range[i].w;
        if (distance >= range) continue;
        vec3 l = to_light / max(distance, 1e-4);
        float falloff = 1.0 - (distance * distance) / (range * range);
        falloff *= falloff;
        float cos_outer = u_light_direction_cos_outer[i].w;
        if (cos_outer > -1.5) {
            float c = dot(-l, u_light_direction_cos_outer[i].xyz);
            falloff *= smoothstep(cos_outer, max(u_light_cos_inner[i], cos_outer + 1e-3), c);
        }
        light += u_light_colour[i] * max(dot(n, l), 0.0) * falloff;
    }
    vec3 colour = base.rgb * light + v_emissive_cutoff.rgb;
    if (fog_on()) {
        float f = fog_amount(v_world);
        colour = mix(colour, u_fog_colour_on.rgb, u_blend == 2 ? 0.0 : f);
        if (u_blend == 2) colour *= 1.0 - f;
    }
    out_colour = vec4(colour, u_blend == 0 ? 1.0 : base.a);
}
)");
// u_light_count must not exceed MAX_LIGHTS, the size of the light arrays. With u_blend 2, fog
// fades the colour to black instead of mixing in the fog colour, so an additive surface vanishes
// in the distance rather than adding fog twice. With u_blend 0, alpha is written as 1.
const char* const mesh_fragment = mesh_fragment_text.data();

// Shares instance_model and u_light_view_projection with mesh_vertex: the stored depths are only
// comparable with v_light_position if both stages transform positions alike.
constexpr auto shadow_vertex_text = join(instance_model, R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_light_view_projection;
void main() {
    gl_Position = u_light_view_projection * instance_model() * vec4(a_position, 1.0);
}
)");
const char* const shadow_vertex = shadow_vertex_text.data();

// Depth is written without any colour output, but GLES still needs a fragment stage to link the
// program.
const char* const shadow_fragment = R"(
void main() {}
)";

// Vertices 0, 1 and 2 get v_uv (0,0), (2,0) and (0,2), hence positions (-1,-1), (3,-1) and (-1,3).
// The part inside the screen has v_uv 0 to 1, and no vertex attributes are read.
const char* const fullscreen_vertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The same triangle on the far plane (depth 1), so a depth test shades only what nothing hides.
const char* const far_fullscreen_vertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Unprojects the pixel's far-plane point and takes the direction to it from the camera. The branch
// keeps pow's base from going negative, where its result is undefined, and both sides meet at
// u_horizon. Exponents below 1 put most of the change near the horizon: up = 0.1 is already about
// 0.25 of the way to u_zenith.
const char* const sky_fragment = R"(
in vec2 v_uv;
uniform mat4 u_inverse_view_projection;
uniform vec3 u_camera_position;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground;
layout(location = 0) out vec4 out_colour;
void main() {
    vec4 far_point = u_inverse_view_projection * vec4(v_uv * 2.0 - 1.0, 1.0, 1.0);
    vec3 direction = normalize(far_point.xyz / far_point.w - u_camera_position);
    float up = direction.y;
    vec3 colour = up >= 0.0 ? mix(u_horizon, u_zenith, pow(up, 0.6))
                            : mix(u_horizon, u_ground, pow(-up, 0.4));
    out_colour = vec4(colour, 1.0);
}
)";

constexpr auto copy_fragment_text = join(image_pass, R"(
void main() { out_colour = vec4(texture(u_source, v_uv).rgb, 1.0); }
)");
const char* const copy_fragment = copy_fragment_text.data();

const char* const fade_fragment = R"(
uniform vec4 u_colour;
layout(location = 0) out vec4 out_colour;
void main() { out_colour = u_colour; }
)";

// Builds a square facing the camera from its right and up vectors. Corners run from -0.5 to 0.5 to
// give v_uv 0 to 1, so a size of 2 reaches 1 unit either side of the centre.
const char* const particle_vertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_position_size;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_view_projection;
uniform vec3 u_camera_right;
uniform vec3 u_camera_up;
out vec2 v_uv;
out vec4 v_colour;
out vec3 v_world;
void main() {
    vec3 world = a_position_size.xyz + (u_camera_right * a_corner.x + u_camera_up * a_corner.y) * a_position_size.w;
    v_uv = a_corner + 0.5;
    v_colour = a_colour;
    v_world = world;
    gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

// Fog thins the alpha instead of mixing in its colour: alpha 0.8 at fog amount 0.25 becomes 0.6.
constexpr auto particle_fragment_text = join(fog, R"(
in vec2 v_uv;
in vec4 v_colour;
in vec3 v_world;
uniform sampler2D u_texture;
layout(location = 0) out vec4 out_colour;
void main() {
    vec4 c = v_colour * texture(u_texture, v_uv);
    if (fog_on()) c.a *= 1.0 - fog_amount(v_world);
    out_colour = c;
}
)");
const char* const particle_fragment = particle_fragment_text.data();

// Positions are already in world space, so no model matrix is applied.
const char* const trail_vertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_colour;
uniform mat4 u_view_projection;
out vec4 v_colour;
void main() {
    v_colour = a_colour;
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

const char* const trail_fragment = R"(
in vec4 v_colour;
layout(location = 0) out vec4 out_colour;
void main() { out_colour = v_colour; }
)";

// The centre is in normalised device coordinates and the size is a fraction of the picture's
// height: size 0.1 spans 0.2 of the 2 units from bottom to top. Dividing x by the aspect keeps the
// flare square.
const char* const flare_vertex = R"(
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_centre_size;
layout(location = 2) in vec4 a_colour;
uniform float u_aspect;
out vec2 v_uv;
out vec4 v_colour;
void main() {
    vec2 offset = a_corner * a_centre_size.z * 2.0 * vec2(1.0 / u_aspect, 1.0);
    v_uv = a_corner + 0.5;
    v_colour = a_colour;
    gl_Position = vec4(a_centre_size.xy + offset, 0.0, 1.0);
}
)";

// The texture's alpha scales the colour, so clear texels come out black and add nothing under
// additive blending.
const char* const flare_fragment = R"(
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
layout(location = 0) out vec4 out_colour;
void main() { out_colour = vec4(v_colour.rgb * texture(u_texture, v_uv).a, 1.0); }
)";

constexpr auto effect_grayscale_text = join(image_pass, R"(
uniform float _Amount;
void main() {
    vec3 c = texture(u_source, v_uv).rgb;
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    out_colour = vec4(mix(c, vec3(grey), clamp(_Amount, 0.0, 1.0)), 1.0);
}
)");
const char* const effect_grayscale = effect_grayscale_text.data();

// d is 0 at the centre and 1 in the corners. A _Smoothness of 0.4 starts the darkening at d = 0.6;
// its lower limit of 0.01 keeps smoothstep's two edges apart, as equal ones are undefined.
constexpr auto effect_vignette_text = join(image_pass, R"(
uniform float _Intensity;
uniform float _Smoothness;
uniform vec4 _Color;
void main() {
    vec3 c = texture(u_source, v_uv).rgb;
    float d = length(v_uv - 0.5) * 1.41421;
    float edge = clamp(_Intensity, 0.0, 1.0) * smoothstep(1.0 - clamp(_Smoothness, 0.01, 1.0), 1.0, d);
    out_colour = vec4(mix(c, _Color.rgb, edge * _Color.a), 1.0);
}
)");
const char* const effect_vignette = effect_vignette_text.data();

// Night vision, pass 0: brightness × _Intensity looked up in _RampTex (a green ramp of its
// own without one), tinted by _MainTint, with grain of _NoiseIntensity that moves with
// _NoiseRandomOffset.
constexpr auto effect_night_vision_text = join(image_pass, R"(
uniform sampler2D _RampTex;
uniform int u_has_ramp;
uniform float _Intensity;
uniform vec4 _MainTint;
uniform float _NoiseIntensity;
uniform float _NoiseRandomOffset;
float noise(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
void main() {
    vec3 c = texture(u_source, v_uv).rgb;
    float lum = clamp(dot(c, vec3(0.299, 0.587, 0.114)) * _Intensity, 0.0, 1.0);
    vec3 ramp = u_has_ramp != 0 ? texture(_RampTex, vec2(lum, 0.5)).rgb : lum * vec3(0.3, 1.0, 0.35);
    float grain = (noise(v_uv * 512.0 + _NoiseRandomOffset * 97.0) - 0.5) * _NoiseIntensity * 0.5;
    out_colour = vec4(clamp(ramp * _MainTint.rgb * (1.0 + grain), 0.0, 1.0), 1.0);
}
)");
// The noise is centred on 0 before scaling, so a _NoiseIntensity of 1 varies the brightness by up
// to a quarter either way.
const char* const effect_night_vision = effect_night_vision_text.data();

// Night vision, pass 1: black outside a circle of _VignetteRadius (in picture heights from the
// centre), fading over _VignetteSoftness.
constexpr auto effect_night_vision_vignette_text = join(image_pass, R"(
uniform float _VignetteRadius;
uniform float _VignetteSoftness;
void main() {
    float d = distance(v_uv, vec2(0.5));
    float keep = 1.0 - smoothstep(_VignetteRadius, _VignetteRadius + max(_VignetteSoftness, 1e-4), d);
    out_colour = vec4(texture(u_source, v_uv).rgb * keep, 1.0);
}
)");
// Radius 0.4 with softness 0.2 keeps the full picture to 0.4, half its brightness at 0.5 and
// nothing from 0.6.
const char* const effect_night_vision_vignette = effect_night_vision_vignette_text.data();

// Night vision, pass 3: the eyepiece's lens, r' = r (1 + k r^2 + kc r^3).
constexpr auto effect_night_vision_lens_text = join(image_pass, R"(
uniform float _DistortionCoeff;
uniform float _CubicDistortionCoeff;
void main() {
    vec2 p = v_uv - 0.5;
    float r2 = dot(p, p);
    float f = 1.0 + r2 * (_DistortionCoeff + _CubicDistortionCoeff * sqrt(r2));
    out_colour = vec4(texture(u_source, p * f + 0.5).rgb, 1.0);
}
)");
const char* const effect_night_vision_lens = effect_night_vision_lens_text.data();

// One Kawase pass: four taps at (_Iteration + 1) × _BlurSpread + 0.5 texels on the diagonals.
constexpr auto effect_kawase_text = join(image_pass, R"(
uniform vec2 u_texel;
uniform float _BlurSpread;
uniform float _Iteration;
void main() {
    vec2 o = ((_Iteration + 1.0) * _BlurSpread + 0.5) * u_texel;
    vec3 c = texture(u_source, v_uv + vec2(-o.x, -o.y)).rgb;
    c += texture(u_source, v_uv + vec2(o.x, -o.y)).rgb;
    c += texture(u_source, v_uv + vec2(-o.x, o.y)).rgb;
    c += texture(u_source, v_uv + vec2(o.x, o.y)).rgb;
    out_colour = vec4(c * 0.25, 1.0);
}
)");
// With _BlurSpread 1, iteration 0 taps 1.5 texels out and iteration 1 taps 2.5. At the source's
// own resolution these fall on texel corners, where linear filtering averages four texels per tap.
const char* const effect_kawase = effect_kawase_text.data();

}  // namespace rg::gl::shaders
