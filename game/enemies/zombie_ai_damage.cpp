// ZombieAI, its own damage and death rules: what a killing hit shows, flame damage from
// particle contacts, explosion kills, and the burning zombie's last scream.

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/random/random.hpp"
#include "game/core/anim_params.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/message_names.hpp"
#include "game/enemies/weapon_damage.hpp"
#include "game/enemies/zombie_ai.hpp"
#include "game/enemies/zombie_death.hpp"

namespace game {

namespace {

/// Minimum distance of the 3-D burning scream, metres.
constexpr float kScreamRange = 12.0f;

}  // namespace

// Runs when a head hit has killed the zombie. It changes what is shown and leaves the rest of the
// death to ZombieBase.
void ZombieAI::HeadshotKilled(const rg::ContactPoint& point) {
    if (anim) anim->set_trigger(anim_params::Headshot);
    wasHeadshot = true;
    if (headObject) headObject->set_active(false);
    PlaceHeadshotBlood(gm.get(), headSplatterObject.get());
    // Disables the struck collider, so later shots pass through where the head was. The body's
    // other colliders are left alone here.
    if (point.this_collider) point.this_collider->set_enabled(false);
}

void ZombieAI::BodyKilled() {
    if (anim) anim->set_trigger(anim_params::Shot);
}

void ZombieAI::OnParticleCollision(rg::GameObject* particleObject) {
    if (particleObject && particleObject->compare_tag(tags::Weapon)) TakeFlameDamage(*particleObject);
}

// Runs again for each particle contact, so the scream and the flame guard against repeats while
// health drops every time.
void ZombieAI::TakeFlameDamage(rg::GameObject& particleObject) {
    WeaponDamage* damage = particleObject.get<WeaponDamage>();
    if (!damage) {
        engine().log().error("Weapon is missing WeaponDamage script / data");
        return;
    }
    if (flameImpact && !flameImpact->is_playing()) {
        flameImpact->spatial_blend = 1.0f;
        flameImpact->min_distance = kScreamRange;
        if (flameImpact->clip.set()) flameImpact->play();
    }
    // flameObj remembers the first flame, so later contacts do not stack more. As a child of
    // centerOfMass at zero offset it follows the body.
    if (!flameObj && gm && gm->flameDamageEffectPrefab && centerOfMass) {
        rg::GameObject& flame = rg::instantiate(*gm->flameDamageEffectPrefab, &centerOfMass->game_object());
        flame.transform().set_local_position(glm::vec3(0.0f));
        flameObj = &flame;
    }
    health -= BodyHitDamage(engine().random(), *damage);
    // With 5 health left and a hit worth 8, health becomes -3, the blow is noted as flame and Shot
    // is set; with 20 left it becomes 12 and TakeHit is set.
    if (health <= 0.0f) NoteKillingBlow(KillHow::flame);
    if (anim) anim->set_trigger(health <= 0.0f ? anim_params::Shot : anim_params::TakeHit);
}

void ZombieAI::Kill() {
    if (!alive) return;
    ExplosionKillEffects();
    // Leaves `alive` set: ZombieBase::update sees health at zero on a living zombie and calls
    // ProcessDeath.
    health = 0.0f;
    NoteKillingBlow(KillHow::explosion);
    if (anim) anim->set_trigger(anim_params::Shot);
    if (attacking) {
        if (countdown) countdown->set_active(false);
        SendKilledBreachingEnemy(engine());
    }
}

// Sets the grenade trigger, then runs Kill for the effects, the zero health and the breach
// message.
void ZombieAI::KillGrenade() {
    if (!alive) return;
    if (anim) anim->set_trigger(anim_params::KilledGrenade);
    NoteKillingBlow(KillHow::grenade);
    Kill();
}

void ZombieAI::AfterDeath() {
    if (flameImpact && flameImpact->is_playing()) start_routine(routine::SlowFlameOff, SlowFlameOff());
    if (grownsAudio && grownsAudio->is_active_and_enabled()) grownsAudio->stop();
}

rg::Routine ZombieAI::SlowFlameOff() {
    // The source may be gone after the frame's wait, so it is checked again before use.
    co_await next_frame();
    if (!flameImpact) co_return;
    flameImpact->stop();
    if (zombieScreamEnd.set()) flameImpact->play_one_shot(zombieScreamEnd);
}

}  // namespace game
