#include <cmath>

#include <gtest/gtest.h>

#include "engine/anim/animation_curve.hpp"

namespace rg::test {
namespace {

TEST(AnimationCurve, EmptyCurveReadsZeroAndOneKeyReadsItsValueEverywhere) {
    EXPECT_EQ(AnimationCurve().evaluate(3.0f), 0.0f);
    const AnimationCurve one({{2.0f, 7.5f, 100.0f, -100.0f}});
    for (float t : {-10.0f, 0.0f, 2.0f, 50.0f}) EXPECT_EQ(one.evaluate(t), 7.5f) << t;
    EXPECT_EQ(AnimationCurve::constant(4.0f).evaluate(-3.0f), 4.0f);
}

TEST(AnimationCurve, HermiteSegmentFollowsValuesAndTangents) {
    // Zero tangents: smoothstep, so the middle is the midpoint and the quarter is 0.15625.
    const AnimationCurve ease = AnimationCurve::ease_in_out(0.0f, 0.0f, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(ease.evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ease.evaluate(0.25f), 0.15625f);
    // Linear: tangents equal to the slope give a straight line.
    const AnimationCurve line = AnimationCurve::linear(1.0f, 2.0f, 3.0f, 6.0f);
    EXPECT_FLOAT_EQ(line.evaluate(1.5f), 3.0f);
    EXPECT_FLOAT_EQ(line.evaluate(2.5f), 5.0f);
    // Same end values, tangent 3 out of the first key: h10 * dt * 3 = 0.125 * 3 above smoothstep.
    const AnimationCurve steep({{0.0f, 0.0f, 0.0f, 3.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(steep.evaluate(0.5f), 0.5f + 0.375f);
    // An in-tangent shapes the segment arriving at its key: h11 = -0.125 at the middle.
    const AnimationCurve arriving({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 2.0f, 0.0f}});
    EXPECT_FLOAT_EQ(arriving.evaluate(0.5f), 0.5f - 0.25f);
    // A non-finite tangent holds the earlier key's value until the next key.
    const AnimationCurve step({{0.0f, 1.0f, 0.0f, INFINITY}, {1.0f, 5.0f, 0.0f, 0.0f}});
    EXPECT_EQ(step.evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, KeysGivenOutOfOrderAreSortedAndAddKeyInsertsInPlace) {
    AnimationCurve c({{1.0f, 10.0f, 0, 0}, {0.0f, 0.0f, 0, 0}});
    EXPECT_EQ(c.keys().front().time, 0.0f);
    EXPECT_EQ(c.add_key({0.5f, 3.0f, 0, 0}), 1u);
    EXPECT_FLOAT_EQ(c.evaluate(0.5f), 3.0f);
}

struct WrapCase {
    WrapMode pre, post;
    float t;
    float expected;
};

class CurveWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(CurveWrap, OutsideTheKeysTheWrapModeDecides) {
    // A line from (1, 0) to (3, 2): value = t - 1 inside.
    AnimationCurve c = AnimationCurve::linear(1.0f, 0.0f, 3.0f, 2.0f);
    c.pre_wrap = GetParam().pre;
    c.post_wrap = GetParam().post;
    EXPECT_NEAR(c.evaluate(GetParam().t), GetParam().expected, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(AnimationCurve, CurveWrap,
                         ::testing::Values(WrapCase{WrapMode::clamp, WrapMode::clamp, 10.0f, 2.0f},
                                           WrapCase{WrapMode::clamp, WrapMode::clamp, -10.0f, 0.0f},
                                           WrapCase{WrapMode::clamp, WrapMode::loop, 3.5f, 0.5f},
                                           WrapCase{WrapMode::clamp, WrapMode::loop, 7.25f, 0.25f},
                                           WrapCase{WrapMode::loop, WrapMode::clamp, 0.5f, 1.5f},
                                           WrapCase{WrapMode::clamp, WrapMode::ping_pong, 3.5f, 1.5f},
                                           WrapCase{WrapMode::clamp, WrapMode::ping_pong, 5.5f, 0.5f},
                                           WrapCase{WrapMode::ping_pong, WrapMode::clamp, 0.0f, 1.0f},
                                           WrapCase{WrapMode::loop, WrapMode::loop, -1.0f, 0.0f}));

}  // namespace
}  // namespace rg::test
