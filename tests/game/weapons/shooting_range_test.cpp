// The shipped Shooting Range: what it places for the key-driven weapons, its flame thrower
// burning an older zombie to death, and its scope rig raised on Space: the scope camera drawing
// into the picture, the zoom steps, the range read-out and night vision.

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>

#include <glm/trigonometric.hpp>

#include "engine/input/input.hpp"
#include "engine/input/input_event.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/view/camera.hpp"
#include "game/view/kawase_blur.hpp"
#include "game/view/night_vision.hpp"
#include "game/view/range_finder.hpp"
#include "game/view/sniper_scope.hpp"
#include "game/enemies/zombie_ai.hpp"
#include "game/weapons/flame_thrower.hpp"
#include "game/weapons/gun.hpp"
#include "game/weapons/launcher.hpp"
#include "game/weapons/player_controller.hpp"
#include "game/weapons/thrower.hpp"
#include "game/weapons/weapon_inventory.hpp"
#include "weapons_fixture.hpp"

namespace game::test {
namespace {

class ShootingRange : public WeaponsFixture {
protected:
    // The input feed is installed before the scene loads, so events queued by a test reach the
    // game from the first frame on. The short step lets the scene start up before a test body
    // looks at it.
    ShootingRange() {
        engine.set_input_feed([this](rg::Input& in) {
            for (const rg::InputEvent& e : pending) in.apply(e);
            pending.clear();
        });
        load_scene("Shooting Range");
        step(0.1);
    }
    std::vector<rg::InputEvent> pending;

