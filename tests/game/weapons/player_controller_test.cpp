// The player controller's five keys and their precedence, the inventory's switching, and the
// rifle's own rules: scope, aim point, spread, reloads and temporary sounds.

#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/view/camera.hpp"
#include "game/view/mouse_look_parent.hpp"
#include "game/weapons/rifle.hpp"
#include "key_weapons_fixture.hpp"

namespace game::test {
namespace {

/// A weapon that counts what it is asked.
class CountingWeapon : public WeaponSystem {
public:
    int pulls = 0, reloads = 0, releases = 0;
    // The answer of IsGun is set freely, apart from what the class really is.
    bool gun = false;
    int GetRoundsInClip() override { return 0; }
    int GetTotalRounds() override { return 0; }
    void PullTrigger() override { ++pulls; }
    void Reload() override { ++reloads; }
    void ReleaseTrigger() override { ++releases; }
    bool IsGun() override { return gun; }
};

/// A rifle that is not the Gun: the controller and the inventory reach it through Rifle alone.
class CountingRifle : public CountingWeapon, public Rifle {
public:
    CountingRifle() { gun = true; }
    std::vector<bool> scopes;  ///< every ActiveScope asked, in order
    const rg::GameObject* bullet = nullptr;
    bool HasScope() const override { return true; }
    void ActiveScope(bool status) override { scopes.push_back(status); }
    const rg::GameObject* BulletTemplate() const override { return bullet; }
};

class Controls : public KeyWeaponsRig {
protected:
    // The scene texts name these types, so they must be registered before any `build`.
    Controls() {
        engine.types().add<CountingWeapon>("CountingWeapon");
        engine.types().add<CountingRifle>("CountingRifle");
    }

    /// A player whose inventory holds `count` counting weapons "W0".. and a counting grenade weapon.
    void make_counting(int count) {
        std::string guns, children;
        for (int i = 0; i < count; ++i) {
            const std::string n = "W" + std::to_string(i);
            guns += std::string(i ? "," : "") + R"({"object": "P/)" + n + R"("})";
            children += std::string(i ? "," : "") + R"({"name": ")" + n + R"(", "components": [{"type": "CountingWeapon"}]})";
        }
        // The grenade weapon is a root object outside the inventory, so switching does not hide it
        // and its pulls are counted apart.
        build(R"({"name": "P", "components": [
                    {"type": "WeaponInventory", "guns": [)" + guns + R"(]},
                    {"type": "PlayerController", "inventory": {"object": "P"}, "grenades": {"object": "G"}}],
                  "children": [)" + children + R"(]},
                 {"name": "G", "components": [{"type": "CountingWeapon"}]})");
        // Lets the components start before a test queues keys or switches weapons.
        frame();
    }
    CountingWeapon& counting(const char* path) { return *find_including_inactive(path)->get<CountingWeapon>(); }
    WeaponInventory& inv() { return component<WeaponInventory>("P"); }
};

TEST_F(Controls, WhileFireIsHeldTheOtherFourKeysAreIgnored) {
    make_counting(2);
    fire(true);
    // All five inputs go down in one frame, so only precedence decides which one acts.
    for (rg::Key k : {rg::Key::left_shift, rg::Key::r, rg::Key::down, rg::Key::space}) key(k, true);
    frame();
    EXPECT_EQ(counting("P/W0").pulls, 1);
    EXPECT_EQ(counting("G").pulls, 0);
    EXPECT_EQ(counting("P/W0").reloads, 0);
    EXPECT_EQ(inv().activeGunIndex, 0);
}

TEST_F(Controls, ReleasingFireCallsReleaseTriggerExactlyOnce) {
    make_counting(1);
    fire(true);
    step(0.1);
    // The trigger is pulled on every frame it is held: 0.1 s is five frames of 0.02 s.
    EXPECT_EQ(counting("P/W0").pulls, 5);
    fire(false);
    step(0.2);
    EXPECT_EQ(counting("P/W0").releases, 1);
}

TEST_F(Controls, RAndDownArrowInOneFrameOnlyReload) {
    make_counting(2);
    key(rg::Key::r, true);
    key(rg::Key::down, true);
    frame();
    EXPECT_EQ(counting("P/W0").reloads, 1);
    EXPECT_EQ(inv().activeGunIndex, 0);
    // Down Arrow acts when it goes down, not while it is held, so both keys must come up before it
    // can be pressed alone. From index 0 of two weapons, previous then wraps to index 1.
    key(rg::Key::r, false);
    key(rg::Key::down, false);
    frame();
    tap(rg::Key::down);
    frame();
    EXPECT_EQ(inv().activeGunIndex, 1) << "Down Arrow alone shows the previous weapon";
}

