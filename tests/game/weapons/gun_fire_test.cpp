// The weapon played through its animator: the clips' events set the rate of fire and the
// reloads, the controller only chooses the state. Held trigger, single fire, reload, empty
// reload, the shotgun's shells, dry fire and the mode switch, each frame by frame.

#include <string>

#include <gtest/gtest.h>

#include "gun_fixture.hpp"

namespace game::test {
namespace {

// Plays the weapon from input to result: a test queues button events, the controller turns them
// into flags and then Animator parameters, the clips advance, and their events call back into the
// controller to fire, refill or return to rest. Flags therefore show what the controller has
// chosen, parameters what the Animator has been told, and state() where the clips have got to;
// these can differ by a frame. Waiting times are picked around the event times in gun_fixture.hpp,
// so changing a clip there can move these checks. shots() is a plain difference in `clip`, valid
// only while no reload comes between.
int shots(const Gun_Controller& gun, int before) { return before - gun.clip; }

class HeldTrigger : public GunRig, public ::testing::WithParamInterface<float> {
public:
    HeldTrigger() : GunRig(WeaponKind{.fireCycle = GetParam()}) {}
};

TEST_P(HeldTrigger, FiresAtTheRateItsClipSetsUntilLetGo) {
    make_rig();
    frame();
    fire1(true);
    frame();
    EXPECT_EQ(state(), "Fire");
    EXPECT_TRUE(param("Fire"));
    step(0.98);  // one second of holding in all
    // Even the faster cycle stays within the clip: 1 s at 0.05 s is about 20 of 30 rounds, so no
    // reload upsets the count. The tolerance of one shot covers where the second begins and ends
    // within a cycle.
    const int fired = shots(*gun, 30);
    EXPECT_NEAR(fired, 1.0 / GetParam(), 1.0) << "cycle " << GetParam();
    EXPECT_TRUE(param("Fire")) << "written true every frame it is held";

    fire1(false);
    frame();
    EXPECT_TRUE(gun->flags.Idle);
    EXPECT_FALSE(param("Fire")) << "the rest row writes Fire false";
    step(0.5);
    EXPECT_EQ(state(), "Idle");
    EXPECT_EQ(shots(*gun, 30), fired) << "no shot after release";
}

INSTANTIATE_TEST_SUITE_P(Cycles, HeldTrigger, ::testing::Values(0.1f, 0.05f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // Turns seconds per shot into a rate: 60 / 0.1 gives
                             // "600_rounds_a_minute". Adding 0.5 keeps float error from truncating
                             // it to 599.
                             return std::to_string(static_cast<int>(60.0f / info.param + 0.5f)) + "_rounds_a_minute";
                         });

class SingleFire : public GunRig {
public:
    SingleFire() : GunRig(WeaponKind{.automatic = false, .fireCycle = 0.15f}) {}
};

TEST_F(SingleFire, FiresOncePerPressHowLongEverItIsHeld) {
    make_rig(R"(, "singleFireWeapon": true)");
    frame();
    fire1(true);
    frame();
    EXPECT_TRUE(param("AltFire"));
    // Long enough for six cycles of 0.15 s, so a weapon that repeated would show it.
    step(1.0);
    EXPECT_EQ(shots(*gun, 30), 1);
    EXPECT_EQ(state(), "Idle") << "AltFireToIdle returned the weapon to rest";
    fire1(false);
    frame();
    for (int press = 2; press <= 4; ++press) {
        fire1(true);
        // Outlasts the 0.15 s shot, so each press finds the weapon back at rest.
        step(0.2);
        fire1(false);
        step(0.1);
        EXPECT_EQ(shots(*gun, 30), press);
    }
}

TEST_F(SingleFire, APressWhileTheShotStillPlaysIsNotWrittenAgain) {
    make_rig(R"(, "singleFireWeapon": true)");
    frame();
    fire1(true);
    frame();
    EXPECT_TRUE(param("AltFire"));
    fire1(false);  // letting go rests at once (the pointer went up)
    frame();
    EXPECT_FALSE(param("AltFire"));
    // A second press (another finger) while the shot still plays: the row is skipped.
    animator->play("Fire");
    fire1(true);
    frame();
    // The flag goes up although the parameter does not: the state gate holds back the write to the
    // Animator, not the controller's choice.
    EXPECT_TRUE(gun->flags.AltFire);
    EXPECT_FALSE(param("AltFire")) << "row skipped while the state is Fire";
}

TEST_F(GunRig, ReloadRefillsTheClipThroughAddAmmoAndReturnsToRest) {
    make_rig();
    frame();
    gun->clip = 10;
    reload(true);
    frame();
    reload(false);
    EXPECT_EQ(state(), "Reload");
    // About 0.52 s into the clip: past the sound event at 0.1 s, short of AddAmmo at 0.8 s.
    step(0.5);
    EXPECT_EQ(gun->clip, 10) << "the clip fills at the clip's AddAmmo, not before";
    EXPECT_TRUE(playing("Rig/Weapon/ReloadSound"));
    ASSERT_TRUE(run_until([&] { return gun->clip == 30; }, 1.0));
    EXPECT_EQ(engine.log().count("AddAmmo"), 1u);
    EXPECT_EQ(gun->AmmoReserve, 90) << "the reserve is never spent";
    // AddAmmo comes at 0.8 s and ReloadToIdle at 0.95 s, so the weapon needs this extra time to
    // reach rest.
    step(0.3);
    EXPECT_FALSE(gun->flags.Reload);
    EXPECT_EQ(state(), "Idle");
}

TEST_F(GunRig, ReloadWithAFullClipStartsNothing) {
    make_rig();
    frame();
    reload(true);
    frame();
    EXPECT_TRUE(gun->flags.Idle);
    // The key stays down for longer than the whole 1 s reload clip, so a reload that did start
    // would have logged its AddAmmo by now.
    step(1.5);
    EXPECT_EQ(engine.log().count("AddAmmo"), 0u);
    EXPECT_EQ(state(), "Idle");
}

TEST_F(GunRig, WithoutReserveNoReloadEverStarts) {
    make_rig();
    // The reserve only decides whether a reload may start. With 90 in it, an empty clip would
    // reload by itself.
    gun->AmmoReserve = 0;
    frame();
    gun->clip = 0;
    reload(true);
    step(2.0);
    EXPECT_EQ(state(), "Idle");
    EXPECT_FALSE(gun->flags.EmptyReload);
    EXPECT_EQ(gun->clip, 0);
}

TEST_F(GunRig, EmptyingTheClipStartsTheEmptyReloadAndHoldingFiresOnAfterIt) {
    make_rig();
    frame();
    gun->clip = 3;
    fire1(true);
    ASSERT_TRUE(run_until([&] { return state() == "EmptyReload"; }, 1.0));
    EXPECT_EQ(gun->clip, 0);
    EXPECT_TRUE(gun->flags.EmptyReload);
    ASSERT_TRUE(run_until([&] { return gun->clip == 30; }, 1.5));
    EXPECT_EQ(engine.log().count("AddAmmo"), 1u);
    // ReloadToIdle follows AddAmmo by 0.15 s, which leaves roughly 0.35 s for firing at 0.1 s a
    // shot.
    step(0.5);
    EXPECT_LT(gun->clip, 30) << "still held: firing goes on with the new clip";
}

TEST_F(GunRig, AnEmptyClipReloadsOnItsOwnWithoutATriggerPull) {
    make_rig();
    frame();
    gun->clip = 0;
    frame();
    EXPECT_TRUE(gun->flags.EmptyReload);
    frame();
    EXPECT_EQ(state(), "EmptyReload") << "the parameters follow on the next frame";
    step(1.3);
    EXPECT_EQ(gun->clip, 30);
}

class Shotgun : public GunRig {
public:
    Shotgun() : GunRig(WeaponKind{.automatic = false, .shotgun = true, .fireCycle = 0.8f}) {}
};

TEST_F(Shotgun, ReloadsShellByShellAndEndsWhenTheClipIsFull) {
    make_rig(R"(, "singleFireWeapon": true, "IsShotgun": true)");
    gun->AmmoQuantity = 6;
    frame();
    gun->clip = 3;
    reload(true);
    frame();
    reload(false);
    ASSERT_TRUE(run_until([&] { return gun->flags.ReloadLoop; }, 1.0));
    // The flag was raised by an event inside the "Reload" clip; the Animator moves to "ReloadLoop"
    // only once the parameter has been written.
    EXPECT_EQ(state(), "Reload");
    ASSERT_TRUE(run_until([&] { return gun->clip == 4; }, 1.0));
    EXPECT_TRUE(gun->flags.ReloadLoop);
    EXPECT_FALSE(gun->flags.EndReload);
    // Each 0.5 s loop adds a shell at 0.4 s, so the two still missing arrive within about a
    // second.
    ASSERT_TRUE(run_until([&] { return gun->clip == 6; }, 2.0));
    EXPECT_FALSE(gun->flags.ReloadLoop) << "the third shell ends the loop";
    EXPECT_TRUE(gun->flags.EndReload);
    EXPECT_EQ(engine.log().count("AddShotgunAmmo"), 3u);
    ASSERT_TRUE(run_until([&] { return state() == "Idle"; }, 1.0));
    EXPECT_FALSE(gun->flags.EndReload);
    EXPECT_EQ(gun->clip, 6);
}

TEST_F(GunRig, AfterIsEmptyEveryPressDryFires) {
    make_rig();
    gun->AmmoReserve = 0;
    frame();
    gun->clip = 2;
    fire1(true);
    // Two rounds at 0.1 s a shot are gone early in this wait, so the trigger is then held on an
    // empty weapon for most of it.
    step(0.5);
    EXPECT_EQ(gun->clip, 0);
    EXPECT_TRUE(gun->flags.isEmpty);
    EXPECT_FALSE(playing("Rig/Weapon/DryFireSound")) << "holding on does not dry-fire";
    fire1(false);
    step(0.2);
    fire1(true);
    frame();
    EXPECT_TRUE(gun->flags.DryFire);
    EXPECT_TRUE(playing("Rig/Weapon/DryFireSound"));
    EXPECT_EQ(state(), "DryFire");
    fire1(false);
    step(0.3);
    EXPECT_FALSE(gun->flags.DryFire) << "DryFireToIdle";
    EXPECT_EQ(state(), "Idle");
    EXPECT_TRUE(gun->flags.isEmpty) << "never cleared";
}

TEST_F(GunRig, TheFireSoundStopsASecondAfterTheTriggerMeetsAnEmptyWeapon) {
    make_rig();
    gun->AmmoReserve = 0;
    frame();
    gun->clip = 1;
    gun->FireSound->loop = true;  // outlasts the stop
    fire1(true);
    ASSERT_TRUE(run_until([&] { return gun->clip == 0; }, 0.5));
    frame();  // held on the empty weapon: the stop starts
    fire1(false);
    frame();
    EXPECT_TRUE(playing("Rig/Weapon/FireSound"));
    // With the frame above, about 0.92 s have passed since the stop began; the next step brings it
    // to about 1.12 s. Letting go of the trigger neither cancels the stop nor hurries it.
    step(0.9);
    EXPECT_TRUE(playing("Rig/Weapon/FireSound"));
    step(0.2);
    EXPECT_FALSE(playing("Rig/Weapon/FireSound"));
}

TEST_F(GunRig, TheModeSwitchDropsItsFlagsAfterAFifthOfASecond) {
    make_rig(R"(, "HasAlternateFireMode": true)");
    frame();
    tap(rg::Key::x);
    frame();
    EXPECT_TRUE(gun->flags.AltToAndFrom);
    EXPECT_TRUE(gun->flags.SwitchToAlt1);
    EXPECT_TRUE(param("AltToAndFrom"));
    // Together the two steps bracket the 0.2 s limit: the flags are still up at 0.16 s and down by
    // 0.22 s.
    step(0.16);
    EXPECT_TRUE(gun->flags.AltToAndFrom);
    step(0.06);
    EXPECT_FALSE(gun->flags.AltToAndFrom);
    // The second mode fires one round per press.
    fire1(true);
    // Covers five cycles of the looping "Fire" clip, so one shot shows that the mode, not the
    // clip, limits the fire.
    step(0.5);
    EXPECT_EQ(shots(*gun, 30), 1);
}

TEST_F(GunRig, TheShotgunsSecondModeMovesTheSecondLayerIn) {
    make_rig(R"(, "HasAlternateFireMode": true, "IsShotgun": true)");
    frame();
    tap(rg::Key::x);
    frame();
    EXPECT_EQ(state(), "AlternateTo");
    // The layer weight changes at the event 0.15 s into the 0.2 s clip, so this wait takes in the
    // whole switch.
    step(0.3);
    EXPECT_FLOAT_EQ(animator->layer_weight(1), 1.0f);
    EXPECT_FALSE(gun->flags.AlternateTo);
    // Outlasts the switching clip, unlike AlternateTo, and is down again once the second tap has
    // brought the weapon back.
    EXPECT_TRUE(gun->flags.SwitchToAlt2);
    tap(rg::Key::x);
    frame();
    EXPECT_EQ(state(), "AlternateFrom");
    step(0.3);
    EXPECT_FLOAT_EQ(animator->layer_weight(1), 0.0f);
    EXPECT_FALSE(gun->flags.AlternateFrom);
    EXPECT_FALSE(gun->flags.SwitchToAlt2);
}

}  // namespace
}  // namespace game::test
