/*
 * Checks the built-in surface patterns as plain pixels, without drawing anything. Each name in the
 * engine's list goes through three parameterised tests: the image is repeatable and has the right
 * size, it tiles across both edges, and its alpha and brightness stay in range. Further tests
 * compare chosen patterns with expected brightness and colour, sample the road's markings, and
 * confirm that unlisted names give no image. All of them read texels through one small wrapper
 * that scales bytes to the range 0 to 1.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/surface_patterns.hpp"

namespace rg {
namespace {

constexpr int n = surface_pattern_size;

struct Image {
    std::vector<std::uint8_t> texels;
    // Texels lie row by row with four bytes each, so (x, y) starts at byte (y · n + x) · 4. x and
    // y must be below n and the channel below 4, as nothing here checks them.
    float at(int x, int y, int channel) const {
        return texels[(static_cast<std::size_t>(y) * n + static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(channel)] /
               255.0f;
    }
    /// Mean over a line of the colour difference between texel column (or row) `a` and `b`.
    float line_step(int a, int b, bool columns) const {
        float sum = 0.0f;
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 4; ++c)
                sum += std::fabs(columns ? at(a, i, c) - at(b, i, c) : at(i, a, c) - at(i, b, c));
        // Dividing by n alone averages over the line but leaves the four channels summed, so the
        // result can reach 4.
        return sum / n;
    }
    float mean(int channel) const {
        float sum = 0.0f;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) sum += at(x, y, channel);
        return sum / (n * n);
    }
};

Image make(std::string_view name) { return Image{make_surface_pattern(name)}; }

class SurfacePattern : public ::testing::TestWithParam<std::string_view> {};

TEST_P(SurfacePattern, IsTheSameSquareImageEveryTime) {
    Image a = make(GetParam()), b = make(GetParam());
    ASSERT_EQ(a.texels.size(), static_cast<std::size_t>(n) * n * 4);
    EXPECT_EQ(a.texels, b.texels);
    EXPECT_TRUE(is_surface_pattern(GetParam()));
}

TEST_P(SurfacePattern, MeetsItselfAcrossBothEdgesLikeAnyTwoNeighbours) {
    // The step from the last column to the first is one more step between neighbours: no
    // larger than the largest inside the image (a joint or a line of paint counts as one).
    Image image = make(GetParam());
    for (bool columns : {true, false}) {
        float largest_inside = 0.0f;
        // Stops at the pair n − 2, n − 1, leaving the wrap from n − 1 to 0 out of the limit it is
        // measured against.
        for (int i = 0; i + 1 < n; ++i) largest_inside = std::max(largest_inside, image.line_step(i, i + 1, columns));
        EXPECT_LE(image.line_step(n - 1, 0, columns), largest_inside) << (columns ? "u" : "v") << " edge";
    }
}

TEST_P(SurfacePattern, IsOpaqueExceptGlassAndNeverBlankOrBurntOut) {
    Image image = make(GetParam());
    bool glass = GetParam() == "builtin:glass";
    float lowest_alpha = 1.0f, highest_alpha = 0.0f, lowest = 1.0f, highest = 0.0f;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            lowest_alpha = std::min(lowest_alpha, image.at(x, y, 3));
            highest_alpha = std::max(highest_alpha, image.at(x, y, 3));
            float level = (image.at(x, y, 0) + image.at(x, y, 1) + image.at(x, y, 2)) / 3.0f;
            lowest = std::min(lowest, level);
            highest = std::max(highest, level);
        }
    if (glass) {
        EXPECT_GE(lowest_alpha, 0.24f);
        EXPECT_LE(highest_alpha, 0.62f);
    } else {
        // Byte 255 divided by 255 is exactly 1, and no texel can exceed it, so a lowest alpha of 1
        // proves that every texel is opaque.
        EXPECT_EQ(lowest_alpha, 1.0f);
    }
    EXPECT_GT(lowest, 0.02f) << "no black texels";
    EXPECT_LT(highest, 0.98f) << "no white texels: a tint must still show";
    EXPECT_GT(highest - lowest, 0.08f) << "a surface, not a flat colour";
}

// Drops the 8 characters of "builtin:", whose colon GoogleTest would not accept in a test name.
INSTANTIATE_TEST_SUITE_P(EachName, SurfacePattern, ::testing::ValuesIn(surface_pattern_names),
                         [](const auto& info) { return std::string(info.param.substr(8)); });

TEST(SurfacePatterns, ReadAsWhatTheyAre) {
    struct Case {
        std::string_view name;
        float lo, hi;  // mean brightness
    };
    const Case cases[] = {{"builtin:asphalt", 0.1f, 0.3f},   {"builtin:concrete", 0.5f, 0.7f},
                          {"builtin:brick", 0.2f, 0.45f},    {"builtin:metal", 0.45f, 0.65f},
                          {"builtin:tiles", 0.65f, 0.85f},   {"builtin:grass", 0.15f, 0.4f},
                          {"builtin:road_lines", 0.15f, 0.35f}};
    for (const Case& c : cases) {
        Image image = make(c.name);
        float level = (image.mean(0) + image.mean(1) + image.mean(2)) / 3.0f;
        EXPECT_GE(level, c.lo) << c.name;
        EXPECT_LE(level, c.hi) << c.name;
    }
    Image brick = make("builtin:brick"), grass = make("builtin:grass");
    EXPECT_GT(brick.mean(0), 1.5f * brick.mean(1)) << "brick is red";
    EXPECT_GT(grass.mean(1), 1.3f * grass.mean(0)) << "grass is green";
    // The road's lines: paint near both sides and in the middle, bright against the asphalt.
    Image road = make("builtin:road_lines");
    // Picks the single texel under (u, v), without filtering. Both must stay below 1, since 1
    // would give index n, past the last column or row.
    auto texel_level = [&](float u, float v) {
        int x = static_cast<int>(u * n), y = static_cast<int>(v * n);
        return (road.at(x, y, 0) + road.at(x, y, 1) + road.at(x, y, 2)) / 3.0f;
    };
    // 0.048 and 0.952 lie equally far from the two sides, so these two checks cover the edge lines
    // as a mirrored pair.
    EXPECT_GT(texel_level(0.048f, 0.7f), 0.6f);
    EXPECT_GT(texel_level(0.952f, 0.7f), 0.6f);
    EXPECT_GT(texel_level(0.5f, 0.25f), 0.6f) << "a dash";
    EXPECT_LT(texel_level(0.5f, 0.75f), 0.45f) << "its gap";
}

TEST(SurfacePatterns, OtherNamesAreNone) {
    // Names must match in full: a capital letter, a lost prefix or a trailing space is enough to
    // make one unknown.
    for (std::string_view name : {"", "builtin:radial", "builtin:Brick", "brick", "builtin:brick "}) {
        EXPECT_FALSE(is_surface_pattern(name)) << name;
        EXPECT_TRUE(make_surface_pattern(name).empty()) << name;
    }
}

}  // namespace
}  // namespace rg
