// The callbacks the weapon's clips call by name: the returns to rest (to aiming while "Fire2"
// is held), the shell-by-shell count, the layer weight of the second mode, the pieces shown
// for a moment, the sounds and the player's movement sounds.

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/messages.hpp"
#include "game/view/player_movement.hpp"
#include "gun_fixture.hpp"

namespace game::test {
namespace {

// Tests of weapon callbacks one at a time: each builds the rig, runs a frame or two, sends a
// callback's name to "Rig/Weapon" as a clip event would, and compares what changed. Flags are
// checked straight after the call, because another frame would let the controller choose its state
// anew. Tables drive the flag, piece and sound tests, so covering another such callback usually
// means adding a row. flags_of and names_of turn flag names into GunStateFlags and back; a name
// that matches no flag sets nothing.
GunStateFlags flags_of(const std::vector<std::string>& names) {
    GunStateFlags f;
    for (const std::string& name : names)
        GunStateFlags::for_each([&](std::string_view flag, bool GunStateFlags::*member) {
            if (flag == name) f.*member = true;
        });
    return f;
}

// The names come out in the order of for_each, not the order a table row lists them, so two equal
// sets give equal strings. With no flag set the result is "{}".
std::string names_of(const GunStateFlags& f) {
    std::string out;
    GunStateFlags::for_each([&](std::string_view flag, bool GunStateFlags::*member) {
        if (f.*member) out += std::string(out.empty() ? "" : " ") + std::string(flag);
    });
    return "{" + out + "}";
}

// The flags in `after` are the complete set expected, not just the changes: the DryFireToIdle row
// repeats "isEmpty" because the callback must leave it up.
struct CallbackCase {
    const char* callback;
    std::vector<std::string> before;
    std::vector<std::string> after;
    bool aimHeld = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CallbackCase.
void PrintTo(const CallbackCase& c, std::ostream* os) { *os << c.callback << (c.aimHeld ? " aiming" : ""); }

// Two rows break the usual pattern on purpose: AltFireToIdle ends in "Idle" although aim is held,
// and AltZoomFireToIdle ends in "ZoomIdle" although it is not. The last four rows pin down
// callbacks that must leave the flags untouched.
const CallbackCase callbackCases[] = {
    {"ReloadToIdle", {"Reload", "EmptyReload"}, {"Idle"}},
    {"ReloadToIdle", {"Reload", "EmptyReload"}, {"ZoomIdle"}, true},
    {"EndReloadToIdle", {"EndReload"}, {"Idle"}},
    {"EndReloadToIdle", {"EndReload"}, {"ZoomIdle"}, true},
    {"DryFireToIdle", {"DryFire", "isEmpty"}, {"Idle", "isEmpty"}},
    {"GrenadeThrowToIdle", {"GrenadeThrow"}, {"Idle"}},
    {"GrenadeThrowToIdle", {"GrenadeThrow"}, {"ZoomIdle"}, true},
    {"MeleeAttackToIdle", {"MeleeAttack"}, {"Idle"}},
    {"CrouchToIdle", {"Crouch", "ZoomCrouch"}, {"Idle"}},
    {"CrouchToIdle", {"Crouch", "ZoomCrouch"}, {"ZoomIdle"}, true},
    {"AltFireToIdle", {"Fire", "AltFire"}, {"Idle"}, true},
    {"AltZoomFireToIdle", {"AltZoomFire"}, {"ZoomIdle"}},
    {"JumpToIdle", {"Jump"}, {"Idle"}},
    {"DisableSelectAnim", {"PutAway", "Select"}, {"Idle"}},
    {"PlayReloadLoop", {"Reload", "EmptyReload"}, {"ReloadLoop"}},
    {"AltToChangeLayerWeight", {"AlternateTo", "SwitchToAlt2"}, {"Idle", "SwitchToAlt2"}},
    {"AltFromChangeLayerWeight", {"AlternateFrom"}, {"Idle"}},
    {"AutoFireAmmoCounter", {"Fire"}, {"Fire"}},
    {"SingleFireAmmoCounter", {"AltFire"}, {"AltFire"}},
    {"HitATarget", {"ZoomFire"}, {"ZoomFire"}},
    {"HitTargetWhenZoomed", {"ZoomFire"}, {"ZoomFire"}},
};

struct Callbacks : GunRig, ::testing::WithParamInterface<CallbackCase> {};

TEST_P(Callbacks, ACallByNameTakesTheFlagsBeforeToTheFlagsAfter) {
    const CallbackCase& c = GetParam();
    make_rig();
    frame();
    if (c.aimHeld) fire2(true);
    frame();
    // Set only after the frames that take in the aim button, since the controller writes these
    // same flags while it runs. No frame follows before the check, so the difference is the
    // callback's own work.
    gun->flags = flags_of(c.before);
    EXPECT_EQ(rg::send_message(object("Rig/Weapon"), c.callback), 1) << c.callback;
    EXPECT_EQ(names_of(gun->flags), names_of(flags_of(c.after))) << c.callback;
}

INSTANTIATE_TEST_SUITE_P(Table, Callbacks, ::testing::ValuesIn(callbackCases),
                         [](const ::testing::TestParamInfo<CallbackCase>& info) {
                             // The index keeps names unique even if two rows share callback and
                             // aim, which GoogleTest requires. The second row becomes
                             // "ReloadToIdle_aiming_1".
                             return std::string(info.param.callback) + (info.param.aimHeld ? "_aiming" : "") + "_" +
                                    std::to_string(info.index);
                         });

TEST_F(GunRig, TheSecondModesLayerWeightFollowsTheCallbacks) {
    make_rig();
    frame();
    // Layer 1 is the rig's "Alternate" layer, created with weight 0, so the first check can pass
    // only if the callback raised it.
    rg::send_message(object("Rig/Weapon"), "AltToChangeLayerWeight");
    EXPECT_FLOAT_EQ(animator->layer_weight(1), 1.0f);
    rg::send_message(object("Rig/Weapon"), "AltFromChangeLayerWeight");
    EXPECT_FLOAT_EQ(animator->layer_weight(1), 0.0f);
}

TEST_F(GunRig, AShotgunShellAddsOneRoundAndTheLastEndsTheLoop) {
    make_rig();
    gun->AmmoQuantity = 6;
    frame();
    gun->clip = 3;
    gun->flags.ReloadLoop = true;
    // Starting from 3 of 6, the calls give 4, 5 and 6. The loop flag stays up for the first two
    // and gives way to EndReload in the very call that reaches AmmoQuantity.
    for (int expected = 4; expected <= 6; ++expected) {
        rg::send_message(object("Rig/Weapon"), "AddShotgunAmmo");
        EXPECT_EQ(gun->clip, expected);
        EXPECT_EQ(gun->flags.ReloadLoop, expected < 6);
        EXPECT_EQ(gun->flags.EndReload, expected == 6);
    }
    EXPECT_EQ(engine.log().count("AddShotgunAmmo"), 3u);
}

TEST_F(GunRig, AddAmmoFillsTheClipAndLeavesTheReserve) {
    make_rig();
    frame();
    gun->clip = 2;
    // The clip goes from 2 to the rig's AmmoQuantity of 30, and the 28 rounds added are not taken
    // from the 90 in reserve.
    rg::send_message(object("Rig/Weapon"), "AddAmmo");
    EXPECT_EQ(gun->clip, 30);
    EXPECT_EQ(gun->AmmoReserve, 90);
    EXPECT_TRUE(engine.log().contains("AddAmmo"));
}

struct ShownCase {
    const char* callback;
    const char* piece;
    double seconds;
};

struct ShownForAMoment : GunRig, ::testing::WithParamInterface<ShownCase> {};

TEST_P(ShownForAMoment, ThePieceShowsAtTheCallAndHidesAfterItsTime) {
    const ShownCase& c = GetParam();
    make_rig();
    frame();
    rg::GameObject* piece = find_including_inactive(c.piece);
    // The rig's scene data leaves these pieces active, so this also checks that they are hidden by
    // the end of the first frame. From then on they need the lookup that includes inactive
    // objects.
    ASSERT_FALSE(piece->active_self());
    rg::send_message(object("Rig/Weapon"), c.callback);
    EXPECT_TRUE(piece->active_self());
    // Rounds to the nearest whole frame: 0.05 s is 2.5 frames and becomes 3, while 0.01 s is half
    // a frame and becomes 1.
    const int frames = static_cast<int>(c.seconds / kFrame + 0.5);
    // For the shell this steps 2 frames, 0.04 s, and expects it still shown. A piece with a single
    // frame has no moment in between to check.
    if (frames > 1) {
        step_frames(frames - 1);
        EXPECT_TRUE(piece->active_self()) << c.callback;
    }
    // Goes one frame past the rounded time, to frame 4 for the shell, so the check does not depend
    // on which side of the boundary the hiding falls.
    step_frames(2);
    EXPECT_FALSE(piece->active_self()) << c.callback;
}

INSTANTIATE_TEST_SUITE_P(Pieces, ShownForAMoment,
                         ::testing::Values(ShownCase{"AddSingleFireEffects", "Rig/Weapon/Shell", 0.05},
                                           ShownCase{"AddProjectile", "Rig/Weapon/Projectile", 0.01},
                                           ShownCase{"ThrowGrenade", "Rig/Weapon/Thrower", 0.01}),
                         [](const ::testing::TestParamInfo<ShownCase>& info) {
                             return std::string(info.param.callback);
                         });

TEST_F(GunRig, TheGrenadeCallbackTakesOneFromTheCounter) {
    make_rig();
    frame();
    rg::send_message(object("Rig/Weapon"), "ThrowGrenade");
    EXPECT_EQ(object("GrenadeSlot").get<GrenadeSlot>()->grenadeQuantity, 2);
}

TEST_F(GunRig, HideCollimatorHidesIt) {
    make_rig();
    frame();
    // Shown first, so that the check below cannot pass just because the collimator was hidden from
    // the start.
    gun->ShowCollimator();
    rg::send_message(object("Rig/Weapon"), "HideCollimator");
    EXPECT_FALSE(find_including_inactive("Collimator")->active_self());
}

using SourceField = rg::Ref<rg::AudioSource> Gun_Controller::*;

// The pointer to member lets a row name a field of Gun_Controller, which the test can then both
// fill and compare.
struct SoundCase {
    const char* callback;
    SourceField source;
};

const SoundCase soundCases[] = {
    {"PlayReloadPart1Sound", &Gun_Controller::ReloadPart1Sound},
    {"PlayReloadPart2Sound", &Gun_Controller::ReloadPart2Sound},
    {"PlayReloadPart3Sound", &Gun_Controller::ReloadPart3Sound},
    {"PlayReloadPart4Sound", &Gun_Controller::ReloadPart4Sound},
    {"PlayReloadPart5Sound", &Gun_Controller::ReloadPart5Sound},
    {"PlayReloadPart6Sound", &Gun_Controller::ReloadPart6Sound},
    {"PlayReloadPart7Sound", &Gun_Controller::ReloadPart7Sound},
    {"PlayReloadPart8Sound", &Gun_Controller::ReloadPart8Sound},
    {"PlayCockSound", &Gun_Controller::CockSound},
    {"PlayMeleeSound", &Gun_Controller::MeleeSound},
    {"PlayPutawaySound", &Gun_Controller::PutawaySound},
    {"PlayRetrieveSound", &Gun_Controller::RetrieveSound},
    {"PlaySwitchSound", &Gun_Controller::SwitchSound},
    {"PlayBoltPart1Sound", &Gun_Controller::BoltPart1Sound},
    {"PlayBoltPart2Sound", &Gun_Controller::BoltPart2Sound},
    {"PlayFlapPart1Sound", &Gun_Controller::FlapPart1Sound},
    {"PlayFlapPart2Sound", &Gun_Controller::FlapPart2Sound},
    {"PlaySlideSound", &Gun_Controller::SlideSound},
    {"PlayRemovingSafetyPin", &Gun_Controller::RemovingSafetyPin},
    {"PlayThrow", &Gun_Controller::Throw},
};

TEST_F(GunRig, EachSoundCallbackPlaysItsOwnSourceOnly) {
    make_rig();
    frame();
    std::vector<rg::AudioSource*> sources;
    for (const SoundCase& c : soundCases) {
        rg::GameObject& holder = engine.world().create(c.callback, &object("Rig/Weapon"));
        auto& source = holder.add<rg::AudioSource>();
        source.clip = rg::AudioClipRef::named("sounds/reload");
        // Every field gets a separate source, replacing the ReloadPart1Sound that make_rig
        // assigned. The sources share one clip, so only the source that plays tells the callbacks
        // apart.
        gun->*c.source = &source;
        sources.push_back(&source);
    }
    frame();
    for (std::size_t i = 0; i < std::size(soundCases); ++i) {
        EXPECT_EQ(rg::send_message(object("Rig/Weapon"), soundCases[i].callback), 1);
        frame();
        // Checks the whole list after each call, so a callback wired to a neighbour's field fails
        // twice: its own source is silent and another one plays.
        for (std::size_t j = 0; j < sources.size(); ++j)
            EXPECT_EQ(sources[j]->is_playing(), j == i)
                << soundCases[i].callback << " source " << soundCases[j].callback;
        // Silences this source before the next callback; otherwise it could still be playing and
        // break the "only" check.
        sources[i]->stop();
        frame();
    }
}

TEST_F(GunRig, TheMovementSoundCallbacksGoToThePlayer) {
    make_rig();
    rg::GameObject& player = engine.world().create("Player");
    auto& mainSound = player.add<rg::AudioSource>();
    auto& movement = player.add<PlayerMovement>();
    movement.set_enabled(false);  // its walking is not under test
    movement.mainSound = &mainSound;
    // Jump and crouch get different clips because both play through mainSound; the clip's asset
    // name then shows which callback ran last.
    movement.jumpSound = rg::AudioClipRef::named("sounds/reload");
    movement.crouchSound = rg::AudioClipRef::named("sounds/empty_click");
    gun->Player = &movement;
    frame();
    rg::send_message(object("Rig/Weapon"), "PlayJumpSound");
    frame();
    EXPECT_TRUE(mainSound.is_playing());
    EXPECT_EQ(mainSound.clip.asset, "sounds/reload");
    rg::send_message(object("Rig/Weapon"), "PlayCrouchSound");
    EXPECT_EQ(mainSound.clip.asset, "sounds/empty_click");
    EXPECT_EQ(rg::send_message(object("Rig/Weapon"), "PlayFootsteps"), 1);  // not grounded: nothing, no error
}

}  // namespace
}  // namespace game::test
