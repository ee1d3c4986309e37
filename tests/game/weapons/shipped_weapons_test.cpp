// The nine shipped weapons as the player holds them in the proving ground: the carousel's order,
// each weapon's controller and clips, and the figures their clips set (rate of fire, single
// shots, reloads, the shotgun's shells, the scope's view).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_event.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/view/camera.hpp"
#include "engine/content/content_library.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/core/game_manager.hpp"
#include "game/view/crosshair_visibility.hpp"
#include "game/view/mouse_look_parent.hpp"
#include "game/weapons/grenade.hpp"
#include "game/weapons/grenade2.hpp"
#include "game/weapons/grenade_slot.hpp"
#include "engine/object/world.hpp"
#include "game/weapons/gun_controller.hpp"
#include "game/weapons/throw_grenade.hpp"
#include "support/game_fixture.hpp"
#include "game/core/pref_keys.hpp"

namespace game::test {
namespace {

// The path starts at the scene's root object "Player", so it works for scene lookups; the rig
// templates are searched from their own root and leave that first part out.
constexpr const char* kCarousel = "Player/Camera Holder/Main Camera/Weapon Holder/WeaponSelection";
// The position in this list is the gun index used throughout, for the stored preference, the
// carousel's children and the test cases: 5 is the shotgun, 7 and 8 the snipers. The names are
// also used as object paths, so both spelling and order must match the content.
const std::vector<std::string> kWeapons = {"Pistol",       "SubMachineGun", "AssultRifle",
                                           "GPMAchineGun", "BullpupRifle",  "ShotGun",
                                           "LightMachineGun", "SniperRifle", "BoltActionSniperRifle"};

/// The proving ground with weapon `gun` in hand (through the stored "lastGunIndex"), the
/// player looking at the sky so that no round meets anything.
class ShippedWeapon : public GameFixture {
public:
    // Frames are 1/60 s here, so the time limits and tolerances below come out in steps of about
    // 0.017 s.
    ShippedWeapon() : GameFixture({.frame_seconds = 1.0 / 60.0}) {
        // A returning player: the help pages of a first start would hold the level paused.
        engine.prefs().set_int(pref_keys::ShownHelp, pref_keys::ShownHelpValue);
        // The wall clock (the throw gate reads it) keeps pace with the game's time.
        engine.time().set_wall_clock([this] { return 1000.0 + now(); });
        // Everything queued since the last frame is applied in one go. A press and its release
        // therefore need a frame between them, or both reach the game in the same frame.
        engine.set_input_feed([this](rg::Input& in) {
            for (const rg::InputEvent& e : pending) in.apply(e);
            pending.clear();
        });
    }
    // The preference has to be stored before the scene loads, since the load is what puts that gun
    // in hand. Loading again replaces the scene's objects, so `weapon`, `controller` and any
    // reference a test took earlier must be fetched anew after a second call. A failed assertion
    // in here ends only this function, not the test that called it.
    void hold(int gun) {
        engine.prefs().set_int("lastGunIndex", gun);
        scenes().load(1);
        step_frames(2);
        weapon = &object(std::string(kCarousel) + "/" + kWeapons[static_cast<std::size_t>(gun)]);
        controller = weapon->get<Gun_Controller>();
        ASSERT_NE(controller, nullptr);
        look_up();
    }
    void look_up() {
        // A turn of -70 degrees about x tips the view up. With no main camera the call does
        // nothing.
        if (rg::Camera* camera = rg::Camera::main(engine))
            camera->transform().set_rotation(glm::angleAxis(glm::radians(-70.0f), glm::vec3(1, 0, 0)));
    }
    void mouse(rg::MouseButton b, bool down) { pending.push_back(rg::MouseButtonEvent{b, down, {640, 360}}); }
    void key(rg::Key k, bool down) { pending.push_back(rg::KeyEvent{k, down}); }
    /// Runs frames (the camera kept on the sky) until `done` or `seconds` have passed; the
    /// seconds it took, or -1.
    template <class F>
    double run_until(F done, double seconds) {
        // The condition is tested once before each frame and once more after the last, so one that
        // already holds returns exactly 0. Tests that expect a result above 0 thus also check that
        // the condition was not yet true at the call. The view is reset before every frame, so
        // anything that moves it in between does not add up.
        const double start = now();
        for (int f = 0; f < frames_for(seconds); ++f) {
            if (done()) return now() - start;
            look_up();
            frame();
        }
        return done() ? now() - start : -1.0;
    }
    void run(double seconds) {
        // The condition never holds, so the full time is played; the -1 that comes back is
        // dropped.
        run_until([] { return false; }, seconds);
    }
    std::string state() const { return std::string(weapon->get<rg::Animator>()->current_state_name(0)); }

