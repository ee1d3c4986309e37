#pragma once
// Launcher: the rocket launcher of the key-driven family. Each frame it runs the shared
// trigger cycle (clip_weapon.hpp); a shot clones `rocketPrefab` at the launch point (the
// object tagged "Bullet Spawn") and plays the launch sound. When a clip runs empty it reloads
// over its reload sound's length; its Reload does nothing.

#include "engine/audio/audio_asset_fields.hpp"
#include "game/weapons/clip_weapon.hpp"

namespace rg {
class Animator;
class GameObject;
}  // namespace rg

namespace game {

class Launcher : public ClipWeapon {
public:
    /// The rocket template, carrying Rocket (level editor).
    rg::Ref<rg::GameObject> rocketPrefab;
    /// Launch point: replaced on the first frame by the object tagged "Bullet Spawn".
    rg::Ref<rg::GameObject> realSpawn;
    /// Launch sound (level editor).
    rg::AudioClipRef rocketAudioFX;
    /// Reload sound; its length is the reload time (level editor).
    rg::AudioClipRef rocketReloadFX;
    /// The animator on the launcher's object (not driven).
    rg::Ref<rg::Animator> anim;

    /// Logs "Reload Gun"; unless a reload runs, plays the reload sound and refills after its length.
    void ReloadClip() override;
    /// The wait of the reload (started by ReloadClip).
    rg::Routine ReloadAction();

    void start() override;
    void update() override;

    static void describe(rg::TypeBuilder<Launcher>& t);

protected:
    void Fire() override;
};

}  // namespace game
