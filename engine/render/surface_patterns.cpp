#include "engine/render/surface_patterns.hpp"

#include <algorithm>
#include <cmath>

namespace rg {

namespace {

constexpr int n = surface_pattern_size;
constexpr float two_pi = 6.28318530718f;

struct Texel {
    float r, g, b, a = 1.0f;
};

/// A number in [0, 1) from two lattice coordinates and a salt (an integer mix, so the same
/// inputs give the same number on every machine).
float hash(int x, int y, std::uint32_t salt) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^ static_cast<std::uint32_t>(y) * 0xd8163841u ^
                      salt * 0xcb1ab31fu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    h *= 0x297a2d39u;
    h ^= h >> 15;
    return static_cast<float>(h >> 8) / 16777216.0f;
}

int wrap(int i, int period) { return ((i % period) + period) % period; }

/// Smooth value noise in [0, 1] at (u, v) in repeats, on a lattice of `px` × `py` cells per
/// repeat: the lattice wraps, so the noise repeats exactly once per unit of u and of v.
float lattice_noise(float u, float v, int px, int py, std::uint32_t salt) {
    float x = u * static_cast<float>(px), y = v * static_cast<float>(py);
    float fx = std::floor(x), fy = std::floor(y);
    int x0 = wrap(static_cast<int>(fx), px), y0 = wrap(static_cast<int>(fy), py);
    int x1 = wrap(x0 + 1, px), y1 = wrap(y0 + 1, py);
    float tx = x - fx, ty = y - fy;
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    float a = hash(x0, y0, salt), b = hash(x1, y0, salt), c = hash(x0, y1, salt), d = hash(x1, y1, salt);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

/// Octaves of lattice noise from `period` cells per repeat, each twice as fine and half as
/// strong: in [0, 1], about 0.5 on average.
float fractal_noise(float u, float v, int period, int octaves, std::uint32_t salt) {
    float sum = 0.0f, weight = 0.0f, amplitude = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * lattice_noise(u, v, period, period, salt + static_cast<std::uint32_t>(o));
        weight += amplitude;
        amplitude *= 0.5f;
        period *= 2;
    }
    return sum / weight;
}

/// Per-texel grain in [-0.5, 0.5).
float grain(int x, int y, std::uint32_t salt) { return hash(x, y, salt) - 0.5f; }

Texel grey(float level, float r = 1.0f, float g = 1.0f, float b = 1.0f) { return {level * r, level * g, level * b}; }

Texel asphalt(float u, float v, int x, int y) {
    float level = 0.19f + 0.09f * (fractal_noise(u, v, 8, 4, 11) - 0.5f) + 0.08f * grain(x, y, 12);
    if (hash(x, y, 13) > 0.975f) level += 0.12f;  // light chippings in the binder
    level -= 0.05f * std::max(0.0f, lattice_noise(u, v, 2, 2, 14) - 0.6f) * 2.5f;  // oily patches
    return grey(level, 1.0f, 1.0f, 1.04f);
}

Texel concrete(float u, float v, int x, int y) {
    float level = 0.60f + 0.16f * (fractal_noise(u, v, 4, 5, 21) - 0.5f) + 0.04f * grain(x, y, 22);
    if (hash(x, y, 23) > 0.985f) level -= 0.14f;  // air pits
    return grey(level, 1.0f, 0.98f, 0.94f);
}

/// Whether (u, v) lies on a joint of a grid `cols` × `rows` per repeat whose rows shift by
/// `shift` of a cell each, with joints `joint` repeats wide; the cell's column and row.
bool on_joint(float u, float v, int cols, int rows, float shift, float joint, int& col, int& row) {
    float fy = v * static_cast<float>(rows);
    row = wrap(static_cast<int>(std::floor(fy)), rows);
    float fx = u * static_cast<float>(cols) + shift * static_cast<float>(row);
    col = wrap(static_cast<int>(std::floor(fx)), cols);
    float local_x = (fx - std::floor(fx)) / static_cast<float>(cols);
    float local_y = (fy - std::floor(fy)) / static_cast<float>(rows);
    return local_x < joint || local_y < joint;
}

Texel brick(float u, float v, int x, int y) {
    int col = 0, row = 0;
    float detail = fractal_noise(u, v, 16, 3, 31) - 0.5f;
    if (on_joint(u, v, 4, 8, 0.5f, 0.012f, col, row)) return grey(0.64f + 0.12f * detail + 0.05f * grain(x, y, 32), 1.0f, 0.97f, 0.9f);
    float shade = 0.78f + 0.4f * hash(col, row, 33) + 0.25f * detail + 0.06f * grain(x, y, 34);
    float burnt = hash(col, row, 35) > 0.85f ? 0.7f : 1.0f;
    return {0.56f * shade * burnt, 0.24f * shade * burnt, 0.17f * shade * burnt};
}

Texel metal(float u, float v, int x, int y) {
    // Brushed along u: noise coarse across u, fine across v.
    float streaks = lattice_noise(u, v, 4, 128, 41) - 0.5f;
    float level = 0.55f + 0.10f * streaks + 0.06f * (fractal_noise(u, v, 4, 3, 42) - 0.5f) + 0.02f * grain(x, y, 43);
    float seam = std::min({u, 1.0f - u, v, 1.0f - v});
    if (seam < 0.006f) level = 0.28f;  // the joint to the next plate, astride the edge
    for (int k = 0; k < 8; ++k) {
        float along = (static_cast<float>(k) + 0.5f) / 8.0f;
        for (auto [ru, rv] : {std::pair{along, 0.04f}, std::pair{0.04f, along}}) {
            float d = std::hypot(u - ru, v - rv);
            if (d < 0.011f) level = 0.72f - 25.0f * d;  // a rivet head, lit from above
            else if (d < 0.014f) level = 0.32f;
        }
    }
    return grey(level, 0.97f, 1.0f, 1.03f);
}

Texel glass(float u, float v, int, int) {
    float streak = 0.5f + 0.5f * std::sin(two_pi * 2.0f * (u + v));
    streak = streak * streak * streak * streak;
    float cloud = fractal_noise(u, v, 4, 3, 51);
    float level = 0.85f + 0.15f * streak;
    return {0.62f * level, 0.74f * level, 0.80f * level, 0.28f + 0.26f * streak + 0.06f * cloud};
}

Texel grass(float u, float v, int x, int y) {
    float patch = fractal_noise(u, v, 4, 3, 61);
    float detail = fractal_noise(u, v, 32, 3, 62) - 0.5f;
    float blade = grain(x, y, 63);
    float shade = 0.8f + 0.5f * detail + 0.35f * blade;
    float dry = std::clamp((patch - 0.55f) * 3.0f, 0.0f, 1.0f);  // yellowed patches
    return {(0.20f + 0.16f * dry) * shade, (0.38f + 0.04f * dry) * shade, (0.11f + 0.02f * dry) * shade};
}

Texel tiles(float u, float v, int x, int y) {
    int col = 0, row = 0;
    if (on_joint(u, v, 4, 4, 0.0f, 0.008f, col, row)) return grey(0.5f + 0.06f * grain(x, y, 71), 1.0f, 1.0f, 0.95f);
    float level = 0.80f * (0.94f + 0.12f * hash(col, row, 72)) + 0.04f * (fractal_noise(u, v, 16, 2, 73) - 0.5f) +
                  0.015f * grain(x, y, 74);
    return grey(level, 1.0f, 0.98f, 0.94f);
}

Texel road_lines(float u, float v, int x, int y) {
    Texel t = asphalt(u, v, x, y);
    auto within = [&](float lo, float hi) { return u >= lo && u < hi; };
    bool edge = within(0.04f, 0.056f) || within(0.944f, 0.96f);
    bool centre = within(0.4922f, 0.5078f) && v < 0.5f;
    if (!edge && !centre) return t;
    float paint = 0.86f - 0.18f * std::max(0.0f, fractal_noise(u, v, 16, 3, 81) - 0.55f) * 2.0f;  // worn in places
    return grey(paint + 0.03f * grain(x, y, 82), 1.0f, 1.0f, 0.93f);
}

std::uint8_t to_byte(float x) { return static_cast<std::uint8_t>(std::clamp(x, 0.0f, 1.0f) * 255.0f + 0.5f); }

template <class Pattern>
std::vector<std::uint8_t> fill(Pattern pattern) {
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float u = (static_cast<float>(x) + 0.5f) / n, v = (static_cast<float>(y) + 0.5f) / n;
            Texel t = pattern(u, v, x, y);
            std::uint8_t* out = &texels[(static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4];
            out[0] = to_byte(t.r);
            out[1] = to_byte(t.g);
            out[2] = to_byte(t.b);
            out[3] = to_byte(t.a);
        }
    return texels;
}

}  // namespace

bool is_surface_pattern(std::string_view name) {
    return std::find(surface_pattern_names.begin(), surface_pattern_names.end(), name) != surface_pattern_names.end();
}

std::vector<std::uint8_t> make_surface_pattern(std::string_view name) {
    if (name == "builtin:asphalt") return fill(asphalt);
    if (name == "builtin:concrete") return fill(concrete);
    if (name == "builtin:brick") return fill(brick);
    if (name == "builtin:metal") return fill(metal);
    if (name == "builtin:glass") return fill(glass);
    if (name == "builtin:grass") return fill(grass);
    if (name == "builtin:tiles") return fill(tiles);
    if (name == "builtin:road_lines") return fill(road_lines);
    return {};
}

}  // namespace rg
