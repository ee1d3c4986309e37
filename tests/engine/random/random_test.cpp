/*
 * Checks the random generator through properties of its draws rather than through fixed expected
 * numbers. Every generator gets a constant seed, so a run repeats exactly, and the loops are long
 * enough to come close to the edges of each range or shape.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/random/random.hpp"

namespace rg::test {
namespace {

TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        std::uint32_t x = a.next_u32();
        EXPECT_EQ(x, b.next_u32());
        // Two seeds may agree on single draws, so one difference in a hundred is enough.
        differs |= x != c.next_u32();
    }
    EXPECT_TRUE(differs);
    a.reseed(7);
    b.reseed(7);
    EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
}

TEST(Random, IntegerDrawsExcludeTheUpperBoundAndReachEveryOtherValue) {
    Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(2, 7);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 7);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{2, 3, 4, 5, 6}));
    // An empty or reversed integer range gives its lower bound.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 1), 5);
    // The width of this range, 2^32 - 1, does not fit in an int.
    int wide = r.range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

TEST(Random, FloatDrawsIncludeBothBounds) {
    Random r(3);
    float lo = 1.0f, hi = 1.0f;
    for (int i = 0; i < 200000; ++i) {
        float v = r.range(-1.0f, 1.0f);
        ASSERT_GE(v, -1.0f);
        ASSERT_LE(v, 1.0f);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    // Each end band is 0.001 of a width of 2, so about 100 of the 200000 draws should land in it.
    EXPECT_LT(lo, -0.999f);
    EXPECT_GT(hi, 0.999f);
    EXPECT_EQ(r.range(2.5f, 2.5f), 2.5f);
    float swapped = r.range(3.0f, 1.0f);
    EXPECT_GE(swapped, 1.0f);
    EXPECT_LE(swapped, 3.0f);
}

TEST(Random, GeometricDrawsStayInsideTheirShapes) {
    Random r(9);
    for (int i = 0; i < 1000; ++i) {
        glm::vec3 p = r.inside_unit_sphere();
        EXPECT_LE(p.x * p.x + p.y * p.y + p.z * p.z, 1.0f);
        glm::vec3 d = r.on_unit_sphere();
        EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 1.0f, 1e-5f);
        glm::vec2 c = r.inside_unit_circle();
        EXPECT_LE(c.x * c.x + c.y * c.y, 1.0f);
    }
}

}  // namespace
}  // namespace rg::test