    std::vector<rg::InputEvent> pending;
    rg::GameObject* weapon = nullptr;
    Gun_Controller* controller = nullptr;
};

TEST_F(ShippedWeapon, TheCarouselHoldsTheNineInGunIndexOrderEachWithItsControllerAndTwoLayers) {
    hold(0);
    rg::GameObject* carousel = find_including_inactive(kCarousel);
    ASSERT_NE(carousel, nullptr);
    // The count is checked first because the loop below uses the same index for the carousel's
    // children and for the names.
    ASSERT_EQ(carousel->child_count(), kWeapons.size());
    const std::vector<std::string> params = {
        "Idle",        "Move",     "Reload",      "Fire",       "EmptyReload", "FastMove", "ZoomIdle",
        "ZoomMove",    "ZoomFire", "MeleeAttack", "Crouch",     "ZoomCrouch",  "Jump",     "Select",
        "PutAway",     "DryFire",  "AltToAndFrom", "AltFire",   "AltZoomFire", "ReloadLoop", "EndReload",
        "AlternateTo", "AlternateFrom", "GrenadeThrow"};
    for (std::size_t i = 0; i < kWeapons.size(); ++i) {
        rg::GameObject& w = carousel->child(i);
        SCOPED_TRACE(kWeapons[i]);
        EXPECT_EQ(w.name(), kWeapons[i]);
        ASSERT_NE(w.get<Gun_Controller>(), nullptr);
        rg::Animator* animator = w.get<rg::Animator>();
        ASSERT_NE(animator, nullptr);
        const rg::AnimatorController* c = animator->controller();
        ASSERT_NE(c, nullptr);
        for (const std::string& p : params) {
            // A missing parameter comes back as a negative index, so this must stop the test
            // before the index is used on the next line.
            const int found = c->find_parameter(p);
            ASSERT_GE(found, 0) << p;
            EXPECT_EQ(c->parameters[static_cast<std::size_t>(found)].type, rg::ParameterType::boolean) << p;
        }
        ASSERT_EQ(c->layers.size(), 2u);
        for (const char* s : {"Idle", "Fire", "AltFire", "Reload", "EmptyReload", "ZoomIdle", "ZoomFire", "AltZoomFire",
                              "DryFire", "GrenadeThrow"})
            EXPECT_GE(c->layers[0].find_state(s), 0) << s;
        // hold(0) selected the pistol, so index 0 is the one expected to be switched on.
        EXPECT_EQ(w.active_self(), i == 0) << "only the selected weapon shows";
    }
    EXPECT_EQ(engine.log().count(rg::LogLevel::error), 0u) << log_text();
}

struct AutomaticCase {
    int gun;
    int roundsPerMinute;
};

class ShippedAutomatic : public ShippedWeapon, public ::testing::WithParamInterface<AutomaticCase> {};

TEST_P(ShippedAutomatic, FiresAtTheRateItsClipSets) {
    const AutomaticCase c = GetParam();
    hold(c.gun);
    // The rate is taken from the drop in the clip over one second of held fire, so the clip must
    // outlast that second; a reload in between would spoil the difference.
    const int full = controller->clip;
    mouse(rg::MouseButton::left, true);
    run(1.0);
    mouse(rg::MouseButton::left, false);
    frame();
    const int fired = full - controller->clip;
    // Whole rounds are compared with a fraction, hence the tolerance of just over one. At 900 a
    // minute the target is 15 and 14 to 16 pass; at 650 it is 10.83 and only 10 or 11 pass.
    EXPECT_NEAR(fired, c.roundsPerMinute / 60.0, 1.01) << kWeapons[static_cast<std::size_t>(c.gun)];
}

// The pistol, the shotgun and both snipers are left out. The test names come from kWeapons, so
// those must stay free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Weapons, ShippedAutomatic,
                         ::testing::Values(AutomaticCase{1, 900}, AutomaticCase{2, 750}, AutomaticCase{3, 650},
                                           AutomaticCase{4, 700}, AutomaticCase{6, 775}),
                         [](const auto& info) { return kWeapons[static_cast<std::size_t>(info.param.gun)]; });

TEST_F(ShippedWeapon, ThePistolFiresOncePerPressHoweverLongItIsHeld) {
    hold(0);
    mouse(rg::MouseButton::left, true);
    run(1.0);
    mouse(rg::MouseButton::left, false);
    run(0.3);
    // A full second on the trigger costs one round. The three short presses that follow cost one
    // apiece, which gives the 4 checked at the end.
    EXPECT_EQ(controller->clip, controller->AmmoQuantity - 1);
    for (int press = 0; press < 3; ++press) {
        mouse(rg::MouseButton::left, true);
        run(0.1);
        mouse(rg::MouseButton::left, false);
        run(0.2);
    }
    EXPECT_EQ(controller->clip, controller->AmmoQuantity - 4);
}

TEST_F(ShippedWeapon, TheRifleReloadsInTheTimeOfItsClip) {
    hold(2);
    // A short burst so that the clip is not full when R is pressed; at 750 rounds a minute, 0.4 s
    // is about five rounds. The assertion below makes sure of it, since the wait for a full clip
    // would otherwise end at once.
    mouse(rg::MouseButton::left, true);
    run(0.4);
    mouse(rg::MouseButton::left, false);
    run(0.2);
    ASSERT_LT(controller->clip, controller->AmmoQuantity);
    key(rg::Key::r, true);
    frame();
    key(rg::Key::r, false);
    const double refilled = run_until([&] { return controller->clip == controller->AmmoQuantity; }, 4.0);
    // 0.85 × 2.2 is 1.87 s. The 0.05 s allowed is three frames, which covers the frame played with
    // the key down before the timing starts.
    EXPECT_NEAR(refilled, 0.85 * 2.2, 0.05) << "AddAmmo at 85 % of the 2.2 s reload";
    // The clip has 15 % left to play, about 0.33 s, so the weapon must not be idle yet at this
    // point.
    EXPECT_GT(run_until([&] { return state() == "Idle"; }, 1.0), 0.0) << "and back at rest when the clip ends";
}

TEST_F(ShippedWeapon, TheShotgunLoadsShellByShellAndPumpsAtTheEnd) {
    hold(5);
    // One round of this loop lasts 1.1 s, longer than the pump, so the next press finds the gun
    // ready.
    for (int shot = 0; shot < 3; ++shot) {
        mouse(rg::MouseButton::left, true);
        run(0.1);
        mouse(rg::MouseButton::left, false);
        run(1.0);  // the pump takes 0.86 s
    }
    ASSERT_EQ(controller->clip, controller->AmmoQuantity - 3);
    key(rg::Key::r, true);
    frame();
    key(rg::Key::r, false);
    std::vector<int> seen{controller->clip};
    run_until(
        [&] {
            // run_until calls this once a frame, so the list records each new clip value as it
            // appears. Two shells loaded at once would leave a gap in it, as in 5, 7, 8.
            if (controller->clip != seen.back()) seen.push_back(controller->clip);
            return state() == "EndReload";
        },
        4.0);
    // The clip starts at 5 after three shots, so this also fixes the shotgun's full load at 8.
    EXPECT_EQ(seen, (std::vector<int>{5, 6, 7, 8})) << "one shell a pass";
    EXPECT_GT(run_until([&] { return state() == "Idle"; }, 1.5), 0.0);
    EXPECT_FALSE(controller->flags.ReloadLoop);
    EXPECT_FALSE(controller->flags.EndReload);
}

TEST_F(ShippedWeapon, TheSnipersAimThroughTheScopeAndHideItAgain) {
    for (int gun : {7, 8}) {
        SCOPED_TRACE(kWeapons[static_cast<std::size_t>(gun)]);
        // The scene is loaded afresh for the second sniper, so the scope object has to be looked
        // up again inside the loop.
        hold(gun);
        rg::GameObject* scope = find_including_inactive("Player/Camera Holder/Main Camera/Collimator");
        ASSERT_NE(scope, nullptr);
        EXPECT_FALSE(scope->active_self());
        // A tap: the press gets one frame, and the release queued after it goes in with the first
        // frame of the wait below. The scope must still be hidden after the press frame, as a
        // result of 0 would fail.
        mouse(rg::MouseButton::right, true);
        frame();
        mouse(rg::MouseButton::right, false);
        EXPECT_GT(run_until([&] { return scope->active_self(); }, 0.5), 0.0);
        // Gives the view time to settle on the weapon's zoom before it is measured.
        run(1.5);
        EXPECT_NEAR(rg::Camera::main(engine)->field_of_view, float(controller->zoom), 0.5f);
        mouse(rg::MouseButton::right, true);
        frame();
        mouse(rg::MouseButton::right, false);
        EXPECT_GT(run_until([&] { return !scope->active_self(); }, 0.5), 0.0);
    }
}

TEST_F(ShippedWeapon, TheHelicopterRigLooksWithItsOwnBehaviourAndThrowsMiniGrenades) {
    const struct {
        const char* rig;
        bool helicopter;
        const char* grenade;
    } cases[] = {{"Prefabs/PlayerRig", false, "FragGrenade"}, {"Prefabs/PlayerRigHelicopter", true, "MiniGrenade"}};
    // No weapon is put in hand here; the two rigs are read as templates straight from the content
    // library.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rig);
        rg::TemplateLookup found = scenes().content().get_template(c.rig);
        ASSERT_TRUE(found.ok()) << found.error;
        rg::GameObject& rig = *found.root;
        // The two look behaviours exclude each other: either rig must have its own and lack the
        // other's.
        EXPECT_EQ(rig.get<MouseLookParentHelicopter>() != nullptr, c.helicopter);
        EXPECT_EQ(rig.get<MouseLookParent>() != nullptr, !c.helicopter);
        rg::Transform* thrower = rig.transform().find("Camera Holder/Main Camera/Grenade Thrower");
        ASSERT_NE(thrower, nullptr);
        ThrowGrenade* throws = thrower->game_object().get<ThrowGrenade>();
        ASSERT_TRUE(throws && throws->grenade);
        EXPECT_EQ(throws->grenade->name(), c.grenade);
        ASSERT_NE(throws->grenade->get<rg::RigidBody>(), nullptr);
        rg::Transform* carousel = rig.transform().find("Camera Holder/Main Camera/Weapon Holder/WeaponSelection");
        ASSERT_NE(carousel, nullptr);
        EXPECT_EQ(carousel->child_count(), kWeapons.size());
    }
    rg::TemplateLookup frag = scenes().content().get_template("Weapons/Grenades/FragGrenade");
    ASSERT_TRUE(frag.ok());
    EXPECT_EQ(frag.root->get<Grenade>()->delay, 3.0f);
    rg::TemplateLookup mini = scenes().content().get_template("Weapons/Grenades/MiniGrenade");
    ASSERT_TRUE(mini.ok());
    EXPECT_EQ(mini.root->get<Grenade2>()->explosionRadius, 3.0f);
    EXPECT_GT(mini.root->get<Grenade2>()->fuseTime, 0.0f);
}

