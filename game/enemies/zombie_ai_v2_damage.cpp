// ZombieAIv2, its damage and death half: projectile hits by height, explosion kills, and the
// once-only death processing (points, kill report, removal).

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/random/random.hpp"
#include "engine/services/highlighter.hpp"
#include "engine/view/offscreen_indicator.hpp"
#include "game/core/game_manager.hpp"
#include "game/enemies/weapon_damage.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "game/enemies/zombie_common.hpp"
#include "game/enemies/zombie_death.hpp"

namespace game {

namespace {

/// Volume of the death cry.
constexpr float kDeathCryVolume = 0.25f;

}  // namespace

void ZombieAIv2::TakeProjectileDamage(rg::GameObject& projectile, rg::Collider& projectileCollider,
                                      const rg::Collision& contact) {
    WeaponDamage* damage = LandProjectileHit(engine(), game_object(), gm.get(), bodyImpact, projectile,
                                             projectileCollider.transform().position());
    if (!damage || !alive) return;

    for (const rg::ContactPoint& point : contact.contacts) {
        const bool headshot = point.point.y - transform().position().y > kHeadHeight;
        if (headshot) {
            health -= damage->headDamage;
            if (health > 0.0f) continue;  // a headshot that does not kill shows nothing
            if (anim) {
                anim->set_trigger("Headshot");
                anim->set_bool("Killed", true);
            }
            wasHeadshot = true;
            PlayDeathAudio();
            if (headObject) headObject->set_active(false);
            PlaceHeadshotBlood(gm.get(), headSplatterObject.get());
            if (point.this_collider) point.this_collider->set_enabled(false);
        } else {
            health -= BodyHitDamage(engine().random(), *damage);
            if (health > 0.0f) {
                if (anim) anim->set_trigger("Take Hit");
                continue;
            }
            if (anim) {
                anim->set_trigger("Shot");
                anim->set_bool("Killed", true);
            }
            if (audioSource) audioSource->loop = false;
            PlayDeathAudio();
            if (attacking && countdown) rg::send_message(*countdown, "Stop");
            if (countdown) engine().world().destroy(*countdown);
        }
    }
}

void ZombieAIv2::Kill() {
    if (!alive) return;
    if (anim) {
        anim->set_trigger("Shot");
        anim->set_bool("Killed", true);
    }
    KillSteps();
}

void ZombieAIv2::KillGrenade() {
    if (!alive) return;
    if (anim) {
        anim->set_trigger("KilledGrenade");
        anim->set_bool("Killed", true);
    }
    KillSteps();
}

void ZombieAIv2::KillSteps() {
    if (!alive) return;
    PlayHitSound(game_object(), bodyImpact);
    PlaceExplosionGore(gm.get(), headSplatterObject.get());
    health = 0.0f;
    if (countdown) {
        countdown->set_active(false);
        engine().world().destroy(*countdown);
    }
    if (attacking) SendKilledBreachingEnemy(engine());
}

void ZombieAIv2::ProcessDeath() {
    AwardKillPoints(engine(), wasHeadshot);
    if (auto* indicators = OffscreenIndicators(engine()); indicators && indicatorRoot)
        indicators->remove_indicator(indicatorRoot);
    if (hfEffect) hfEffect->set_enabled(false);
    alive = false;
    if (rb) rb->set_detect_collisions(false);
    transform().set_parent(nullptr);
    AnnounceDeath(engine(), notifyMeNode.get(), true);
    DisableAllColliders();
    PlayDeathAudio();
    ScheduleRemoval(*this);
}

void ZombieAIv2::PlayDeathAudio() {
    if (game_object().destroy_pending()) return;
    auto& cry = game_object().add<rg::AudioSource>();
    if (zombieDeathClips.empty()) return;
    const int pick = engine().random().range(0, static_cast<int>(zombieDeathClips.size()));
    cry.clip = zombieDeathClips[static_cast<std::size_t>(pick)];
    cry.volume = kDeathCryVolume;
    if (cry.clip.set()) cry.play();
}

void ZombieAIv2::DisableAllColliders() { DisableCollidersIn(game_object()); }

rg::Routine ZombieAIv2::DelayedDestory() { return RemovalSteps(*this); }

}  // namespace game
