// The weapon's first frame, the parameter rows and their state gates, the aiming glide, the
// clip text and the carousel's calls (InitGraphics, Deactivation).

#include <cctype>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "gun_fixture.hpp"

namespace game::test {
namespace {

// Steps a small scene with one weapon frame by frame and checks what each step leaves in the
// flags, the animator's parameters, the camera and the HUD. Buttons, or a test's own writes, set
// flags; the next frame turns the flags into animator parameters, and the animator's states and
// clips respond to those. Tests of the parameter rows disable the animator after the first frame,
// so the values they read come from the weapon's frame alone. A test that plants a clip count or
// flags lets the first frame pass beforehand, because that frame fills the clip to 30.
struct GunFrame : GunRig {};

TEST_F(GunFrame, TheFirstFrameSetsUpTheClipCameraMeterAndHiddenPieces) {
    make_rig();
    // A meter that starts at 0.7 makes the 0 expected below proof that the first frame emptied it.
    object("Strength").get<rg::Image>()->fill_amount = 0.7f;
    frame();
    EXPECT_EQ(gun->clip, 30);
    EXPECT_EQ(gun->normalFOV, 60);
    EXPECT_EQ(gun->Weapon.get(), &object("Rig/Weapon"));
    EXPECT_EQ(gun->animatedCamera.get(), object("Rig/Main Camera").get<rg::Camera>());
    EXPECT_EQ(gun->grendateSlot.get(), object("GrenadeSlot").get<GrenadeSlot>());
    EXPECT_FLOAT_EQ(object("Strength").get<rg::Image>()->fill_amount, 0.0f);
    EXPECT_EQ(object("GrenadeCount").get<rg::Text>()->text, "3");
    // These pieces are switched off by now, so the lookup has to include inactive objects.
    for (const char* hidden : {"Collimator", "Rig/Weapon/Shell", "Rig/Weapon/Thrower", "Rig/Weapon/Projectile"})
        EXPECT_FALSE(find_including_inactive(hidden)->active_self()) << hidden;
    // A half turn about the vertical axis.
    const glm::vec3 forward = gun->transform().forward();
    EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
    EXPECT_TRUE(object("GrenadeSlot").active_self());
}

// A second set-up would refill the clip to 30 and add another half turn, which would bring
// forward.z back to +1. The planted values, 4 rounds and isEmpty, have to outlast both the
// deactivation and the frames after it.
TEST_F(GunFrame, TheFirstFrameSetUpDoesNotRunAgainOnReactivation) {
    make_rig();
    frame();
    gun->clip = 4;
    gun->flags.isEmpty = true;
    gun->Deactivation();
    frame();
    // Deactivation switched this object off; turning it on again is the reactivation under test.
    find_including_inactive("Rig/Weapon")->set_active(true);
    frame();
    EXPECT_EQ(gun->clip, 4);
    EXPECT_TRUE(gun->flags.isEmpty);
    EXPECT_NEAR(gun->transform().forward().z, -1.0f, 1e-5f) << "turned once only";
}

TEST_F(GunFrame, AMissingStrengthMeterIsNamedInOneWarningAndTheWeaponStillWorks) {
    make_rig();
    object("Strength").set_tag("Untagged");
    frame();
    EXPECT_TRUE(engine.log().contains(
        "Gun_Controller on 'Weapon': no image tagged \"Grenade Strength\"; the throw-strength meter stays unshown"))
        << log_text();
    EXPECT_EQ(gun->clip, 30);
    fire3(true);
    frame();
    fire3(false);
    frame();
    // The throw may still be waiting for the wall clock with its flag raised, or its animation may
    // have started and the flag been cleared. Either one shows that the release was handled
    // without the meter.
    EXPECT_TRUE(gun->flags.GrenadeThrow || state() == "GrenadeThrow");
}

// --- parameter rows ---

TEST_F(GunFrame, TheRestRowWritesIdleAndClearsEveryOtherAction) {
    make_rig();
    frame();
    // With the animator off, no transition or clip callback can change a parameter between the
    // frame and the checks.
    animator->set_enabled(false);
    // Starting from true separates what the rest row clears from what it leaves alone: ZoomFire,
    // AltZoomFire and PutAway stay true because this row does not clear them.
    for (const std::string& name : weapon_parameters()) animator->set_bool(name, true);
    gun->flags.Idle = true;
    frame();
    for (const std::string& name : weapon_parameters()) {
        const bool kept = name == "Idle" || name == "ZoomFire" || name == "AltZoomFire" || name == "PutAway";
        EXPECT_EQ(animator->get_bool(name), kept) << name;
    }
}

// One or more raised flags and the parameters expected after a frame. `setTrue` must not be empty,
// and its first entry must be a parameter the row itself turns on, because the test starts that
// one at false. Parameters in neither list are not checked.
struct RowCase {
    const char* name;
    std::vector<std::string> flags;
    std::vector<std::string> setTrue;
    std::vector<std::string> setFalse;
};

// The order inside `flags` has no effect, since the flags are simply set on one struct. In the
// paired cases it is the weapon's own row order that decides which write lasts.
const RowCase rowCases[] = {
    {"Reload", {"Reload"}, {"Reload"}, {"Move", "Idle", "Fire", "ZoomIdle", "ZoomMove", "GrenadeThrow"}},
    {"EmptyReload", {"EmptyReload"}, {"EmptyReload"}, {"Idle", "Fire", "Reload", "ZoomIdle", "GrenadeThrow"}},
    {"ZoomIdle", {"ZoomIdle"}, {"ZoomIdle"}, {"Idle", "ZoomFire", "AltZoomFire", "Reload", "ZoomCrouch"}},
    {"DryFire", {"DryFire"}, {"DryFire"}, {"Fire", "ZoomFire", "AltFire", "AltZoomFire", "Idle", "EmptyReload"}},
    {"AlternateTo", {"AlternateTo"}, {"AlternateTo"}, {"AlternateFrom", "Idle", "Move"}},
    {"AlternateFrom", {"AlternateFrom"}, {"AlternateFrom"}, {"AlternateTo", "Idle", "Move"}},
    {"AltToAndFrom", {"AltToAndFrom"}, {"AltToAndFrom"}, {"Idle"}},
    {"ReloadLoop", {"ReloadLoop"}, {"ReloadLoop"}, {"EndReload", "Reload", "EmptyReload", "Idle", "Fire", "Move"}},
    {"EndReload", {"EndReload"}, {"EndReload"}, {"Reload", "ReloadLoop", "Idle", "Fire", "GrenadeThrow"}},
    // A later row wins what both write: EndReload's "Reload" false over Reload's true.
    {"Reload then EndReload", {"Reload", "EndReload"}, {"EndReload"}, {"Reload", "ReloadLoop"}},
    // ReloadLoop's "EndReload" false loses to EndReload's true, which comes later.
    {"ReloadLoop then EndReload", {"ReloadLoop", "EndReload"}, {"EndReload"}, {"ReloadLoop", "Reload"}},
};

void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }

struct ParameterRows : GunRig, ::testing::WithParamInterface<RowCase> {};

// For the EndReload case, the parameter EndReload starts false and the others true. After one
// frame EndReload must be true, and Reload, ReloadLoop, Idle, Fire and GrenadeThrow false, so a
// row that wrote nothing would fail on both lists.
TEST_P(ParameterRows, ASetFlagWritesItsRow) {
    const RowCase& c = GetParam();
    make_rig();
    frame();
    animator->set_enabled(false);
    for (const std::string& name : weapon_parameters()) animator->set_bool(name, name != c.setTrue.front());
    // Without reserve the frame raises Idle by itself, and the rest row's writes would then mix
    // with those of the row under test.
    gun->AmmoReserve = 90;
    // The flags are built in a fresh struct that replaces the weapon's whole set, so a flag left
    // over from the first frame cannot add a row of its own.
    GunStateFlags f;
    for (const std::string& flag : c.flags)
        GunStateFlags::for_each([&](std::string_view n, bool GunStateFlags::*m) {
            if (n == flag) f.*m = true;
        });
    gun->flags = f;
    frame();
    for (const std::string& name : c.setTrue) EXPECT_TRUE(animator->get_bool(name)) << name;
    for (const std::string& name : c.setFalse) EXPECT_FALSE(animator->get_bool(name)) << name;
}

INSTANTIATE_TEST_SUITE_P(Rows, ParameterRows, ::testing::ValuesIn(rowCases),
                         [](const ::testing::TestParamInfo<RowCase>& info) {
                             std::string name = info.param.name;
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "Reload then EndReload" becomes Reload_then_EndReload. The cast
                             // matters where char is signed, because isalnum is undefined for
                             // negative values other than EOF.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

// A raised flag paired with the state being played. Each flag appears once with its own state,
// where the row must be skipped, and once with another state, where it must run.
struct GateCase {
    const char* flag;
    const char* current;  ///< the state layer 0 plays
    bool skipped;
};

const GateCase gateCases[] = {
    {"Reload", "Reload", true},
    {"Reload", "Idle", false},
    {"EmptyReload", "EmptyReload", true},
    {"EmptyReload", "Fire", false},
};

struct StateGates : GunRig, ::testing::WithParamInterface<GateCase> {};

// Two parameters start opposite to what the row writes. If the row runs, the flag's parameter
// turns true and Move turns false; if it is skipped, both keep their planted values. Reload in
// state Idle therefore ends as true and false, Reload in state Reload as false and true.
TEST_P(StateGates, ARowIsSkippedWhileLayerZeroPlaysTheStateItNames) {
    const GateCase& c = GetParam();
    make_rig();
    frame();
    animator->play(c.current);
    // The state is started first and the animator then held in it, so no transition can leave it
    // before the frame looks at layer 0.
    animator->set_enabled(false);
    animator->set_bool("Move", true);
    animator->set_bool(c.flag, false);
    gun->flags = {};
    GunStateFlags::for_each([&](std::string_view n, bool GunStateFlags::*m) {
        if (n == c.flag) gun->flags.*m = true;
    });
    frame();
    EXPECT_EQ(animator->get_bool(c.flag), !c.skipped);
    EXPECT_EQ(animator->get_bool("Move"), c.skipped);
}

INSTANTIATE_TEST_SUITE_P(Gates, StateGates, ::testing::ValuesIn(gateCases),
                         [](const ::testing::TestParamInfo<GateCase>& info) {
                             return std::string(info.param.flag) + "_in_" + info.param.current;
                         });

// Here the animator stays on and real button presses lead it into ZoomFire. The two asserts stop
// the test if that state is not reached, since the final check would then say nothing about the
// gate.
TEST_F(GunFrame, ZoomFireIsNotRewrittenWhileItsStatePlays) {
    make_rig();
    frame();
    fire2(true);
    frame();
    ASSERT_EQ(state(), "ZoomIdle");
    fire1(true);
    frame();
    ASSERT_EQ(state(), "ZoomFire");
    animator->set_bool("Idle", true);  // the ZoomFire row would write it false; ZoomIdle's does too
    animator->set_bool("Fire", true);  // only the ZoomFire row writes this one
    // The trigger is still held, so the flag stays up through this frame, yet the planted Fire
    // must survive.
    frame();
    EXPECT_TRUE(gun->flags.ZoomFire);
    EXPECT_TRUE(param("Fire")) << "ZoomFire row skipped in state ZoomFire";
}

// --- aiming ---

TEST_F(GunFrame, AimingGlidesTheViewAndTheWeaponAndHidesTheCrosshair) {
    // The view starts at 60 degrees and aims at 40, so the first frame should leave it at 56.
    make_rig();
    frame();
    rg::Camera& camera = *object("Rig/Main Camera").get<rg::Camera>();
    fire2(true);
    frame();
    EXPECT_TRUE(zoom().zoomed());
    EXPECT_FALSE(find_including_inactive("Crosshair")->active_self());
    // One frame moves a fifth of the way (frame time 0.02 x zoomSmooth 10).
    EXPECT_NEAR(camera.field_of_view, 60.0f + (40.0f - 60.0f) * 0.2f, 1e-4f);
    EXPECT_NEAR(camera.transform().local_position().z, 0.05f, 1e-6f);
    // The later checks allow a wider margin because the glide only has to be close to its end
    // after a second, not exactly on it.
    step(1.0);
    EXPECT_NEAR(camera.field_of_view, 40.0f, 0.01f);
    EXPECT_NEAR(gun->transform().local_position().y, -0.1f, 1e-3f);
    // Aiming toggles on the press, so the button has to be up for a frame before it can count as
    // pressed again.
    fire2(false);
    frame();
    fire2(true);  // a second press goes back to the hip
    frame();
    EXPECT_FALSE(zoom().zoomed());
    EXPECT_TRUE(find_including_inactive("Crosshair")->active_self());
    step(1.0);
    EXPECT_NEAR(camera.field_of_view, 60.0f, 0.01f);
    EXPECT_NEAR(gun->transform().local_position().x, 0.2f, 1e-3f);
}

// The presses match the start of the previous test, where the crosshair disappears; IsShotgun
// alone makes the difference.
TEST_F(GunFrame, AShotgunKeepsItsCrosshairWhileAiming) {
    make_rig(R"(, "IsShotgun": true)");
    frame();
    fire2(true);
    frame();
    EXPECT_TRUE(zoom().zoomed());
    EXPECT_TRUE(find_including_inactive("Crosshair")->active_self());
}

TEST_F(GunFrame, AimingIsSuspendedWhileAReloadRuns) {
    make_rig();
    frame();
    // The clip needs room, because a reload request on a full clip raises Idle instead of starting
    // a reload.
    gun->clip = 10;
    // This button is not let go again in the test, which is what lets the aim come back without a
    // second press.
    fire2(true);
    step(0.5);
    ASSERT_TRUE(zoom().zoomed());
    reload(true);
    frame();
    reload(false);
    EXPECT_TRUE(gun->flags.Reload);
    EXPECT_FALSE(gun->flags.isZoomed);
    EXPECT_FALSE(zoom().zoomed());
    EXPECT_TRUE(find_including_inactive("Crosshair")->active_self());
    // Taken after the reload's first frame, so the next frame must widen the view further if the
    // glide has turned back towards the hip.
    const float fov = object("Rig/Main Camera").get<rg::Camera>()->field_of_view;
    frame();
    EXPECT_GT(object("Rig/Main Camera").get<rg::Camera>()->field_of_view, fov) << "gliding back to the hip";
    // The reload ends with "Fire2" still held: back to aiming.
    ASSERT_TRUE(run_until([&] { return gun->clip == 30 && !gun->flags.Reload; }));
    frame();
    EXPECT_TRUE(gun->flags.ZoomIdle);
    EXPECT_TRUE(zoom().zoomed());
}

TEST_F(GunFrame, ALevelReloadHidesTheCrosshair) {
    make_rig();
    frame();
    EXPECT_TRUE(find_including_inactive("Crosshair")->active_self());
    // This is the shared manager's flag and not the weapon's own Reload; no button is involved.
    engine.shared<GameManager>().reloading = true;
    frame();
    EXPECT_FALSE(find_including_inactive("Crosshair")->active_self());
}

TEST_F(GunFrame, AnyTouchEndingCountsAsThePointerGoingUp) {
    make_rig();
    frame();
    // Finger 3 is used so that the rule cannot depend on the first finger alone.
    pending.push_back(rg::TouchEvent{3, rg::TouchPhase::began, {900, 200}});
    frame();
    // Clearing the flags while the finger is down shows that nothing else raises Idle in this
    // frame, so the Idle seen later comes from the touch ending.
    gun->flags = {};
    frame();
    EXPECT_FALSE(gun->flags.Idle) << "a finger still down";
    pending.push_back(rg::TouchEvent{3, rg::TouchPhase::ended, {900, 200}});
    frame();
    EXPECT_TRUE(gun->flags.Idle);
}

// --- HUD and carousel calls ---

TEST_F(GunFrame, TheClipCountIsShownUnlessUnarmed) {
    make_rig();
    // The icon is set by the call itself, while the count appears only once a frame has run.
    gun->InitGraphics(object("AmmoCount").get<rg::Text>(), object("Icon").get<rg::Image>());
    EXPECT_EQ(object("Icon").get<rg::Image>()->sprite, rg::SpriteRef::named("ui/guns/rifle"));
    EXPECT_EQ(gun->GetSprite(), rg::SpriteRef::named("ui/guns/rifle"));
    frame();
    EXPECT_EQ(object("AmmoCount").get<rg::Text>()->text, "30");
    gun->clip = 7;
    frame();
    EXPECT_EQ(object("AmmoCount").get<rg::Text>()->text, "7");
    // An unarmed weapon leaves the label as it was: the clip changes to 5, but the text stays at 7
    // and is not cleared.
    gun->isUnarmed = true;
    gun->clip = 5;
    frame();
    EXPECT_EQ(object("AmmoCount").get<rg::Text>()->text, "7");
}

TEST_F(GunFrame, InitGraphicsKeepsALabelAlreadySet) {
    make_rig();
    rg::Text* own = object("GrenadeCount").get<rg::Text>();
    gun->weaponAmmoText = own;
    // A different label is offered so that a replacement would show. The null image means the call
    // has to cope without an icon.
    gun->InitGraphics(object("AmmoCount").get<rg::Text>(), nullptr);
    EXPECT_EQ(gun->weaponAmmoText.get(), own);
}

TEST_F(GunFrame, DeactivationClearsTheFlagsButZoomAndEmptyAndHidesItsPieces) {
    make_rig();
    frame();
    // The collimator is hidden from the first frame on, so it must be shown here for the later
    // check to prove that Deactivation hides it.
    gun->ShowCollimator();
    GunStateFlags all;
    GunStateFlags::for_each([&](std::string_view, bool GunStateFlags::*m) { all.*m = true; });
    // With all flags raised beforehand, the comparison covers both sides: the two kept flags must
    // survive and the rest must drop.
    gun->flags = all;
    gun->Deactivation();
    GunStateFlags kept;
    kept.isZoomed = kept.isEmpty = true;
    EXPECT_TRUE(gun->flags == kept);
    EXPECT_FALSE(find_including_inactive("Collimator")->active_self());
    EXPECT_FALSE(find_including_inactive("Crosshair")->active_self());
    EXPECT_FALSE(find_including_inactive("Rig/Weapon")->active_self());
    EXPECT_FALSE(find_including_inactive("GrenadeSlot")->active_self());
}

}  // namespace
}  // namespace game::test