TEST_F(Controls, LeftShiftThrowsWithTheGrenadeWeaponOncePerPress) {
    make_counting(1);
    key(rg::Key::left_shift, true);
    // Held for ten frames, the key throws once, unlike the fire button, which pulls on each frame.
    step(0.2);
    EXPECT_EQ(counting("G").pulls, 1);
    EXPECT_EQ(counting("P/W0").pulls, 0);
}

TEST_F(Controls, SpaceOnAWeaponThatIsNotARifleChangesNothing) {
    make_counting(1);
    // The weapon is no Rifle and says it is no gun, so there is no scope to raise and the
    // controller's own flag must stay down.
    counting("P/W0").gun = false;
    tap(rg::Key::space);
    frame();
    EXPECT_FALSE(component<PlayerController>("P").scopeActive);
}

TEST_F(Controls, SpaceTogglesTheScopeOfAnyRifleThroughItsContract) {
    // Neither a crosshair nor a grenade weapon is set, so the toggle has to work without them.
    build(R"({"name": "P", "components": [
                {"type": "WeaponInventory", "guns": [{"object": "P/R"}]},
                {"type": "PlayerController", "inventory": {"object": "P"}}],
              "children": [{"name": "R", "components": [{"type": "CountingRifle"}]}]})");
    frame();
    CountingRifle& rifle = *find_including_inactive("P/R")->get<CountingRifle>();
    tap(rg::Key::space);
    frame();
    EXPECT_TRUE(component<PlayerController>("P").scopeActive);
    tap(rg::Key::space);
    frame();
    EXPECT_FALSE(component<PlayerController>("P").scopeActive);
    // The controller passes on its new state at each press, true then false, with no extra calls.
    EXPECT_EQ(rifle.scopes, (std::vector<bool>{true, false}));
}

struct SwitchCase {
    const char* name;
    int count;
    int from;
    // The SetWeapon cases carry an offset of 10 to stay clear of 1 and -1: 13 means SetWeapon(3).
    int op;  ///< +1 next, -1 previous, otherwise SetWeapon(op - 10)
    int shown;
};
class Switching : public Controls, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switching, TheInventoryWrapsAtBothEnds) {
    const SwitchCase& c = GetParam();
    make_counting(c.count);
    inv().SetWeapon(c.from);
    if (c.op == 1) inv().NextWeapon();
    else if (c.op == -1) inv().PreviousWeapon();
    else inv().SetWeapon(c.op - 10);
    EXPECT_EQ(inv().activeGunIndex, c.shown);
    // The index alone is not enough: only the shown weapon may be active, so a switch also has to
    // hide the one before.
    for (int i = 0; i < c.count; ++i) {
        const std::string path = "P/W" + std::to_string(i);
        EXPECT_EQ(find_including_inactive(path)->active_self(), i == c.shown) << path;
    }
}

