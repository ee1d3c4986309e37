// The grenade on "Fire3": the press shows one grenade less and charges the strength meter, the
// release raises the throw, whose animation starts only when 100 ms of wall-clock time have
// passed since the last one began. The wall clock is the test's own.

#include <gtest/gtest.h>

#include "gun_fixture.hpp"

namespace game::test {
namespace {

struct GrenadeThrow : GunRig {
    GrenadeSlot& slot() { return *object("GrenadeSlot").get<GrenadeSlot>(); }
    float meter() { return object("Strength").get<rg::Image>()->fill_amount; }
    /// Presses "Fire3" for one frame, holds it `seconds` more, and lets go (one frame).
    void throw_after(double seconds) {
        fire3(true);
        frame();
        step(seconds);
        fire3(false);
        frame();
    }
};

struct ChargeCase {
    double held;
    float strength;
};

struct Charge : GrenadeThrow, ::testing::WithParamInterface<ChargeCase> {};

TEST_P(Charge, TheStrengthGrowsWithTheHoldUpToOne) {
    make_rig();
    frame();
    wall += 1.0;
    fire3(true);
    frame();
    EXPECT_FLOAT_EQ(zoom().buttonMultipler(), 1.0f) << "a press starts from full";
    EXPECT_EQ(object("GrenadeCount").get<rg::Text>()->text, "2");
    EXPECT_TRUE(gun->prepStrength);
    step(GetParam().held - kFrame);
    fire3(false);
    frame();
    EXPECT_NEAR(zoom().buttonMultipler(), GetParam().strength, 1e-4f);
    EXPECT_FALSE(gun->prepStrength);
    EXPECT_FLOAT_EQ(meter(), 0.0f) << "the meter empties at the release";
    EXPECT_TRUE(param("GrenadeThrow"));
}

INSTANTIATE_TEST_SUITE_P(Holds, Charge,
                         ::testing::Values(ChargeCase{0.5, 0.5f}, ChargeCase{0.2, 0.2f}, ChargeCase{1.0, 1.0f},
                                           ChargeCase{2.0, 1.0f}),
                         [](const ::testing::TestParamInfo<ChargeCase>& info) {
                             return std::to_string(static_cast<int>(info.param.held * 1000)) + "_ms";
                         });

TEST_F(GrenadeThrow, TheThrowAnimationThrowsOneGrenadeAndReturnsToRest) {
    make_rig();
    frame();
    wall += 1.0;
    throw_after(0.3);
    EXPECT_EQ(state(), "GrenadeThrow");
    EXPECT_FALSE(gun->flags.GrenadeThrow) << "the row ran and cleared the flag";
    EXPECT_DOUBLE_EQ(gun->lastThrow, wall);
    ASSERT_TRUE(run_until([&] { return find_including_inactive("Rig/Weapon/Thrower")->active_self(); }, 1.0));
    EXPECT_EQ(slot().grenadeQuantity, 2);
    step(0.04);
    EXPECT_FALSE(find_including_inactive("Rig/Weapon/Thrower")->active_self());
    ASSERT_TRUE(run_until([&] { return state() == "Idle"; }, 1.0));
    EXPECT_EQ(slot().grenadeQuantity, 2) << "one grenade per throw";
}

TEST_F(GrenadeThrow, WithoutGrenadesFire3DoesNothing) {
    make_rig();
    slot().grenadeQuantity = 0;
    frame();
    wall += 1.0;
    throw_after(0.5);
    EXPECT_FALSE(gun->prepStrength);
    EXPECT_FALSE(gun->flags.GrenadeThrow);
    EXPECT_FALSE(param("GrenadeThrow"));
    EXPECT_EQ(object("GrenadeCount").get<rg::Text>()->text, "0");
    EXPECT_FLOAT_EQ(zoom().buttonMultipler(), 1.0f);
}

TEST_F(GrenadeThrow, ASecondThrowInside100msWaitsForTheWallClock) {
    make_rig();
    frame();
    wall += 1.0;
    animator->set_enabled(false);  // the rows alone: no animation returns the flags
    throw_after(0.0);
    const double first = gun->lastThrow;
    EXPECT_DOUBLE_EQ(first, wall);
    EXPECT_FALSE(gun->flags.GrenadeThrow);
    animator->set_bool("GrenadeThrow", false);

    wall += 0.04;  // the second release, 40 ms of real time later
    throw_after(0.0);
    EXPECT_TRUE(gun->flags.GrenadeThrow) << "waiting";
    EXPECT_FALSE(param("GrenadeThrow"));
    wall = first + 0.0999;  // just short of 100 ms: not yet
    frame();
    EXPECT_TRUE(gun->flags.GrenadeThrow);
    EXPECT_DOUBLE_EQ(gun->lastThrow, first);
    wall = first + 0.1001;
    frame();
    EXPECT_FALSE(gun->flags.GrenadeThrow);
    EXPECT_TRUE(param("GrenadeThrow"));
    EXPECT_DOUBLE_EQ(gun->lastThrow, wall);
}

TEST_F(GrenadeThrow, GameTimeDoesNotOpenTheGate) {
    make_rig();
    frame();
    animator->set_enabled(false);
    throw_after(0.0);  // within 100 ms of the weapon's creation on the wall clock
    step(2.0);         // two seconds of game time, none of wall-clock time
    EXPECT_TRUE(gun->flags.GrenadeThrow);
    EXPECT_FALSE(param("GrenadeThrow"));
}

}  // namespace
}  // namespace game::test
