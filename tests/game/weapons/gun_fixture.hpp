#pragma once
// A weapon in the player's hands, driven frame by frame: the main camera, the HUD pieces the
// weapon reads, the touch-control layer fed with mouse and key events, a level manager with a
// bullet pool, and one Gun_Controller with its Animator playing a small weapon controller built
// here. The controller has every boolean parameter the weapon writes, the states its gates
// name, and clips whose events call the weapon's callbacks at set times, as a weapon's own
// content does; the times below set the rate of fire and the reload. Frames are 1/50 s and
// the wall clock is the test's own (`wall`), so nothing depends on real time.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/animation.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/content/content_library.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/view/camera.hpp"
#include "game/core/anim_params.hpp"
#include "game/core/game_manager.hpp"
#include "game/view/zoom_state.hpp"
#include "game/weapons/grenade_slot.hpp"
#include "game/weapons/gun_controller.hpp"
#include "support/game_fixture.hpp"

namespace game::test {

inline constexpr double kFrame = 0.02;

/// Every bool parameter the weapon writes, in the order of its flags.
inline const std::vector<std::string>& weapon_parameters() {
    static const std::vector<std::string> names(anim_params::weapon::all.begin(), anim_params::weapon::all.end());
    return names;
}

/// The kind of weapon the test controller plays.
struct WeaponKind {
    bool automatic = true;   ///< "Fire" loops, one shot per loop; else one shot, then AltFireToIdle
    bool shotgun = false;    ///< shell-by-shell reload through ReloadLoop and EndReload
    float fireCycle = 0.1f;  ///< seconds per shot of the "Fire" clip (600 rounds a minute)
};

/// Clip times (seconds) of the test controller.
struct WeaponTimes {
    static constexpr float shotAt = 0.01f;            // into each fire cycle
    static constexpr float reloadLength = 1.0f;       // AddAmmo at 0.8, ReloadToIdle at 0.95
    static constexpr float emptyReloadLength = 1.2f;  // AddAmmo at 1.0, ReloadToIdle at 1.15
    static constexpr float throwLength = 0.8f;        // ThrowGrenade at 0.5, GrenadeThrowToIdle at 0.75
    static constexpr float shellLoop = 0.5f;          // AddShotgunAmmo at 0.4 of each loop
};

inline rg::ControllerHandle weapon_controller(const WeaponKind& kind) {
    using rg::ConditionTest;
    auto c = std::make_shared<rg::AnimatorController>();
    c->name = "TestWeapon";
    for (const std::string& name : weapon_parameters()) c->add_parameter(name, rg::ParameterType::boolean);
    auto p = [&](const char* name) { return c->find_parameter(name); };
    auto clip = [](const char* name, float length, bool loop) {
        auto made = std::make_shared<rg::AnimationClip>();
        made->name = name;
        made->length = length;
        made->loop = loop;
        return made;
    };

    rg::AnimatorLayer& base = c->add_layer("Base");
    base.add_state("Idle", clip("Idle", 1.0f, true));

    auto fire = clip("Fire", kind.fireCycle, kind.automatic);
    fire->add_event(WeaponTimes::shotAt, "PlayFireSound");
    fire->add_event(WeaponTimes::shotAt, "AddSingleFireEffects");
    if (!kind.automatic) fire->add_event(kind.fireCycle * 0.9f, "AltFireToIdle");
    base.add_state("Fire", fire);

    auto reload = clip("Reload", kind.shotgun ? 0.3f : WeaponTimes::reloadLength, false);
    auto emptyReload = clip("EmptyReload", kind.shotgun ? 0.3f : WeaponTimes::emptyReloadLength, false);
    if (kind.shotgun) {
        reload->add_event(0.25f, "PlayReloadLoop");
        emptyReload->add_event(0.25f, "PlayReloadLoop");
    } else {
        reload->add_event(0.1f, "PlayReloadPart1Sound");
        reload->add_event(0.8f, "AddAmmo");
        reload->add_event(0.95f, "ReloadToIdle");
        emptyReload->add_event(1.0f, "AddAmmo");
        emptyReload->add_event(1.15f, "ReloadToIdle");
    }
    base.add_state("Reload", reload);
    base.add_state("EmptyReload", emptyReload);

    auto shells = clip("ReloadLoop", WeaponTimes::shellLoop, true);
    shells->add_event(0.4f, "AddShotgunAmmo");
    base.add_state("ReloadLoop", shells);
    auto endReload = clip("EndReload", 0.4f, false);
    endReload->add_event(0.35f, "EndReloadToIdle");
    base.add_state("EndReload", endReload);

    base.add_state("ZoomIdle", clip("ZoomIdle", 1.0f, true));
    auto zoomFire = clip("ZoomFire", kind.fireCycle, false);
    zoomFire->add_event(WeaponTimes::shotAt, "PlayFireSound");
    base.add_state("ZoomFire", zoomFire);
    auto altZoomFire = clip("AltZoomFire", kind.fireCycle, false);
    altZoomFire->add_event(WeaponTimes::shotAt, "PlayFireSound");
    altZoomFire->add_event(kind.fireCycle * 0.9f, "AltZoomFireToIdle");
    base.add_state("AltZoomFire", altZoomFire);

    auto dry = clip("DryFire", 0.2f, false);
    dry->add_event(0.15f, "DryFireToIdle");
    base.add_state("DryFire", dry);

    auto grenade = clip("GrenadeThrow", WeaponTimes::throwLength, false);
    grenade->add_event(0.1f, "PlayRemovingSafetyPin");
    grenade->add_event(0.5f, "ThrowGrenade");
    grenade->add_event(0.75f, "GrenadeThrowToIdle");
    base.add_state("GrenadeThrow", grenade);

    auto alternateTo = clip("AlternateTo", 0.2f, false);
    alternateTo->add_event(0.15f, "AltToChangeLayerWeight");
    base.add_state("AlternateTo", alternateTo);
    auto alternateFrom = clip("AlternateFrom", 0.2f, false);
    alternateFrom->add_event(0.15f, "AltFromChangeLayerWeight");
    base.add_state("AlternateFrom", alternateFrom);

    base.add_transition("Idle", "Fire").when(p("Fire"), ConditionTest::is_true);
    base.add_transition("Idle", "Fire").when(p("AltFire"), ConditionTest::is_true);
    for (const char* from : {"Idle", "Fire", "ZoomIdle"}) {
        base.add_transition(from, "Reload").when(p("Reload"), ConditionTest::is_true);
        base.add_transition(from, "EmptyReload").when(p("EmptyReload"), ConditionTest::is_true);
    }
    base.add_transition("Idle", "ZoomIdle").when(p("ZoomIdle"), ConditionTest::is_true);
    base.add_transition("Idle", "DryFire").when(p("DryFire"), ConditionTest::is_true);
    base.add_transition("ZoomIdle", "DryFire").when(p("DryFire"), ConditionTest::is_true);
    base.add_transition("Idle", "GrenadeThrow").when(p("GrenadeThrow"), ConditionTest::is_true);
    base.add_transition("ZoomIdle", "GrenadeThrow").when(p("GrenadeThrow"), ConditionTest::is_true);
    base.add_transition("Idle", "AlternateTo").when(p("AlternateTo"), ConditionTest::is_true);
    base.add_transition("Idle", "AlternateFrom").when(p("AlternateFrom"), ConditionTest::is_true);
    base.add_transition("ZoomIdle", "ZoomFire").when(p("ZoomFire"), ConditionTest::is_true);
    base.add_transition("ZoomIdle", "AltZoomFire").when(p("AltZoomFire"), ConditionTest::is_true);
    base.add_transition("ZoomFire", "ZoomIdle", 0.0f, 1.0f);
    base.add_transition("AltZoomFire", "ZoomIdle").when(p("AltZoomFire"), ConditionTest::is_false);
    base.add_transition("Reload", "ReloadLoop").when(p("ReloadLoop"), ConditionTest::is_true);
    base.add_transition("EmptyReload", "ReloadLoop").when(p("ReloadLoop"), ConditionTest::is_true);
    base.add_transition("ReloadLoop", "EndReload").when(p("EndReload"), ConditionTest::is_true);
    // The throw plays to its end: its parameter is up for one frame only, and the rest row
    // keeps writing "Idle" while the throw plays.
    base.add_transition("GrenadeThrow", "Idle", 0.0f, 1.0f);
    for (const char* from :
         {"Fire", "Reload", "EmptyReload", "EndReload", "ZoomIdle", "DryFire", "AlternateTo", "AlternateFrom"})
        base.add_transition(from, "Idle").when(p("Idle"), ConditionTest::is_true);
    for (const char* from : {"Reload", "EmptyReload", "EndReload", "DryFire"})
        base.add_transition(from, "ZoomIdle").when(p("ZoomIdle"), ConditionTest::is_true);
    base.add_transition("EmptyReload", "Fire").when(p("Fire"), ConditionTest::is_true);

    rg::AnimatorLayer& alternate = c->add_layer("Alternate", 0.0f);
    alternate.add_state("AltIdle", nullptr);
    return c;
}

class GunRig : public GameFixture {
public:
    double wall = 1000.0;  ///< the wall clock the engine reads, seconds
    std::vector<rg::InputEvent> pending;

