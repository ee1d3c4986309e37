/*
 * Shared building blocks for what a zombie shows and does when it is hit or killed.
 * LandProjectileHit opens a projectile hit by chaining sound and blood and returning the
 * projectile's damage data, which BodyHitDamage turns into a number. The blood and gore functions
 * take the level manager and the head as pointers that may be null, and quietly do nothing when
 * one they need is missing. No state is kept here between calls.
 */
#include "game/enemies/zombie_death.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/random/random.hpp"
#include "engine/view/camera.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/message_names.hpp"
#include "game/core/object_names.hpp"
#include "game/enemies/weapon_damage.hpp"

namespace game {

void PlayHitSound(rg::GameObject& zombie, const rg::AudioClipRef& clip) {
    auto& source = zombie.add<rg::AudioSource>();
    source.clip = clip;
    source.spatial_blend = 1.0f;
    source.min_distance = kHitSoundRange;
    if (clip.set()) source.play();
}

WeaponDamage* LandProjectileHit(rg::Engine& engine, rg::GameObject& zombie, GameManager* gm,
                                const rg::AudioClipRef& bodyImpact, rg::GameObject& projectile, const glm::vec3& at) {
    PlayHitSound(zombie, bodyImpact);
    WeaponDamage* damage = projectile.get<WeaponDamage>();
    // The missing component is only logged, so callers must check the result for nullptr before
    // passing it to BodyHitDamage, which takes a reference.
    if (!damage) engine.log().error("Weapon is missing WeaponDamage script / data");
    PlaceHitBlood(engine, gm, at);
    return damage;
}

float BodyHitDamage(rg::Random& random, const WeaponDamage& damage) {
    // With bodyDamage 40 and damageRandomFactor 5, the result lies between 35 and 45.
    const float spread = damage.damageRandomFactor;
    return damage.bodyDamage + random.range(-spread, spread);
}

void PlaceHitBlood(rg::Engine& engine, GameManager* gm, const glm::vec3& at) {
    if (!gm) return;
    rg::GameObject* blood = gm->GetFreePoolObject(PoolObjectType::BloodFX);
    if (!blood) return;
    rg::Transform& t = blood->transform();
    t.set_position(at);
    if (rg::Camera* camera = rg::Camera::main(engine)) t.look_at(camera->transform().position());
    // Forward points at the camera only because look_at ran from the hit point first. Without a
    // main camera, the offset follows whatever way the pooled effect already faced.
    t.set_position(t.position() + t.forward() * kBloodOffset);
}

void PlaceHeadshotBlood(GameManager* gm, rg::GameObject* head) {
    if (!gm || !head) return;
    rg::GameObject* blood = gm->GetFreePoolObject(PoolObjectType::BloodFXHigh);
    if (!blood) return;
    blood->transform().set_position(head->transform().position());
    blood->transform().set_parent(&head->transform());
}

void PlaceExplosionGore(GameManager* gm, rg::GameObject* head) {
    if (!gm || !head || !gm->bloodGorePrefabHigh) return;
    rg::GameObject& gore = rg::instantiate(*gm->bloodGorePrefabHigh, head->transform().position(),
                                           head->transform().rotation(), head);
    // The removal is scheduled at creation, so no caller has to track the copy.
    gore.engine().world().destroy(gore, kGoreLifetime);
}

void SendKilledBreachingEnemy(rg::Engine& engine) {
    if (rg::GameObject* manager = engine.world().find(object_names::GameManager))
        rg::send_message(*manager, msg::KilledBreachingEnemy);
}

void DisableCollidersIn(rg::GameObject& root) {
    for (rg::Collider* collider : root.get_all_in_children<rg::Collider>(true)) collider->set_enabled(false);
}

}  // namespace game
