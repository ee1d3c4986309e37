#pragma once
// Grenade2: a thrown grenade on a fuse. `fuseTime` seconds after its first frame it detonates
// once: the device shakes, the blast effect and sound play, and "Kill" goes up from every
// collider on the "Enemy" layer within `explosionRadius` (to its object and each ancestor);
// objects on other layers are not touched. The spent grenade stays as long as its blast sound.

#include "engine/audio/audio_asset_fields.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/physics/physics_layers.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class Grenade2 : public rg::Behaviour {
public:
    /// Seconds from the first frame to the detonation (level editor).
    float fuseTime = 0.0f;
    /// The blast effect, copied unrotated at the grenade (level editor).
    rg::Ref<rg::GameObject> explosionPrefab;
    /// The blast sound; its length is how long the spent grenade remains.
    rg::AudioClipRef explosionFX;
    /// Kill reach, metres.
    float explosionRadius = 3.0f;
    /// Set by the first detonation.
    bool detionated = false;
    /// The "Enemy" layer's bit, built on the first frame (0 when the game has no such layer).
    rg::LayerMask layerMask = 0;

    /// Logs "Detonate()" and shakes the device; the first time, the blast (top of this file).
    void Detonate();
    /// Waits `fuseTime` seconds, then detonates.
    rg::Routine GrenadeExplode();
    /// After `seconds` of game time, removes the grenade's object.
    rg::Routine DelayedDestory(float seconds);

    /// Builds `layerMask` and lights the fuse.
    void start() override;

    static void describe(rg::TypeBuilder<Grenade2>& t);

private:
    /// Length of `explosionFX` in seconds, 0 without a clip (or one that cannot be loaded).
    float explosion_length();
};

}  // namespace game