// With three weapons the valid indexes are 0 to 2: next from 2 gives 0, previous from 0 gives 2,
// and SetWeapon(3) gives 0. With one weapon both steps land on it again, and it must stay shown.
INSTANTIATE_TEST_SUITE_P(
    Inventory, Switching,
    ::testing::Values(SwitchCase{"next_on_the_last_shows_the_first", 3, 2, 1, 0},
                      SwitchCase{"previous_on_the_first_shows_the_last", 3, 0, -1, 2},
                      SwitchCase{"next_with_one_weapon_keeps_it", 1, 0, 1, 0},
                      SwitchCase{"previous_with_one_weapon_keeps_it", 1, 0, -1, 0},
                      SwitchCase{"set_weapon_with_the_count_shows_the_first", 3, 1, 13, 0}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// --- the rifle ---

TEST_F(Controls, TheShownWeaponIsTheLevelManagersReadOutAndHiddenOnesKeepTheirRounds) {
    make_rig();
    step(0.5);
    EXPECT_EQ(manager().activeGun.get(), &rifle());
    fire(true);
    step(0.5);
    fire(false);
    frame();
    // Read once the trigger is up, so no later shot can change it.
    const int left = rifle().roundsInClip;
    // Previous from the rifle at 0 wraps to the last of the three guns, the flame thrower.
    tap(rg::Key::down);
    step(0.1);
    EXPECT_EQ(manager().activeGun.get(), &flamer());
    EXPECT_FALSE(find_including_inactive("Player/Head/Rifle")->active_self());
    inventory().SetWeapon(0);
    step(0.1);
    EXPECT_EQ(rifle().roundsInClip, left);
}

TEST_F(Controls, SpaceRaisesTheRiflesScopeAndLowersTheLookAndASecondPressPutsItDown) {
    make_rig();
    step(0.2);
    // The lookups include inactive objects, as the scope camera starts hidden and raising the
    // scope turns the main camera off.
    rg::GameObject* camera = find_including_inactive("Player/Head/Main Camera");
    rg::GameObject* scope = find_including_inactive("Player/Head/ScopeCamera");
    tap(rg::Key::space);
    frame();
    EXPECT_TRUE(controller().scopeActive);
    EXPECT_TRUE(rifle().scopeActive);
    // The main camera and crosshair swap with the scope's camera, render camera and picture: one
    // set is on while the other is off.
    EXPECT_FALSE(camera->active_self());
    EXPECT_FALSE(find_including_inactive("Crosshair")->active_self());
    EXPECT_TRUE(scope->active_self());
    EXPECT_TRUE(find_including_inactive("Player/Head/ScopeRenderCamera")->active_self());
    EXPECT_TRUE(find_including_inactive("Player/Head/ScopePicture")->active_self());
    tap(rg::Key::space);
    frame();
    EXPECT_FALSE(rifle().scopeActive);
    EXPECT_TRUE(camera->active_self());
    EXPECT_TRUE(find_including_inactive("Crosshair")->active_self());
    EXPECT_FALSE(scope->active_self());
}

TEST_F(Controls, PuttingTheScopeDownBringsTheMainCameraBackWhenTheScopeCameraIsTheMainOneMeanwhile) {
    make_rig();
    rg::GameObject* scope = find_including_inactive("Player/Head/ScopeCamera");
    // With this tag and a camera, the scope camera is what a search for the main camera can find
    // while the scope is up. Lowering must therefore bring back the object that raising turned
    // off, not whichever one holds the tag then.
    scope->set_tag("MainCamera");
    scope->add<rg::Camera>();
    step(0.2);
    rifle().ActiveScope(true);
    frame();
    rifle().ActiveScope(false);
    frame();
    EXPECT_TRUE(find_including_inactive("Player/Head/Main Camera")->active_self());
    EXPECT_FALSE(scope->active_self());
}

TEST_F(Controls, SpaceWithARifleWithoutAScopeChangesNothing) {
    make_rig();
    // The controller's flag must not flip either, or it would disagree with the rifle, whose scope
    // never went up.
    rifle().hasScope = false;
    step(0.2);
    tap(rg::Key::space);
    frame();
    EXPECT_FALSE(controller().scopeActive);
    EXPECT_TRUE(find_including_inactive("Player/Head/Main Camera")->active_self());
}

TEST_F(Controls, BulletsStartAtTheMainCameraOrWithTheScopeUpAtItsRenderCamera) {
    make_rig();
    step(0.5);
    auto shoot_one = [&] {
        // The total falling by exactly one proves that this pull and frame fired one shot, so the
        // checks after it have a new bullet to find.
        const int before = rifle().totalRounds;
        rifle().PullTrigger();
        frame();
        EXPECT_EQ(rifle().totalRounds, before - 1);
    };
    shoot_one();
    rg::GameObject* bullet = nullptr;
    for (const rg::Ref<rg::GameObject>& b : manager().objectPool_Bullets)
        if (b && b->active_self()) bullet = b.get();
    ASSERT_NE(bullet, nullptr);
    // With strayFactor 0 and no rapid fire the first bullet flies straight along the camera's nose.
    const glm::vec3 v = bullet->get<rg::RigidBody>()->velocity();
    EXPECT_GT(glm::dot(glm::normalize(v), glm::vec3(0, 0, 1)), 0.9999f) << v.x << " " << v.y << " " << v.z;
    EXPECT_NEAR(bullet->transform().position().x, 0.0f, 0.01f) << "on the main camera's line";

    // A pause well past the rapid-fire window keeps the second shot free of spread, so its x stays
    // at the render camera's 0.5.
    step(1.0);
    rifle().ActiveScope(true);
    shoot_one();
    // The first bullet may still be in flight, so the search looks for any active bullet on the
    // scope's line.
    bool fromScope = false;
    for (const rg::Ref<rg::GameObject>& b : manager().objectPool_Bullets)
        if (b && b->active_self() && std::abs(b->transform().position().x - 0.5f) < 0.01f) fromScope = true;
    EXPECT_TRUE(fromScope) << "a bullet starts at the scope's render camera, 0.5 m to the right";
}

struct StrayCase {
    const char* name;
    double gap;  ///< seconds between the two shots
    bool strays;
};
class RifleStray : public KeyWeaponsRig, public ::testing::WithParamInterface<StrayCase> {};

TEST_P(RifleStray, ASecondShotWithinThreeFireRatesStrays) {
    make_rig();
    step(0.5);
    rifle().PullTrigger();
    frame();
    // The frame before has already used kFrame of the gap, so the second pull comes `gap` seconds
    // after the first.
    step(GetParam().gap - kFrame);
    rifle().PullTrigger();
    frame();
    EXPECT_EQ(rifle().totalRounds, 98);
    // The first shot has no shot before it and flies straight, so one straying bullet means the
    // second one did.
    int straying = 0;
    for (const rg::Ref<rg::GameObject>& b : manager().objectPool_Bullets)
        if (b && b->active_self()) {
            const glm::vec3 v = glm::normalize(b->get<rg::RigidBody>()->velocity());
            if (glm::dot(v, glm::vec3(0, 0, 1)) < 0.9999f) ++straying;
        }
    EXPECT_EQ(straying, GetParam().strays ? 1 : 0);
}

// With about 0.133 s between shots, three fire rates are 0.4 s: a gap of 0.3 s falls inside the
// window and 0.5 s outside.
INSTANTIATE_TEST_SUITE_P(KeyWeapons, RifleStray,
                         ::testing::Values(StrayCase{"at_0_3_s", 0.3, true}, StrayCase{"at_0_5_s", 0.5, false}),
                         [](const ::testing::TestParamInfo<StrayCase>& info) { return std::string(info.param.name); });

TEST_F(Controls, WhenFramesAreSlowerThanPhysicsStepsOnlyTheFirstStepSeesTheTrigger) {
    make_rig();
    step(0.5);
    fire(true);
    int shots = 0;
    for (int f = 0; f < 20; ++f) {
        const int before = rifle().totalRounds;
        frame_of(0.06);  // three physics steps a frame
        shots += before - rifle().totalRounds;
    }
    // One armed step a frame: a shot needs more than 0.133 s since the last, so every third frame.
    EXPECT_GE(shots, 6);
    // Frames of 0.06 s pass 0.133 s at the third, so 20 frames give 6 or 7 shots. Were all three
    // steps of a frame armed, a shot could come every 0.14 s, about 9 over the 1.2 s, and this
    // bound would fail.
    EXPECT_LE(shots, 7);
}

TEST_F(Controls, ARiflesReloadPlaysItsSoundThroughGunFXWaitsItsLengthAndIgnoresASecondRequest) {
    make_rig();
    step(0.5);
    fire(true);
    step(0.5);
    fire(false);
    step(2.0);  // the shot sounds have ended
    const std::string before = readout(rifle());
    tap(rg::Key::r);
    frame();
    ASSERT_TRUE(rifle().reloading);
    const auto sources = object("Player/Head/Rifle").get_all_in_children<rg::AudioSource>();
    ASSERT_EQ(sources.size(), 1u) << "the reload sound is a temporary source";
    ASSERT_NE(sources[0]->output.group, nullptr);
    EXPECT_EQ(sources[0]->output.group->name(), "GunFX");
    // A request during a reload must add no second sound and leave the rounds as they are.
    tap(rg::Key::r);
    frame();
    EXPECT_EQ(object("Player/Head/Rifle").get_all_in_children<rg::AudioSource>().size(), 1u);
    EXPECT_EQ(readout(rifle()), before);
    step(sound_length("sounds/reload"));
    EXPECT_FALSE(rifle().reloading);
    // A reload only moves rounds into the clip: with 96 in total, the read-out becomes 30/66.
    EXPECT_EQ(readout(rifle()), "30/" + std::to_string(rifle().totalRounds - 30));
    step(0.1);
    EXPECT_EQ(object("Player/Head/Rifle").get_all_in_children<rg::AudioSource>().size(), 0u)
        << "the temporary source goes after its clip";
}

TEST_F(Controls, AReloadWithNoRoundsLeftPlaysWaitsAndLeavesAnEmptyClip) {
    // With no rounds at all the reload has nothing to move, yet it must run its course and end,
    // and neither number may drop below zero.
    make_rig(R"("totalRounds": 0, "roundsPerClip": 30)");
    step(0.5);
    rifle().Reload();
    EXPECT_TRUE(rifle().reloading);
    step(sound_length("sounds/reload") + 0.05);
    EXPECT_FALSE(rifle().reloading);
    EXPECT_EQ(readout(rifle()), "0/0");
}

}  // namespace
}  // namespace game::test
