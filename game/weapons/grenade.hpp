#pragma once
// Grenade: a thrown grenade that blows up `delay` seconds after its first frame. The blast
// shakes the device, hides the grenade, breaks destructible props and pushes rigid bodies
// within `radius` (`CCBRadius` in the level of scene number 2), and kills with "KillGrenade"
// every body with a collider within `explosionRadius`, walls or not. The spent grenade goes
// 3 seconds later. Contacts do not set it off.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class MeshRenderer;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class Grenade : public rg::Behaviour {
public:
    /// Build index of the level where the push and break reach is `CCBRadius`.
    static constexpr int kCCBSceneIndex = 2;
    /// Seconds from the blast to the removal of the grenade's object.
    static constexpr float kRemoveDelay = 3.0f;

    /// Seconds from the first frame to the blast.
    float delay = 3.0f;
    /// Reach for breaking props and pushing rigid bodies, metres.
    float radius = 50.0f;
    /// That reach in the level of scene number kCCBSceneIndex, metres.
    float CCBRadius = 10.0f;
    /// Explosion force at the centre, newtons (falls to 0 at the reach).
    float force = 500.0f;
    /// Kill reach, metres. Not a field of the templates: always 12.
    float explosionRadius = 12.0f;
    /// The blast effect, copied at the grenade (level editor).
    rg::Ref<rg::GameObject> explosionEffect;
    /// Seconds left until the blast.
    float countdown = 0.0f;
    /// Set once the grenade has blown up.
    bool hasExploded = false;
    /// The grenade's renderer, taken on the first frame; hidden by the blast.
    rg::Ref<rg::MeshRenderer> rend;

    /// The blast (see the top of this file); the caller marks `hasExploded`.
    void Explode();
    /// After `seconds` of game time, removes the grenade's object.
    rg::Routine DelayedDestory(float seconds);

    void start() override;
    /// The countdown drops by the frame's time; at 0 the blast, once.
    void update() override;

    static void describe(rg::TypeBuilder<Grenade>& t);
};

}  // namespace game
