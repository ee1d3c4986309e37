// The batch's runs: quads sharing a texture make one draw call, flat fills ride on a texture
// with a white texel, and clear colours add nothing.

#include <gtest/gtest.h>

#include "engine/render/overlay/quad_batch.hpp"

namespace rg::test {
namespace {

// Feeds textured quads and flat fills to a batch and checks the runs and vertices that come out.
// The fixture sets the white texture before a test body runs, because a fill that cannot stay on
// the current texture goes there. A quad takes six vertices, so run lengths and offsets here are
// multiples of six.
const BatchTexture white{1, {0.5f, 0.5f}};
const BatchTexture atlas{2, {0.9f, 0.1f}};
// Negative coordinates stand for having no white texel, so a fill cannot share this texture's run.
const BatchTexture sprite{3, {-1.0f, -1.0f}};
const QuadCorners unit = corners_of({0, 0}, {1, 1});

struct QuadBatchTest : ::testing::Test {
    QuadBatch batch;
    QuadBatchTest() { batch.set_white_texture(white); }
};

TEST_F(QuadBatchTest, FillsBetweenGlyphsStayOnTheAtlasAndUseItsWhiteTexel) {
    batch.fill(unit, Color::white());
    batch.quad(unit, {}, Color::white(), atlas);
    batch.fill(unit, Color::black());
    batch.quad(unit, {}, Color::white(), atlas);
    ASSERT_EQ(batch.runs().size(), 2u);
    EXPECT_EQ(batch.runs()[0].texture, white);
    EXPECT_EQ(batch.runs()[1].texture, atlas);
    // Glyph, black fill and glyph at 6 vertices each make 18, which holds only if the fill joins
    // the atlas run.
    EXPECT_EQ(batch.runs()[1].vertex_count, 18);
    // Index 12 is the black fill's first vertex, after 6 for the white fill and 6 for the first
    // glyph.
    const OverlayVertex& fill_vertex = batch.vertices()[12];
    EXPECT_EQ(fill_vertex.u, 0.9f);
    EXPECT_EQ(fill_vertex.v, 0.1f);
}

TEST_F(QuadBatchTest, ASpriteWithoutAWhiteTexelSendsTheNextFillBackToTheWhiteTexture) {
    batch.quad(unit, {}, Color::white(), sprite);
    batch.fill(unit, Color::white());
    ASSERT_EQ(batch.runs().size(), 2u);
    EXPECT_EQ(batch.runs()[1].texture, white);
    EXPECT_EQ(batch.runs()[1].first_vertex, 6);
}

TEST_F(QuadBatchTest, QuadsAreTwoCounterClockwiseTrianglesWithTheirCornersUvAndColour) {
    const Color c{0.1f, 0.2f, 0.3f, 0.4f};
    batch.quad(corners_of({10, 20}, {30, 60}), UvRect{{0, 1}, {0.5f, 0}}, c, sprite);
    const auto& v = batch.vertices();
    ASSERT_EQ(v.size(), 6u);
    // Both triangles share the diagonal from (10, 20) to (30, 60).
    const float expected[6][4] = {{10, 20, 0, 1}, {30, 20, 0.5f, 1}, {30, 60, 0.5f, 0},
                                  {10, 20, 0, 1}, {30, 60, 0.5f, 0}, {10, 60, 0, 0}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(v[i].x, expected[i][0]);
        EXPECT_EQ(v[i].y, expected[i][1]);
        EXPECT_EQ(v[i].u, expected[i][2]);
        EXPECT_EQ(v[i].v, expected[i][3]);
        EXPECT_EQ(v[i].a, 0.4f);
    }
}

TEST_F(QuadBatchTest, ClearColoursAddNothingAndClearEmptiesTheBatch) {
    batch.fill(unit, Color::clear());
    // Alpha 0 alone makes a colour clear, even with the other channels full.
    batch.quad(unit, {}, Color{1, 1, 1, 0}, atlas);
    EXPECT_TRUE(batch.empty());
    batch.fill(unit, Color::white());
    batch.clear();
    EXPECT_TRUE(batch.empty());
    EXPECT_TRUE(batch.runs().empty());
}

}  // namespace
}  // namespace rg::test
