#pragma once
// Rocket: the behaviour on a rocket template. Its motor pushes the rocket along its own nose
// for `rocketBurnTime` seconds, then gravity takes it. The warhead goes off once, on any
// contact or when a collider whose top-most ancestor is named "Enemies" enters the rocket's
// trigger sphere (the proximity fuse, `explosionRadius`): the blast effect appears, the rocket
// stops and hides, "Kill" goes up from every collider within `explosionRadius` whatever its
// layer (walls do not shelter), each object on the way hearing it once however many of its
// colliders are reached, and the spent rocket is removed after its blast sound.

#include "engine/audio/audio_asset_fields.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class SphereCollider;
class GameObject;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class GameManager;

class Rocket : public rg::Behaviour {
public:
    /// Motor thrust per second: the impulse each frame is this × the frame time (level editor).
    float rocketSpeed = 0.0f;
    /// Seconds the motor runs.
    float rocketBurnTime = 2.0f;
    /// Blast sound; its length is how long the spent rocket remains (level editor).
    rg::AudioClipRef explosionFX;
    /// Blast and proximity-fuse radius, metres.
    float explosionRadius = 5.0f;
    /// The blast effect, cloned unrotated at the rocket as its child (level editor).
    rg::Ref<rg::GameObject> explosionPrefab;
    /// The rocket's trigger sphere; its radius becomes `explosionRadius` (level editor).
    rg::Ref<rg::SphereCollider> explosionCollider;
    /// The motor runs.
    bool rocketActive = false;
    /// The warhead has gone off.
    bool detionated = false;
    /// The level manager, found by the tag "GameManager".
    rg::Ref<GameManager> gm;

    /// Logs "Detonate()"; the first time, the blast (top of this file).
    void Detonate();
    /// The motor: burns `rocketBurnTime` seconds, then lets gravity act.
    rg::Routine RocketMotor();
    /// After `seconds` of game time, removes the rocket.
    rg::Routine DelayedDestory(float seconds);

    void start() override;
    void update() override;
    void on_collision_enter(const rg::Collision& collision) override;
    void on_trigger_enter(rg::Collider& other) override;

    static void describe(rg::TypeBuilder<Rocket>& t);

private:
    float explosion_length();
};

}  // namespace game
