// ZombieBase, the damage and death steps both kinds take alike: the projectile hit loop, the
// once-only death processing with its EnemyKilled level event, and the removal.

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/services/highlighter.hpp"
#include "engine/view/offscreen_indicator.hpp"
#include "game/core/anim_params.hpp"
#include "game/core/level_events.hpp"
#include "game/core/message_names.hpp"
#include "game/enemies/message_names.hpp"
#include "game/enemies/weapon_damage.hpp"
#include "game/enemies/zombie_base.hpp"
#include "game/enemies/zombie_death.hpp"

namespace game {

// LandProjectileHit runs before `alive` is checked, so a projectile that strikes a dead zombie
// still goes through it but costs no health. A null result means there is no damage to apply.
void ZombieBase::TakeProjectileDamage(rg::GameObject& projectile, rg::Collider& projectileCollider,
                                      const rg::Collision& contact) {
    WeaponDamage* damage = LandProjectileHit(engine(), game_object(), gm.get(), bodyImpact, projectile,
                                             projectileCollider.transform().position());
    if (!damage || !alive) return;

    // Each contact point costs health separately. With health 100 and headDamage 60, two head
    // contacts in one collision leave 40, then -20, and the second one kills.
    for (const rg::ContactPoint& point : contact.contacts) {
        // Height is the world y above the zombie's origin. With the origin at y 1.0, a contact at
        // 4.5 is 3.5 up and counts as a head hit, while one at 4.0 is a body hit.
        const bool headshot = point.point.y - transform().position().y > kHeadHeight;
        if (headshot) {
            health -= damage->headDamage;
            if (health > 0.0f) continue;  // a headshot that does not kill shows nothing
            NoteKillingBlow(KillHow::headshot);
            HeadshotKilled(point);
        } else {
            health -= BodyHitDamage(engine().random(), *damage);
            if (health > 0.0f) {
                if (anim) anim->set_trigger(anim_params::TakeHit);
                continue;
            }
            NoteKillingBlow(KillHow::body);
            BodyKilled();
        }
    }
}

void ZombieBase::NoteKillingBlow(KillHow how) {
    // Contacts after the killing one still reach this call, so only an empty value is filled: a
    // head kill followed by a body contact stays `headshot`.
    if (!killingBlow_) killingBlow_ = how;
}

void ZombieBase::ExplosionKillEffects() {
    PlayHitSound(game_object(), bodyImpact);
    PlaceExplosionGore(gm.get(), headSplatterObject.get());
}

void ZombieBase::ProcessDeath() {
    rg::Transform* indicated = IndicatorTarget();
    if (auto* indicators = Indicators(); indicators && indicated) indicators->remove_indicator(*indicated);
    if (hfEffect) hfEffect->set_enabled(false);
    // From here on TakeProjectileDamage returns before touching health.
    alive = false;
    LeaveCollisions();
    // Off the wave first: the kill may end the wave, and the wave goes with what is beneath it.
    transform().set_parent(nullptr);
    // A death with no noted blow is reported as a body kill.
    engine().shared<LevelEvents>().publish(
        EnemyKilled{&game_object(), killingBlow_.value_or(KillHow::body), wasHeadshot, ReportsToDirector()});
    if (notifyMeNode) rg::send_message(*notifyMeNode, msg::ObjectDeactivated);
    DisableAllColliders();
    AfterDeath();
    // The zombie has no parent by now, so this depends on its own active flag; an inactive zombie
    // does not start the removal routine.
    if (!game_object().active_in_hierarchy()) return;
    if (agent) agent->set_stopped(true);
    start_routine(routine::DelayedDestory, DelayedDestory());
}

void ZombieBase::DisableAllColliders() { DisableCollidersIn(game_object()); }

rg::Routine ZombieBase::DelayedDestory() {
    if (hfEffect) {
        hfEffect->set_enabled(false);
        engine().world().destroy(*hfEffect);
    }
    if (hf) engine().world().destroy(*hf);
    // The body stays in the scene for this wait, 5 seconds by default, with its colliders already
    // off.
    co_await wait(destoryTime);
    game_object().set_active(false);
    engine().world().destroy(game_object());
}

}  // namespace game
