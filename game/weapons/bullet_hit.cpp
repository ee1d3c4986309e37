/*
 * Runs a bullet from delayed arming to removal. Two timers are set in start, one for removal and
 * one for the collider; contacts are then handled by owner, with the player's bullet spawning
 * effects and others removing themselves. PlayHitSound stands apart from that path.
 */
#include "game/weapons/bullet_hit.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/random/random.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/tags.hpp"
#include "game/weapons/message_names.hpp"

namespace game {

void BulletHit::start() {
    // Scheduled up front, so a bullet that hits nothing, or one that stays on contact, still goes.
    engine().world().destroy(game_object(), kLifeTime);
    invoke(msg::TurnOnCollider, kColliderDelay);
}

void BulletHit::TurnOnCollider() {
    // A direct call before the delay is over drops the scheduled one, so the collider is not
    // switched on a second time.
    cancel_invoke(msg::TurnOnCollider);
    if (rg::Collider* collider = game_object().get<rg::Collider>()) collider->set_enabled(true);
}

void BulletHit::PlayHitSound() {
    rg::AudioSource* source = game_object().get<rg::AudioSource>();
    // An empty list has to be turned away here, because there would be no valid index to pick.
    if (!source || Gun_Ricochets.empty()) return;
    const int pick = engine().random().range(0, static_cast<int>(Gun_Ricochets.size()));
    source->clip = Gun_Ricochets[static_cast<std::size_t>(pick)];
    source->play();
}

void BulletHit::on_collision_enter(const rg::Collision& collision) {
    const rg::GameObject* other = collision.game_object;
    if (!other) return;
    engine().log().info("BHIT : " + other->name());
    if (isPlayer) {
        if (other->compare_tag(tags::Enemy)) engine().log().info(other->name());
        if (const rg::GameObject* effect = PF_OnHit.get()) {
            // The quaternion is the identity (w comes first), so the effect does not take the
            // bullet's rotation.
            rg::GameObject& copy = rg::instantiate(*effect, transform().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            // The copy has its own 2 s life and can outlast the bullet: one made at 2.5 s goes at
            // 4.5 s, while the bullet goes at 3 s.
            engine().world().destroy(copy, kHitEffectLifeTime);
        }
        // Returning here skips the removal below, so one player's bullet can leave an effect at
        // several contacts.
        return;
    }
    if (!other->compare_tag(tags::Enemy_Drone)) engine().world().destroy(game_object());
}

void BulletHit::describe(rg::TypeBuilder<BulletHit>& t) {
    t.field("PF_OnHit", &BulletHit::PF_OnHit);
    t.field("isPlayer", &BulletHit::isPlayer);
    t.field("Gun_Ricochets", &BulletHit::Gun_Ricochets);
    t.method(msg::TurnOnCollider, &BulletHit::TurnOnCollider);
    t.method("PlayHitSound", &BulletHit::PlayHitSound);
}

}  // namespace game
