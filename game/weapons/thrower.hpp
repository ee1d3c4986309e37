#pragma once
// Thrower: the key-driven weapon that throws objects, normally grenades (the PlayerController
// throws with it on Left Shift). Each frame it runs the shared trigger cycle (clip_weapon.hpp);
// a throw clones `objectPrefab` at the launch point (the object tagged "Bullet Spawn"), turns
// the clone by a random spread that grows under rapid throwing, yet pushes it straight along
// the launch point's forward direction. A clip that runs empty refills at once.

#include "engine/audio/audio_asset_fields.hpp"
#include "game/weapons/clip_weapon.hpp"

namespace rg {
class GameObject;
}  // namespace rg

namespace game {

class Thrower : public ClipWeapon {
public:
    /// The thrown object, with a rigid body (level editor).
    rg::Ref<rg::GameObject> objectPrefab;
    /// Launch point: the object tagged "Bullet Spawn", from the first frame.
    rg::Ref<rg::GameObject> realSpawn;
    /// Base spread, degrees.
    float strayFactor = 0.0f;
    /// Extra spread when the previous throw was at most 3 × fireRate ago, degrees.
    float strayFactorAuto = 1.5f;
    /// Impulse given to the thrown object along the launch point's forward direction.
    float objectSpeed = 860.0f;
    /// Throw sound, also played on reload (level editor, optional).
    rg::AudioClipRef throwAudioFX;
    /// Game time of the previous throw; -1 means none yet.
    float lastFireTime = -1.0f;

    /// Logs "Reload Gun"; unless a refill runs, plays the throw sound and refills at once.
    void ReloadClip() override;

    void start() override;
    void update() override;

    static void describe(rg::TypeBuilder<Thrower>& t);

protected:
    void Fire() override;
};

}  // namespace game
