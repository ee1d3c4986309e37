/*
 * Assembles a scene from JSON and lets a test play it by hand: queue input, run a frame, read the
 * weapons back. `make_rig` splices the caller's round counts into a fixed scene text and passes it
 * to `build`; the accessors then find their components in that scene, so they work only after it.
 * `fire`, `key` and `tap` just append to `pending`, which the engine's input feed empties when a
 * frame runs, so events must be queued before the frame meant to see them.
 */
#pragma once
// A player rig of the key-driven weapons for tests: a level manager, the launch point tagged
// "Bullet Spawn", a rifle (with a scope rig), a rocket launcher, a flame thrower and a grenade
// thrower, an inventory over the first three and the player controller with its look. Input is
// fed as events before each frame; frames may be of any length (`frame_of`).

#include <string>
#include <vector>

#include "engine/audio/audio_library.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/input/input.hpp"
#include "engine/input/input_event.hpp"
#include "game/core/game_manager.hpp"
#include "game/weapons/flame_thrower.hpp"
#include "game/weapons/gun.hpp"
#include "game/weapons/launcher.hpp"
#include "game/weapons/player_controller.hpp"
#include "game/weapons/thrower.hpp"
#include "game/weapons/weapon_inventory.hpp"
#include "weapons_fixture.hpp"

namespace game::test {

// Weapons, inventory and controller are looked up again on each call by a fixed path, so an object
// renamed or moved in the scene text needs its path changed in the accessors too.
class KeyWeaponsRig : public WeaponsFixture {
public:
    std::vector<rg::InputEvent> pending;

    // The feed keeps `this`, so the engine must run no frame after this object is gone.
    KeyWeaponsRig() {
        engine.set_input_feed([this](rg::Input& in) {
            // Each event is applied once, in the order queued. A button then stays down in later
            // frames until its release is queued, so one `fire(true)` holds the trigger.
            for (const rg::InputEvent& e : pending) in.apply(e);
            pending.clear();
        });
    }