TEST_F(ShippedWeapon, TheUnlockBannerShowsHidesTheCrosshairAndGoesByItself) {
    hold(0);
    rg::GameObject* banner = find_including_inactive("HUD/Gun Unlocked");
    ASSERT_NE(banner, nullptr);
    ASSERT_FALSE(banner->active_self());
    component<GameManager>("#GameManager").AwardNextGun();
    frame();
    EXPECT_TRUE(banner->active_self());
    EXPECT_TRUE(engine.shared<CrosshairVisibility>().hideMe);
    // The banner appears with the single frame above, so the checks fall at about 2.9 s and 3.2 s,
    // on either side of the 3 s mark. The crosshair flag has to go back together with the banner.
    run(2.9);
    EXPECT_TRUE(banner->active_self());
    run(0.3);
    EXPECT_FALSE(banner->active_self()) << "its clip calls End at 3 s";
    EXPECT_FALSE(engine.shared<CrosshairVisibility>().hideMe);
    // A second award shows it again.
    component<GameManager>("#GameManager").AwardNextGun();
    frame();
    EXPECT_TRUE(banner->active_self());
    run(3.3);
    EXPECT_FALSE(banner->active_self());
}

TEST_F(ShippedWeapon, AGrenadeLeavesTheHandAndGoesOffThreeSecondsLater) {
    hold(2);
    GrenadeSlot& slot = component<GrenadeSlot>("Player/GrenadeSlot");
    const int carried = slot.grenadeQuantity;
    // G is held for half a second and then let go. The grenade must not be in the world yet when
    // the wait starts, and must appear within the second after it.
    key(rg::Key::g, true);
    run(0.5);
    key(rg::Key::g, false);
    EXPECT_GT(run_until([&] { return engine.world().find("FragGrenade(Clone)") || engine.world().find("FragGrenade"); }, 1.0),
              0.0)
        << log_text();
    EXPECT_EQ(slot.grenadeQuantity, carried - 1);
    // The time counts from the frame in which the grenade was found. The lower bound of 2 s rules
    // out a burst on leaving the hand, and the 3.5 s limit leaves half a second over the fuse.
    EXPECT_GT(run_until([&] { return engine.world().find("GrenadeBlast(Clone)") || engine.world().find("GrenadeBlast"); }, 3.5),
              2.0)
        << "the fuse burns 3 s from the throw";
}

