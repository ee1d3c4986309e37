/*
 * Turns materials into glass on a copy, so the caller's own material is left as it was.
 */
#include "engine/render_data/render_adjuster.hpp"

#include <algorithm>

namespace rg {

namespace {

constexpr float clear_glass_alpha = 0.35f;
constexpr float cracked_glass_alpha = 0.6f;
constexpr const char* cracks_texture = "builtin:cracks";
constexpr Color plain_glass_colour{0.75f, 0.88f, 0.95f, 0.45f};

}  // namespace

Material as_glass(Material material, GlassLook look) {
    if (look != GlassLook::clear && look != GlassLook::cracked) return material;
    material.blend = BlendMode::alpha;
    float& alpha = material.colour.a;
    if (look == GlassLook::cracked) {
        material.texture = cracks_texture;
        // An opaque material starts from 0.35 and so ends at 0.6; one already at 0.8 keeps 0.8,
        // and 0.2 rises to 0.6.
        alpha = std::max(alpha < 1.0f ? alpha : clear_glass_alpha, cracked_glass_alpha);
    } else {
        alpha = std::min(alpha, clear_glass_alpha);
    }
    return material;
}

Material plain_glass_material() {
    Material m;
    m.colour = plain_glass_colour;
    m.blend = BlendMode::alpha;
    return m;
}

}  // namespace rg
