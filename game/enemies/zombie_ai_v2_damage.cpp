// ZombieAIv2, its own damage and death rules: what a killing hit shows and sounds like, the
// explosion kills, and the death cry.

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/random/random.hpp"
#include "game/core/anim_params.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/message_names.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "game/enemies/zombie_death.hpp"

namespace game {

namespace {

/// Volume of the death cry.
constexpr float kDeathCryVolume = 0.25f;

}  // namespace

// Called for a killing head hit. The trigger starts the animation, while the Killed bool stays
// true until something sets it back, as start does for a new zombie.
void ZombieAIv2::HeadshotKilled(const rg::ContactPoint& point) {
    if (anim) {
        anim->set_trigger(anim_params::Headshot);
        anim->set_bool(anim_params::Killed, true);
    }
    wasHeadshot = true;
    PlayDeathAudio();
    if (headObject) headObject->set_active(false);
    PlaceHeadshotBlood(gm.get(), headSplatterObject.get());
    if (point.this_collider) point.this_collider->set_enabled(false);
}

void ZombieAIv2::BodyKilled() {
    if (anim) {
        anim->set_trigger(anim_params::Shot);
        anim->set_bool(anim_params::Killed, true);
    }
    // Lets the current sound play to its end instead of cutting it off.
    if (audioSource) audioSource->loop = false;
    PlayDeathAudio();
    // Stop has to go out before the countdown is destroyed, while there is still an object to
    // receive it. A countdown on a zombie that is not attacking gets no message.
    if (attacking && countdown) rg::send_message(*countdown, msg::Stop);
    if (countdown) engine().world().destroy(*countdown);
}

void ZombieAIv2::Kill() {
    if (!alive) return;
    if (anim) {
        anim->set_trigger(anim_params::Shot);
        anim->set_bool(anim_params::Killed, true);
    }
    NoteKillingBlow(KillHow::explosion);
    KillSteps();
}

// Differs from Kill in the animation trigger and the noted cause; the consequences are shared in
// KillSteps.
void ZombieAIv2::KillGrenade() {
    if (!alive) return;
    if (anim) {
        anim->set_trigger(anim_params::KilledGrenade);
        anim->set_bool(anim_params::Killed, true);
    }
    NoteKillingBlow(KillHow::grenade);
    KillSteps();
}

void ZombieAIv2::KillSteps() {
    if (!alive) return;
    ExplosionKillEffects();
    // Does not clear `alive`; ZombieBase::update finds the zero health and runs ProcessDeath.
    health = 0.0f;
    if (countdown) {
        // Hidden first, so it is out of sight even if the removal takes effect later.
        countdown->set_active(false);
        engine().world().destroy(*countdown);
    }
    if (attacking) SendKilledBreachingEnemy(engine());
}

void ZombieAIv2::LeaveCollisions() {
    // Acts on the rigid body rather than on single colliders; without one nothing changes here.
    if (rb) rb->set_detect_collisions(false);
}

void ZombieAIv2::AfterDeath() { PlayDeathAudio(); }

void ZombieAIv2::PlayDeathAudio() {
    // A source added to an object about to be removed would go with it.
    if (game_object().destroy_pending()) return;
    // A source of its own keeps the cry's clip and volume apart from audioSource, which may still
    // be playing the groan.
    auto& cry = game_object().add<rg::AudioSource>();
    if (zombieDeathClips.empty()) return;
    // The pick is used directly as an index, so this relies on the upper bound being left out:
    // three clips give 0, 1 or 2.
    const int pick = engine().random().range(0, static_cast<int>(zombieDeathClips.size()));
    cry.clip = zombieDeathClips[static_cast<std::size_t>(pick)];
    cry.volume = kDeathCryVolume;
    if (cry.clip.set()) cry.play();
}

}  // namespace game