    /// Builds the rig. `rounds` replaces the rounds of each weapon ("totalRounds" and
    /// "roundsPerClip" members, JSON, no braces), `extra` adds root objects (JSON, comma first).
    void make_rig(const std::string& rifleRounds = R"("totalRounds": 100, "roundsPerClip": 30)",
                  const std::string& launcherRounds = R"("totalRounds": 4, "roundsPerClip": 1)",
                  const std::string& flameRounds = R"("totalRounds": 120, "roundsPerClip": 50)",
                  const std::string& throwerRounds = R"("totalRounds": 100, "roundsPerClip": 30)",
                  const std::string& extra = "") {
        // The round texts land right after a component's "type" member, and the literal after them
        // opens with a comma, so they must not be empty or end in one. `Parked` is inactive and
        // holds the ball and the rocket that the thrower and the launcher name as prefabs. The
        // guns are listed rifle 0, launcher 1, flamer 2; the thrower is reached only through the
        // controller's `grenades`. The scope's render camera sits 0.5 m to the side of the main
        // camera, so a bullet's x tells which one it left.
        build(R"({"name": "#GameManager", "tag": "GameManager", "components": [{"type": "GameManager", "level": 1,
                    "emptyClipFX": "sounds/empty_click",
                    "bloodGorePrefabHigh": {"template": "Effects/BloodFX"},
                    "bloodGorePrefabAterial": {"template": "Effects/BloodFXArterial"},
                    "dirtParticleEffectPrefab": {"template": "Effects/DirtImpact"},
                    "bulletProofGlassParticleEffectPrefab": {"template": "Effects/GlassImpact"}}]},
                 {"name": "Parked", "position": [0, -500, 0], "active": false, "children": [
                   {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 0.05},
                                                   {"type": "RigidBody", "mass": 1, "use_gravity": false}]},
                   {"name": "Rocket", "components": [{"type": "SphereCollider", "radius": 0.05},
                                                     {"type": "RigidBody", "mass": 1, "use_gravity": false}]}]},
                 {"name": "Crosshair"},
                 {"name": "Player", "position": [0, 0, 0], "components": [
                     {"type": "MouseLookParent", "child": {"object": "Player/Head"}},
                     {"type": "WeaponInventory", "selectedGunIndex": 0,
                      "guns": [{"object": "Player/Head/Rifle"}, {"object": "Player/Head/Launcher"},
                               {"object": "Player/Head/Flamer"}]},
                     {"type": "PlayerController", "inventory": {"object": "Player"},
                      "mainCrosshair": {"object": "Crosshair"}, "grenades": {"object": "Player/Head/Thrower"}}],
                  "children": [{"name": "Head", "position": [0, 1.6, 0], "children": [
                    {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "field_of_view": 60}]},
                    {"name": "Spawn", "tag": "Bullet Spawn", "position": [0, 0, 1]},
                    {"name": "ScopeCamera", "active": false},
                    {"name": "ScopeRenderCamera", "active": false, "position": [0.5, 0, 0.3]},
                    {"name": "ScopePicture", "active": false},
                    {"name": "Rifle", "children": [{"name": "Muzzle", "active": false}, {"name": "Shells"}],
                     "components": [{"type": "Gun", )" +
              rifleRounds + R"(, "bulletPrefab": {"template": "Prefabs/Bullet"},
                      "muzzleEffects": {"object": "Player/Head/Rifle/Muzzle"}, "shellSpawn": {"object": "Player/Head/Rifle/Shells"},
                      "gunAudioFX": "sounds/gunshot", "gunReloadFX": "sounds/reload", "hasScope": true,
                      "scopeCamera": {"object": "Player/Head/ScopeCamera"},
                      "scopeRendererCamera": {"object": "Player/Head/ScopeRenderCamera"},
                      "scopeRendererTexture": {"object": "Player/Head/ScopePicture"}}]},
                    {"name": "Launcher", "components": [{"type": "Launcher", )" +
              launcherRounds + R"(, "rocketPrefab": {"object": "Parked/Rocket"},
                      "rocketAudioFX": "sounds/gunshot", "rocketReloadFX": "sounds/reload"}]},
                    {"name": "Flamer", "children": [{"name": "Flame", "active": false}],
                     "components": [{"type": "FlameThrower", )" +
              flameRounds + R"(, "muzzleEffects": {"object": "Player/Head/Flamer/Flame"}}]},
                    {"name": "Thrower", "components": [{"type": "Thrower", )" +
              throwerRounds + R"(, "objectPrefab": {"object": "Parked/Ball"}, "objectSpeed": 1}]}]}]})" +
              extra);
    }

    // Needs a built scene: the manager must already exist.
    GameManager& manager() { return *GameManager::GetStaticGameManager(engine); }
    WeaponInventory& inventory() { return component<WeaponInventory>("Player"); }
    PlayerController& controller() { return component<PlayerController>("Player"); }
    template <class T>
    T& weapon(const char* name) {
        // The inventory hides the weapons that are not shown, so inactive objects count too. The
        // check is an EXPECT because ASSERT cannot be used in a function that returns a value;
        // `name` must be a child of Head that carries a T.
        rg::GameObject* o = find_including_inactive(std::string("Player/Head/") + name);
        EXPECT_NE(o, nullptr) << name;
        return *o->get<T>();
    }
    Gun& rifle() { return weapon<Gun>("Rifle"); }
    Launcher& launcher() { return weapon<Launcher>("Launcher"); }
    FlameThrower& flamer() { return weapon<FlameThrower>("Flamer"); }
    Thrower& thrower() { return weapon<Thrower>("Thrower"); }

    /// "clip/outside" as the level manager's read-out shows it.
    static std::string readout(WeaponSystem& w) {
        // The second number leaves out the rounds in the clip: a rifle with 100 rounds in total
        // and a full clip of 30 reads "30/70".
        return std::to_string(w.GetRoundsInClip()) + "/" + std::to_string(w.GetTotalRounds());
    }

    /// Seconds of a shipped sound.
    float sound_length(const char* name) {
        // Tests wait this long instead of a fixed time, so they follow the sound if it is
        // replaced. A missing clip fails the test and gives 0.
        rg::AudioClipResult clip = engine.system<rg::AudioSystem>()->library().clip(name);
        EXPECT_TRUE(clip.ok()) << clip.error;
        return clip.ok() ? static_cast<float>(clip.clip->length()) : 0.0f;
    }

    // --- input for the next frame ---
    void fire(bool down) { pending.push_back(rg::MouseButtonEvent{rg::MouseButton::left, down, {400, 300}}); }
    void key(rg::Key k, bool down) { pending.push_back(rg::KeyEvent{k, down}); }
    // Press and release reach the input in the same frame, so this suits actions that start on a
    // press, not ones that need a held key.
    void tap(rg::Key k) {
        key(k, true);
        key(k, false);
    }
    /// Runs one frame of `seconds`.
    void frame_of(double seconds) { engine.run_frame(seconds); }
};

}  // namespace game::test