    explicit GunRig(WeaponKind kind = {}) : GameFixture({.frame_seconds = kFrame}), kind_(kind) {
        engine.time().set_wall_clock([this] { return wall; });
        engine.set_input_feed([this](rg::Input& in) {
            for (const rg::InputEvent& e : pending) in.apply(e);
            pending.clear();
        });
    }

    /// Builds the rig; `weaponFields` are extra Gun_Controller members (JSON, comma first).
    void make_rig(const std::string& weaponFields = "") {
        build(R"({"name": "#GameManager", "tag": "GameManager", "components": [{"type": "GameManager", "level": 1,
                    "bloodGorePrefabHigh": {"template": "Effects/BloodFX"},
                    "bloodGorePrefabAterial": {"template": "Effects/BloodFXArterial"},
                    "dirtParticleEffectPrefab": {"template": "Effects/DirtImpact"},
                    "bulletProofGlassParticleEffectPrefab": {"template": "Effects/GlassImpact"}}]},
                 {"name": "TouchControls", "components": [{"type": "TouchControls"}]},
                 {"name": "Strength", "tag": "Grenade Strength", "components": [{"type": "Image"}]},
                 {"name": "GrenadeCount", "tag": "Grenade Ammo", "components": [{"type": "Text"}]},
                 {"name": "AmmoCount", "tag": "Weapon Ammo", "components": [{"type": "Text"}]},
                 {"name": "Icon", "tag": "weaponicon", "components": [{"type": "Image"}]},
                 {"name": "Crosshair"}, {"name": "Collimator"},
                 {"name": "GrenadeSlot", "components": [{"type": "GrenadeSlot", "grenadeQuantity": 3}]},
                 {"name": "Rig", "children": [
                   {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.6, 0],
                    "components": [{"type": "Camera", "field_of_view": 60}]},
                   {"name": "Weapon", "children": [
                      {"name": "FireSound", "components": [{"type": "AudioSource", "clip": "sounds/gunshot", "play_on_awake": false}]},
                      {"name": "DryFireSound", "components": [{"type": "AudioSource", "clip": "sounds/empty_click", "play_on_awake": false}]},
                      {"name": "ReloadSound", "components": [{"type": "AudioSource", "clip": "sounds/reload", "play_on_awake": false}]},
                      {"name": "Muzzle", "active": false}, {"name": "Shell"}, {"name": "Projectile"}, {"name": "Thrower"}],
                    "components": [{"type": "Animator"},
                                   {"type": "Gun_Controller", "AmmoQuantity": 30, "AmmoReserve": 90, "zoom": 40,
                                    "zoomSmooth": 10, "aimSpeed": 10, "bulletSpeed": 25,
                                    "WeaponPosition": [0.2, -0.2, 0.5], "WeaponAimPosition": [0, -0.1, 0.4],
                                    "animatedCameraPosition": [0, 1.6, 0], "animatedCameraAimPosition": [0, 1.6, 0.05])" +
              weaponFields + R"(}]}]})");
        rg::GameObject& weapon = object("Rig/Weapon");
        gun = weapon.get<Gun_Controller>();
        animator = weapon.get<rg::Animator>();
        animator->set_controller(weapon_controller(kind_));
        gun->animator = animator;
        gun->gunIcon = rg::SpriteRef::named("ui/guns/rifle");
        gun->FireSound = object("Rig/Weapon/FireSound").get<rg::AudioSource>();
        gun->DryFireSound = object("Rig/Weapon/DryFireSound").get<rg::AudioSource>();
        gun->ReloadPart1Sound = object("Rig/Weapon/ReloadSound").get<rg::AudioSource>();
        gun->muzzleEffects = find_including_inactive("Rig/Weapon/Muzzle");
        gun->ShellEjecting = &object("Rig/Weapon/Shell");
        gun->Projectile = &object("Rig/Weapon/Projectile");
        gun->Grenade = &object("Rig/Weapon/Thrower");
        gun->Crosshair = &object("Crosshair");
        gun->Collimator = &object("Collimator");
        gun->GrenadeSlot = &object("GrenadeSlot");
        rg::TemplateLookup bullet = scenes().content().get_template("Prefabs/Bullet");
        ASSERT_TRUE(bullet.ok()) << bullet.error;
        manager()->BuildPoolBullets(*bullet.root);
        gun->bulletPrefab = bullet.root;
    }

    GameManager* manager() { return GameManager::GetStaticGameManager(engine); }
    const ZoomState& zoom() { return engine.shared<ZoomState>(); }

    // --- input, for the next frame ---
    void mouse(rg::MouseButton b, bool down) { pending.push_back(rg::MouseButtonEvent{b, down, {400, 300}}); }
    void key(rg::Key k, bool down) { pending.push_back(rg::KeyEvent{k, down}); }
    void fire1(bool down) { mouse(rg::MouseButton::left, down); }
    void fire2(bool down) { mouse(rg::MouseButton::right, down); }
    void fire3(bool down) { key(rg::Key::g, down); }
    void reload(bool down) { key(rg::Key::r, down); }
    void tap(rg::Key k) {
        key(k, true);
        key(k, false);
    }

    /// Runs frames until `done` holds (at most `limit` seconds); false if it never did.
    template <class Pred>
    bool run_until(Pred done, double limit = 5.0) {
        for (int i = 0; i < frames_for(limit); ++i) {
            if (done()) return true;
            frame();
        }
        return done();
    }

    std::string state() const { return std::string(animator->current_state_name(0)); }
    bool param(const char* name) const { return animator->get_bool(name); }
    bool playing(const char* path) { return object(path).get<rg::AudioSource>()->is_playing(); }

    Gun_Controller* gun = nullptr;
    rg::Animator* animator = nullptr;

private:
    WeaponKind kind_;
};

}  // namespace game::test
