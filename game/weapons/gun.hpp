#pragma once
// Gun: the rifle of the key-driven family. Each physics step it runs the shared trigger cycle
// (clip_weapon.hpp); a shot takes a bullet from the level's pool, places it at the aim point
// (the main camera, or the scope's render camera while the scope is on), pushes it along its
// nose plus a random stray that grows under rapid fire, places a pooled shell, flashes the
// muzzle for 0.01 s and plays the shot sound. A reload waits the reload sound's length. All
// its sounds go through the "GunFX" group of the "MasterAudioMixer" mixer.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_asset_fields.hpp"
#include "game/weapons/clip_weapon.hpp"
#include "game/weapons/rifle.hpp"

namespace rg {
class Animator;
class GameObject;
class Transform;
}  // namespace rg

namespace game {

class Gun : public ClipWeapon, public Rifle {
public:
    /// The bullet template; the inventory builds the bullet pool from it (level editor).
    rg::Ref<rg::GameObject> bulletPrefab;
    /// Muzzle point, for the diagnostic line only (level editor).
    rg::Ref<rg::GameObject> bulletSpawn;
    /// Where spent shells are placed (level editor).
    rg::Ref<rg::GameObject> shellSpawn;
    /// The muzzle flash, shown for 0.01 s at each shot (level editor; required).
    rg::Ref<rg::GameObject> muzzleEffects;
    /// The rifle has a scope view (level editor).
    bool hasScope = false;
    /// The scope's camera object, switched with the scope (optional).
    rg::Ref<rg::GameObject> scopeCamera;
    /// The camera that renders the scope picture; bullets start from it while the scope is on.
    rg::Ref<rg::GameObject> scopeRendererCamera;
    /// The object showing the scope picture (optional).
    rg::Ref<rg::GameObject> scopeRendererTexture;
    /// The scope view is on; changed only by ActiveScope.
    bool scopeActive = false;
    /// Base spread, added to each of the stray vector's three parts' range.
    float strayFactor = 0.0f;
    /// Extra spread when the previous shot was at most 3 × fireRate ago.
    float strayFactorAuto = 1.5f;
    /// Force (not impulse) given to a bullet along its direction, newtons.
    float bulletSpeed = 860.0f;
    /// Shot sound (level editor).
    rg::AudioClipRef gunAudioFX;
    /// Reload sound; its length is the reload time (level editor).
    rg::AudioClipRef gunReloadFX;
    /// The "GunFX" group of "MasterAudioMixer", loaded on the first frame.
    rg::MixerGroupRef gunFX;
    /// Game time of the previous shot; -1 means none yet.
    float lastFireTime = -1.0f;
    /// The animator on the rifle's object ("Fire" trigger at each shot).
    rg::Ref<rg::Animator> anim;

    int GetRoundsInClip() override { return roundsInClip; }
    int GetTotalRounds() override { return roundsInExcess; }
    void PullTrigger() override { activteTrigger = true; }
    /// The timed reload (ReloadClip).
    void Reload() override { ReloadClip(); }
    void ReleaseTrigger() override {}
    bool IsGun() override { return true; }

    /// With a scope: the main camera's object is active exactly when `status` is false, the
    /// scope camera, render camera and picture (those set) exactly when it is true. Always
    /// sets `scopeActive` to `status`. Called by the PlayerController on Space.
    void ActiveScope(bool status) override;
    bool HasScope() const override { return hasScope; }
    const rg::GameObject* BulletTemplate() const override { return bulletPrefab.get(); }
    /// ActiveScope with the opposite of `scopeActive`, for a control bound in the scene.
    void ToggleScope();
    /// Plays the reload sound, waits its length, refills; ignored while a reload runs.
    void ReloadClip() override;
    /// The wait of the reload (started by ReloadClip).
    rg::Routine ReloadAction();

    void start() override;
    void fixed_update() override;
    /// Redraws the diagnostic lines of the last shots (each stays 15 s).
    void update() override;

    static void describe(rg::TypeBuilder<Gun>& t);

protected:
    void Fire() override;
    const rg::MixerGroupRef* SoundGroup() const override { return gunFX.group ? &gunFX : nullptr; }

private:
    rg::Routine HideMuzzle();
    rg::Ref<rg::GameObject> mainCamera_;
    /// The diagnostic line of each shot of the last 15 s: from, to, game time it goes.
    struct ShotLine {
        glm::vec3 from, to;
        double until;
    };
    std::vector<ShotLine> shotLines_;
};

}  // namespace game
