/*
 * Passes materials through as_glass under the clear, cracked, none and hidden looks and compares
 * the result with a table of expected values. Each row gives the look and the incoming blend and
 * alpha first, then the blend, alpha and texture that must come out. A second test checks the
 * ready-made material that plain_glass_material returns.
 */
#include <gtest/gtest.h>

#include "engine/render_data/render_adjuster.hpp"

namespace rg {
namespace {

struct GlassCase {
    const char* what;
    GlassLook look;
    BlendMode blend;
    float alpha;
    BlendMode drawn_blend;
    float drawn_alpha;
    const char* drawn_texture;
};

TEST(GlassLookTest, GlassCapsOrRaisesAlphaAndBlendsWhileNoneAndHiddenLeaveTheMaterial) {
    // Clear turns an opaque 1.0 into 0.35 but leaves 0.2 alone. Cracked has a floor of 0.6
    // instead: 0.38 rises to it, while a blended 0.8 stays.
    const GlassCase cases[] = {
        {"clear caps alpha", GlassLook::clear, BlendMode::opaque, 1.0f, BlendMode::alpha, 0.35f, "builtin:radial"},
        {"clear keeps a lower alpha", GlassLook::clear, BlendMode::alpha, 0.2f, BlendMode::alpha, 0.2f, "builtin:radial"},
        {"cracked takes an opaque pane as 0.35, then raises it", GlassLook::cracked, BlendMode::opaque, 1.0f,
         BlendMode::alpha, 0.6f, "builtin:cracks"},
        {"cracked raises a thin pane", GlassLook::cracked, BlendMode::alpha, 0.38f, BlendMode::alpha, 0.6f,
         "builtin:cracks"},
        {"cracked keeps a thicker one", GlassLook::cracked, BlendMode::alpha, 0.8f, BlendMode::alpha, 0.8f,
         "builtin:cracks"},
        {"none", GlassLook::none, BlendMode::additive, 1.0f, BlendMode::additive, 1.0f, "builtin:radial"},
        {"hidden", GlassLook::hidden, BlendMode::opaque, 1.0f, BlendMode::opaque, 1.0f, "builtin:radial"},
    };
    for (const GlassCase& c : cases) {
        SCOPED_TRACE(c.what);
        Material m;
        m.blend = c.blend;
        m.colour = {0.2f, 0.4f, 0.6f, c.alpha};
        // A row that expects this same texture back shows it was left alone; the cracked rows
        // expect it replaced.
        m.texture = "builtin:radial";
        Material drawn = as_glass(m, c.look);
        EXPECT_EQ(drawn.blend, c.drawn_blend);
        EXPECT_FLOAT_EQ(drawn.colour.a, c.drawn_alpha);
        EXPECT_EQ(drawn.texture, c.drawn_texture);
        EXPECT_EQ(drawn.colour.r, 0.2f) << "glass keeps the colour";
    }
}

TEST(GlassLookTest, PlainGlassIsPaleSeeThroughAndBlended) {
    Material m = plain_glass_material();
    EXPECT_EQ(m.blend, BlendMode::alpha);
    EXPECT_LT(m.colour.a, 0.5f);
    EXPECT_GT(m.colour.b, m.colour.r) << "pale blue";
    EXPECT_TRUE(m.texture.empty());
}

}  // namespace
}  // namespace rg