TEST_F(ShippedWeapon, XSwitchesTheRifleToSingleShotsAndCantsTheShotgun) {
    hold(2);
    key(rg::Key::x, true);
    frame();
    key(rg::Key::x, false);
    run(0.5);
    // The mode has to be confirmed before firing: in the automatic mode the same one-second hold
    // would spend about twelve rounds and not one.
    ASSERT_TRUE(controller->flags.SwitchToAlt1);
    const int full = controller->clip;
    mouse(rg::MouseButton::left, true);
    run(1.0);
    mouse(rg::MouseButton::left, false);
    run(0.3);
    EXPECT_EQ(controller->clip, full - 1) << "one shot a press in the second mode";

    // This loads the scene again with the shotgun in hand, so the animator is fetched only after
    // it.
    hold(5);
    rg::Animator& animator = *weapon->get<rg::Animator>();
    EXPECT_EQ(animator.layer_weight(1), 0.0f);
    key(rg::Key::x, true);
    frame();
    key(rg::Key::x, false);
    // The weight is compared exactly, so it must arrive at 1 itself and not just come close. It
    // was 0 a moment ago, which makes the result above 0 a check that the change comes from the
    // key press.
    EXPECT_GT(run_until([&] { return animator.layer_weight(1) == 1.0f; }, 1.0), 0.0) << "AlternateTo's clip sets the weight";
    // A pause between the two switches, so that the first is over before X is pressed again.
    run(0.3);
    key(rg::Key::x, true);
    frame();
    key(rg::Key::x, false);
    EXPECT_GT(run_until([&] { return animator.layer_weight(1) == 0.0f; }, 1.0), 0.0) << "and AlternateFrom's clears it";
}

}  // namespace
}  // namespace game::test
