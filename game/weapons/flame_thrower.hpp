#pragma once
// FlameThrower: the key-driven weapon that sprays flame. It spawns nothing: pulling the
// trigger shows its flame effect object (a particle system tagged "Weapon" with a WeaponDamage
// of type Flamethrower, whose particle hits burn the older zombies), and the shared trigger
// cycle (clip_weapon.hpp), run each frame, drains one round per fireRate while the trigger is
// held. Releasing the trigger, or pulling with nothing left, hides the flame at once. A clip
// that runs empty refills at once, so the flame stays on through it.

#include "game/weapons/clip_weapon.hpp"

namespace rg {
class Animator;
class GameObject;
}  // namespace rg

namespace game {

class FlameThrower : public ClipWeapon {
public:
    /// The flame effect object (level editor; required).
    rg::Ref<rg::GameObject> muzzleEffects;
    /// The animator on the weapon's object (not driven).
    rg::Ref<rg::Animator> anim;

    /// Arms the trigger; shows the flame if the clip holds rounds.
    void PullTrigger() override;
    /// Disarms the trigger and hides the flame.
    void ReleaseTrigger() override;
    /// Logs "Reload Gun"; unless a refill runs, refills at once.
    void ReloadClip() override;

    void start() override;
    void update() override;

    static void describe(rg::TypeBuilder<FlameThrower>& t);

protected:
    /// A drain: one round less; nothing is spawned.
    void Fire() override;
    void EmptyPull() override;

private:
    void show_flame(bool shown);
};

}  // namespace game
