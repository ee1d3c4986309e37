/*
 * Small behaviours that remove their own object after a delay. They differ in what starts the
 * countdown: the object's start, a message, or the first update. Some hand the delay to the
 * world's destroy call, while others wait in a routine and destroy at its end.
 */
#include "game/effects/effect_lifetimes.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/random/random.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/particle_system.hpp"
#include "game/effects/message_names.hpp"

namespace game {

// --- DeplayedParticleKill ---

void DeplayedParticleKill::start() { start_routine(routine::KillParticleSystem); }

rg::Routine DeplayedParticleKill::KillParticleSystem() {
    co_await wait(time);
    if (pSystem) pSystem->stop();
    // The second wait begins only now, giving live particles time to fade. With time 2 and
    // particleRunOut 3 the object goes 5 seconds after its start.
    start_routine(routine::ParticleDelayedDestory);
}

rg::Routine DeplayedParticleKill::DelayedDestory() {
    co_await wait(particleRunOut);
    // Deactivation ends an object's routines, so the destroy call must follow at once, with no
    // wait in between.
    game_object().set_active(false);
    engine().world().destroy(game_object());
}

void DeplayedParticleKill::describe(rg::TypeBuilder<DeplayedParticleKill>& t) {
    t.field("pSystem", &DeplayedParticleKill::pSystem);
    t.field("time", &DeplayedParticleKill::time).units("seconds").min(0);
    t.routine(routine::KillParticleSystem, &DeplayedParticleKill::KillParticleSystem);
    t.routine(routine::ParticleDelayedDestory, &DeplayedParticleKill::DelayedDestory);
}

// --- DestroyParticles ---

void DestroyParticles::start() {
    const rg::ParticleSystem* particles = game_object().get<rg::ParticleSystem>();
    if (!particles) {
        engine().log().warning("DestroyParticles on \"" + game_object().name() +
                               "\" has no ParticleSystem on its object; the object stays");
        return;
    }
    // The duration is read once, here; changing it on the particle system later does not move the
    // removal.
    engine().world().destroy(game_object(), particles->duration);
}

void DestroyParticles::describe(rg::TypeBuilder<DestroyParticles>&) {}

// --- SelfDestory ---

void SelfDestory::SetDelfDestruct(float d) { start_routine(DestructAfter(d)); }

rg::Routine SelfDestory::DestructAfter(float d) {
    // Each call starts its own countdown and cancels none, so the earliest to finish removes the
    // object.
    co_await wait(d);
    engine().world().destroy(game_object());
}

void SelfDestory::describe(rg::TypeBuilder<SelfDestory>& t) {
    t.method(msg::SetDelfDestruct, &SelfDestory::SetDelfDestruct);
}

// --- DestroyExplosion ---

void DestroyExplosion::update() {
    if (requested_) return;
    // Update runs every frame, so this flag keeps the request to a single one. The lifetime
    // therefore counts from the first update, not from creation.
    requested_ = true;
    engine().world().destroy(game_object(), lifetime);
}

void DestroyExplosion::describe(rg::TypeBuilder<DestroyExplosion>& t) {
    t.field("lifetime", &DestroyExplosion::lifetime).units("seconds").min(0);
}

// --- Destroy ---

void Destroy::update() {
    rg::Random& random = engine().random();
    // The turn comes before the check below, so the object keeps tumbling by new random
    // whole-number angles each frame until it is removed.
    const int x = random.range(0, maxTurnX), y = random.range(0, maxTurnY), z = random.range(0, maxTurnZ);
    transform().rotate({static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)});
    if (requested_) return;
    requested_ = true;
    engine().world().destroy(game_object(), lifetime);
}

void Destroy::describe(rg::TypeBuilder<Destroy>& t) {
    t.field("lifetime", &Destroy::lifetime).units("seconds").min(0);
}

}  // namespace game
