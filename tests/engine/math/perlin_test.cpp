// Perlin noise: its range, its lattice, its smoothness, and that it repeats exactly.

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/math/perlin.hpp"

namespace rg::test {
namespace {

TEST(PerlinNoise, StaysWithinZeroToOneAndWandersBothWaysAroundTheMiddle) {
    float lowest = 1.0f, highest = 0.0f;
    double sum = 0.0;
    int samples = 0;
    for (float y = -3.0f; y <= 3.0f; y += 0.37f)
        for (float x = -40.0f; x <= 40.0f; x += 0.013f) {
            const float n = perlin_noise(x, y);
            ASSERT_GE(n, 0.0f) << x << ", " << y;
            ASSERT_LE(n, 1.0f) << x << ", " << y;
            lowest = std::min(lowest, n);
            highest = std::max(highest, n);
            sum += n;
            ++samples;
        }
    EXPECT_LT(lowest, 0.25f);
    EXPECT_GT(highest, 0.75f);
    EXPECT_NEAR(sum / samples, 0.5, 0.05);
}

TEST(PerlinNoise, ReadsOneHalfOnEveryWholeNumberPoint) {
    for (int y = -5; y <= 5; ++y)
        for (int x = -300; x <= 300; x += 7)
            EXPECT_EQ(perlin_noise(static_cast<float>(x), static_cast<float>(y)), 0.5f) << x << ", " << y;
}

TEST(PerlinNoise, NeighbouringInputsGiveNeighbouringValues) {
    // The gradients are at most about 2.2 per unit; a step of 0.001 moves the value by far less
    // than a jump would.
    for (float x = -10.0f; x < 10.0f; x += 0.001f) ASSERT_LT(std::fabs(perlin_noise(x + 0.001f, 0.3f) - perlin_noise(x, 0.3f)), 0.005f) << x;
}

TEST(PerlinNoise, IsTheSameForTheSameInputAndRepeatsEvery256Units) {
    for (float x = 0.05f; x < 20.0f; x += 0.71f) {
        EXPECT_EQ(perlin_noise(x, 1.3f), perlin_noise(x, 1.3f));
        EXPECT_NEAR(perlin_noise(x, 1.3f), perlin_noise(x + 256.0f, 1.3f), 1e-4f) << x;
        EXPECT_NEAR(perlin_noise(x, 1.3f), perlin_noise(x, 1.3f - 256.0f), 1e-4f) << x;
    }
}

TEST(PerlinNoise, ChangesAlongTheTimeLineUsedForBobbing) {
    // Objects sample (game time, 0); the line y = 0 must not be flat.
    float lowest = 1.0f, highest = 0.0f;
    for (float t = 0.0f; t < 20.0f; t += 0.02f) {
        lowest = std::min(lowest, perlin_noise(t, 0.0f));
        highest = std::max(highest, perlin_noise(t, 0.0f));
    }
    EXPECT_LT(lowest, 0.35f);
    EXPECT_GT(highest, 0.65f);
}

TEST(PerlinNoise, NonFiniteAndHugeInputsReadSafely) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(perlin_noise(nan, 0.0f), 0.5f);
    EXPECT_EQ(perlin_noise(0.0f, inf), 0.5f);
    EXPECT_EQ(perlin_noise(-inf, -inf), 0.5f);
    const float big = perlin_noise(3.0e9f, -7.0e12f);
    EXPECT_GE(big, 0.0f);
    EXPECT_LE(big, 1.0f);
}

}  // namespace
}  // namespace rg::test
