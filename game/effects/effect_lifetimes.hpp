#pragma once
// Behaviours that end the life of spent effects: particle bursts, explosions, debris.
//
//   DeplayedParticleKill  after `time` s stops `pSystem` (its particles run out), 2 s later
//                         deactivates and destroys the object
//   DestroyParticles      destroys the object after its particle system's duration
//   SelfDestory           destroys the object `d` s after SetDelfDestruct(d); idle until then
//   DestroyExplosion      destroys the object `lifetime` s after its first active frame
//   Destroy               a debris piece: tumbles by random whole degrees every frame and is
//                         destroyed `lifetime` s after its first active frame

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class ParticleSystem;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class DeplayedParticleKill : public rg::Behaviour {
public:
    // --- set in the level editor ---
    rg::Ref<rg::ParticleSystem> pSystem;  ///< optional: without it only the removal happens
    float time = 0.0f;                    ///< seconds before the system stops [Limit: >= 0]

    /// Seconds from the stop to the object's removal.
    static constexpr float particleRunOut = 2.0f;

    void start() override;

    static void describe(rg::TypeBuilder<DeplayedParticleKill>& t);

private:
    rg::Routine KillParticleSystem();
    rg::Routine DelayedDestory();
};

class DestroyParticles : public rg::Behaviour {
public:
    void start() override;

    static void describe(rg::TypeBuilder<DestroyParticles>& t);
};

class SelfDestory : public rg::Behaviour {
public:
    /// Destroys this object `d` seconds of game time from now (by name: "SetDelfDestruct").
    void SetDelfDestruct(float d);

    static void describe(rg::TypeBuilder<SelfDestory>& t);

private:
    rg::Routine DestructAfter(float d);
};

class DestroyExplosion : public rg::Behaviour {
public:
    /// Whole seconds the object lives from its first active frame [Limit: >= 0].
    int lifetime = 5;

    void update() override;

    static void describe(rg::TypeBuilder<DestroyExplosion>& t);

private:
    // The first request decides; asking again each frame would change nothing.
    bool requested_ = false;
};

class Destroy : public rg::Behaviour {
public:
    /// Whole seconds the piece lives from its first active frame [Limit: >= 0].
    int lifetime = 2;

    /// Each frame's turn about the object's own axes is drawn from 0 up to (not including)
    /// these whole degrees, per axis x, y, z.
    static constexpr int maxTurnX = 41, maxTurnY = 45, maxTurnZ = 21;

    void update() override;

    static void describe(rg::TypeBuilder<Destroy>& t);

private:
    bool requested_ = false;
};

}  // namespace game