    /// One press and release of `key`, a frame each.
    void press(rg::Key key) {
        // The two events go into separate frames because the feed applies the whole queue at once.
        pending.push_back(rg::KeyEvent{key, true});
        frame();
        pending.push_back(rg::KeyEvent{key, false});
        frame();
    }
};

TEST_F(ShootingRange, LoadsByNameAfterTheMissionAndSurvivalIndicesWithThePlayersWeapons) {
    EXPECT_EQ(scenes().active_index(), 9) << log_text();
    WeaponInventory& inventory = component<WeaponInventory>("Player");
    // Stops the test when the count is off, since the three slots are indexed right below. Their
    // order matters to other tests too: the rifle is in slot 0 and the flame thrower in slot 2.
    ASSERT_EQ(inventory.guns.size(), 3u);
    // The slots are held as a common gun type, so the cast, which gives null for any other class,
    // is what proves the kind of weapon.
    EXPECT_NE(dynamic_cast<Gun*>(inventory.guns[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Launcher*>(inventory.guns[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<FlameThrower*>(inventory.guns[2].get()), nullptr);
    auto* rifle = dynamic_cast<Gun*>(inventory.guns[0].get());
    ASSERT_NE(rifle, nullptr);
    EXPECT_TRUE(rifle->hasScope);
    ASSERT_NE(rifle->gunFX.group, nullptr) << "the rifle plays through the mixer's GunFX group";
    EXPECT_EQ(rifle->gunFX.group->name(), "GunFX");
    PlayerController& controller = component<PlayerController>("Player");
    EXPECT_NE(dynamic_cast<Thrower*>(controller.grenades.get()), nullptr);
    EXPECT_EQ(object("Concrete Yard").tag(), "Concrete");
    EXPECT_EQ(object("Metal Deck").tag(), "Metal");
    EXPECT_EQ(object("Enemies").get_all_in_children<ZombieAI>().size(), 3u);
    // Only the presence of these five bindings is required; further touch buttons do no harm.
    std::vector<std::string> bound;
    for (const rg::TouchButton* b : object("HUD/TouchControls").get_all_in_children<rg::TouchButton>()) bound.push_back(b->button);
    for (const char* name : {"Fire1", "Grenade", "Reload", "PreviousWeapon", "Scope"})
        EXPECT_NE(std::find(bound.begin(), bound.end(), name), bound.end()) << name;
}

TEST_F(ShootingRange, TheFlameThrowerBurnsAnOlderZombieToDeath) {
    ZombieAI& zombie = component<ZombieAI>("Enemies/Legacy Zombie 2");
    // The zombie is moved through its navigation agent, and the test stops if the agent refuses
    // the spot, since the flame would then have nothing in front of it.
    ASSERT_TRUE(zombie.game_object().get<rg::NavMeshAgent>()->warp(glm::vec3(0.0f, 0.0f, -6.0f)));  // 6 m ahead
    // One press of Down has to bring up the flame thrower; the assertion after it makes sure the
    // fire below comes from the right weapon.
    pending.push_back(rg::KeyEvent{rg::Key::down, true});
    frame();
    pending.push_back(rg::KeyEvent{rg::Key::down, false});
    frame();
    ASSERT_NE(dynamic_cast<FlameThrower*>(component<WeaponInventory>("Player").GetActiveGun()), nullptr);
    // The button is pressed once and never released, so the flame burns until the zombie dies or 6
    // s have passed.
    pending.push_back(rg::MouseButtonEvent{rg::MouseButton::left, true, {640, 360}});
    for (int i = 0; i < frames_for(6.0) && zombie.alive; ++i) frame();
    EXPECT_FALSE(zombie.alive) << "health " << zombie.health << " at z " << zombie.transform().position().z
                               << " flame " << find_including_inactive("Player/Head/Weapons/Flame Thrower/Flame")->active_self()
                               << "\n" << log_text();
}

TEST_F(ShootingRange, SpaceRaisesTheScopeWhoseCameraDrawsThePictureWithReadoutZoomAndNightVision) {
    // Both objects are inactive while the scope is down, so the lookup has to include inactive
    // ones.
    rg::GameObject& scope_object = *find_including_inactive("Player/Scope Camera");
    rg::GameObject& picture = *find_including_inactive("HUD/Scope View");
    ASSERT_FALSE(scope_object.active_self()) << "the scope starts down";
    ASSERT_FALSE(picture.active_self());

    Gun& rifle = *find_including_inactive("Player/Head/Weapons/Rifle")->get<Gun>();
    press(rg::Key::space);
    ASSERT_TRUE(rifle.scopeActive) << log_text();
    EXPECT_FALSE(find_including_inactive("Player/Head/Main Camera")->active_self());
    ASSERT_TRUE(scope_object.active_in_hierarchy());
    ASSERT_TRUE(picture.active_in_hierarchy());
    rg::Camera& lens_camera = *scope_object.get<rg::Camera>();
    EXPECT_EQ(lens_camera.target_texture, "ScopeView") << "it draws into a render texture, not the screen";
    // The image names the render texture through a "rendertarget:" prefix, so its asset must
    // follow the camera's target name; changing one alone would cut the picture off from the lens.
    EXPECT_EQ(component<rg::Image>("HUD/Scope View/Lens").sprite.asset, "rendertarget:" + lens_camera.target_texture)
        << "the picture shows what the scope camera draws";
    // The lens camera draws into a texture and the player's main camera is off, so a third camera,
    // "Scope Eye", has to take over as the main one.
    rg::Camera* main = rg::Camera::main(engine);
    ASSERT_NE(main, nullptr) << "something draws the screen while the scope is up";
    EXPECT_EQ(&main->game_object(), find_including_inactive("Player/Scope Camera/Scope Eye"));
    EXPECT_NE(lens_camera.find_effect("KawaseBlur"), nullptr) << log_text();
    EXPECT_EQ(lens_camera.find_effect("NightVision"), nullptr) << "night vision starts off";

    // The read-out comes every quarter second, in metres, with the zoom factor.
    for (int i = 0; i < frames_for(0.5); ++i) frame();
    // Kept as a reference, so the second match further down sees the text as it stands after the
    // zoom step.
    const std::string& readout = component<rg::Text>("HUD/Scope View/Lens/Range Readout").text;
    // Either a distance with two decimals or INF is accepted, as what the scope points at is not
    // fixed here. A blank line separates it from the zoom factor, which reads x0 at step 0 and x2
    // at step 1.
    EXPECT_TRUE(std::regex_match(readout, std::regex(R"(RNG (\d+\.\d\d m|INF)\n\nZOOM x0)"))) << readout;

    SniperScope& scope = *scope_object.get<SniperScope>();
    press(rg::Key::plus);
    EXPECT_EQ(scope.zoomX, 1);
    EXPECT_TRUE(scope_object.get<rg::AudioSource>()->is_playing()) << "a zoom step clicks";
    for (int i = 0; i < frames_for(0.5); ++i) frame();
    EXPECT_FLOAT_EQ(lens_camera.field_of_view, 30.0f);
    EXPECT_EQ(engine.shared<KawaseBlur>().Iterations, 2);
    EXPECT_TRUE(std::regex_match(readout, std::regex(R"(RNG (\d+\.\d\d m|INF)\n\nZOOM x2)"))) << readout;

    press(rg::Key::n);
    EXPECT_TRUE(scope.nightVision);
    EXPECT_TRUE(scope_object.get<NightVision>()->enabled());
    // The component is already enabled, but the effect on the lens camera is looked for only after
    // one more frame. Switching off is checked right after the key press.
    frame();
    EXPECT_NE(lens_camera.find_effect("NightVision"), nullptr);
    press(rg::Key::n);
    EXPECT_FALSE(scope_object.get<NightVision>()->enabled());
    EXPECT_EQ(lens_camera.find_effect("NightVision"), nullptr);

    // The rifle stays live while the main camera is off: a shot through the scope spends a round.
    const int before = rifle.GetRoundsInClip();
    pending.push_back(rg::MouseButtonEvent{rg::MouseButton::left, true, {640, 360}});
    frame();
    pending.push_back(rg::MouseButtonEvent{rg::MouseButton::left, false, {640, 360}});
    frame();
    EXPECT_EQ(rifle.GetRoundsInClip(), before - 1) << "the scoped rifle fires";

    // Lowering the scope must undo all three switches made by raising it: main camera on, scope
    // camera and picture off.
    press(rg::Key::space);
    EXPECT_TRUE(find_including_inactive("Player/Head/Main Camera")->active_self());
    EXPECT_FALSE(scope_object.active_in_hierarchy());
    EXPECT_FALSE(picture.active_in_hierarchy());
}

// Space raises the scope and jumps, both keys being fixed; the right mouse button, bound to
// "Scope" in the range, raises it without leaving the ground.
TEST_F(ShootingRange, TheRightMouseButtonRaisesTheScopeWithoutAJumpAndSpaceDoesBoth) {
    Gun& rifle = *find_including_inactive("Player/Head/Weapons/Rifle")->get<Gun>();
    rg::Transform& player = object("Player").transform();
    for (int i = 0; i < frames_for(1.0); ++i) frame();  // settled on the ground
    const float ground = player.position().y;
    // Plays one press and release, then follows the player for 1.5 s and returns the highest rise
    // above the settled height. `ground` is measured once, so the player has to be back at rest
    // before the next call.
    auto highest_after = [&](rg::InputEvent down, rg::InputEvent up) {
        pending.push_back(down);
        frame();
        pending.push_back(up);
        float top = player.position().y;
        for (int i = 0; i < frames_for(1.5); ++i) {
            frame();
            top = std::max(top, player.position().y);
        }
        return top - ground;
    };
    EXPECT_LT(highest_after(rg::MouseButtonEvent{rg::MouseButton::right, true, {640, 360}},
                            rg::MouseButtonEvent{rg::MouseButton::right, false, {640, 360}}),
              0.05f);
    EXPECT_TRUE(rifle.scopeActive) << "the right mouse button raises the scope";
    // The second click lowers the scope again. It has to be down before the Space case, or Space
    // would lower it and the last check would fail.
    EXPECT_LT(highest_after(rg::MouseButtonEvent{rg::MouseButton::right, true, {640, 360}},
                            rg::MouseButtonEvent{rg::MouseButton::right, false, {640, 360}}),
              0.05f);
    EXPECT_FALSE(rifle.scopeActive) << "and puts it down";
    // The limits lie far apart, under 0.05 m for a click and over 1 m for Space, so small
    // movements while standing cannot pass for a jump.
    EXPECT_GT(highest_after(rg::KeyEvent{rg::Key::space, true}, rg::KeyEvent{rg::Key::space, false}), 1.0f)
        << "Space jumps";
    EXPECT_TRUE(rifle.scopeActive) << "and raises the scope";
}

/// Yaw of what the screen shows (the main camera's facing), degrees about up.
float view_yaw(rg::Engine& engine) {
    // Reads whichever camera is the main one at the moment, so the same function serves on foot
    // and through the scope. The angle is 0 facing +z and 90 facing +x, within -180 to 180.
    const glm::vec3 f = rg::Camera::main(engine)->transform().forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

// A drag turns the view once: on foot by the foot look's rate (25 × 0.09 degrees per 10
// pixels), through the scope by the orbit look's alone (200 × 0.02 at the widest step), never
// by both added up.
TEST_F(ShootingRange, ADragTurnsTheViewOnceOnFootAndThroughTheScope) {
    struct Case {
        const char* name;
        float degrees_per_axis_unit;
    };
    // Ten pixels make one axis unit, so the drag is 5 units: 5 × 2.25 = 11.25 degrees on foot and
    // 5 × 4 = 20 degrees through the scope. Both looks added together would give 31.25, far
    // outside the tolerance.
    const float pixels = 50.0f;  // 5 look-axis units
    auto drag_and_settle = [&] {
        const float before = view_yaw(engine);
        pending.push_back(rg::MouseMotionEvent{{640, 360}, {pixels, 0.0f}});
        for (int i = 0; i < frames_for(1.5); ++i) frame();  // the orbit look eases in
        return view_yaw(engine) - before;
    };
    // The order matters: the foot case needs the scope down, and the scoped case raises it and
    // leaves it up.
    for (const Case& c : {Case{"on foot", 25.0f * 0.09f}, Case{"scoped", 200.0f * 0.02f}}) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "scoped") {
            press(rg::Key::space);
            ASSERT_TRUE(find_including_inactive("Player/Scope Camera")->active_in_hierarchy()) << log_text();
            // Space also makes the player jump, so the view is given time to come to rest before
            // the drag is measured.
            for (int i = 0; i < frames_for(1.5); ++i) frame();
        }
        // Only the size of the turn is compared, not its direction.
        EXPECT_NEAR(std::abs(drag_and_settle()), pixels / 10.0f * c.degrees_per_axis_unit, 0.05f);
    }
}

}  // namespace
}  // namespace game::test
