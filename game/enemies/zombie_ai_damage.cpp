// ZombieAI, its damage and death half: projectile hits, flame damage from particle contacts,
// explosion kills and the once-only death processing.

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/random/random.hpp"
#include "engine/services/highlighter.hpp"
#include "engine/view/offscreen_indicator.hpp"
#include "game/core/game_manager.hpp"
#include "game/enemies/weapon_damage.hpp"
#include "game/enemies/zombie_ai.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "game/enemies/zombie_common.hpp"
#include "game/enemies/zombie_death.hpp"

namespace game {

namespace {

/// Minimum distance of the 3-D burning scream, metres.
constexpr float kScreamRange = 12.0f;

}  // namespace

void ZombieAI::TakeProjectileDamage(rg::GameObject& projectile, rg::Collider& projectileCollider,
                                    const rg::Collision& contact) {
    WeaponDamage* damage = LandProjectileHit(engine(), game_object(), gm.get(), bodyImpact, projectile,
                                             projectileCollider.transform().position());
    if (!damage || !alive) return;

    for (const rg::ContactPoint& point : contact.contacts) {
        const bool headshot = point.point.y - transform().position().y > ZombieAIv2::kHeadHeight;
        if (headshot) {
            health -= damage->headDamage;
            if (health > 0.0f) continue;
            if (anim) anim->set_trigger("Headshot");
            wasHeadshot = true;
            if (headObject) headObject->set_active(false);
            PlaceHeadshotBlood(gm.get(), headSplatterObject.get());
            if (point.this_collider) point.this_collider->set_enabled(false);
        } else {
            health -= BodyHitDamage(engine().random(), *damage);
            if (anim) anim->set_trigger(health <= 0.0f ? "Shot" : "Take Hit");
        }
    }
}

void ZombieAI::OnParticleCollision(rg::GameObject* particleObject) {
    if (particleObject && particleObject->compare_tag("Weapon")) TakeFlameDamage(*particleObject);
}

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
    if (!flameObj && gm && gm->flameDamageEffectPrefab && centerOfMass) {
        rg::GameObject& flame = rg::instantiate(*gm->flameDamageEffectPrefab, &centerOfMass->game_object());
        flame.transform().set_local_position(glm::vec3(0.0f));
        flameObj = &flame;
    }
    health -= BodyHitDamage(engine().random(), *damage);
    if (anim) anim->set_trigger(health <= 0.0f ? "Shot" : "Take Hit");
}

void ZombieAI::Kill() {
    if (!alive) return;
    PlayHitSound(game_object(), bodyImpact);
    PlaceExplosionGore(gm.get(), headSplatterObject.get());
    health = 0.0f;
    if (anim) anim->set_trigger("Shot");
    if (attacking) {
        if (countdown) countdown->set_active(false);
        SendKilledBreachingEnemy(engine());
    }
}

void ZombieAI::KillGrenade() {
    if (!alive) return;
    if (anim) anim->set_trigger("KilledGrenade");
    Kill();
}

void ZombieAI::ProcessDeath() {
    AwardKillPoints(engine(), wasHeadshot);
    if (auto* indicators = OffscreenIndicators(engine())) indicators->remove_indicator(transform());
    if (hfEffect) hfEffect->set_enabled(false);
    alive = false;
    transform().set_parent(nullptr);
    // The older zombie reports only to an active wave, never to the wave director.
    AnnounceDeath(engine(), notifyMeNode.get(), false);
    DisableAllColliders();
    if (flameImpact && flameImpact->is_playing()) start_routine("SlowFlameOff", SlowFlameOff());
    if (grownsAudio && grownsAudio->is_active_and_enabled()) grownsAudio->stop();
    ScheduleRemoval(*this);
}

void ZombieAI::DisableAllColliders() { DisableCollidersIn(game_object()); }

rg::Routine ZombieAI::SlowFlameOff() {
    co_await next_frame();
    if (!flameImpact) co_return;
    flameImpact->stop();
    if (zombieScreamEnd.set()) flameImpact->play_one_shot(zombieScreamEnd);
}

rg::Routine ZombieAI::DelayedDestory() { return RemovalSteps(*this); }

}  // namespace game
