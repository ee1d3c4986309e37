/*
 * Two triggers, the countdown in update and the collision callback, lead to the same Explode. They
 * share hasExploded, so whichever comes first shuts out the other during the seconds the object
 * lingers.
 */
#include "game/weapons/projectile_destoy.hpp"

#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/collision.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "game/core/tags.hpp"
#include "game/weapons/blast.hpp"

namespace game {

// Overwrites any countdown value set beforehand; delay is the setting that counts.
void ProjectileDestoy::start() { countdown = delay; }

void ProjectileDestoy::update() {
    countdown -= engine().time().delta_time();
    // A delay of 2 with 0.5 s frames reaches 0 on the fourth update. The countdown keeps falling
    // below 0 afterwards, so the flag is what prevents a blast every frame.
    if (countdown <= 0.0f && !hasExploded) {
        Explode();
        hasExploded = true;
    }
}

void ProjectileDestoy::on_collision_enter(const rg::Collision& collision) {
    const rg::GameObject* other = collision.game_object;
    // A contact that carries no object has no tag to test and is ignored.
    if (!other) return;
    const bool sets_off =
        other->compare_tag(tags::Target) || other->compare_tag(tags::Concrete) || other->compare_tag(tags::Metal);
    if (sets_off && !hasExploded) {
        Explode();
        hasExploded = true;
    }
}

void ProjectileDestoy::Explode() {
    const glm::vec3 centre = transform().position();
    if (const rg::GameObject* effect = explosionEffect.get())
        rg::instantiate(*effect, centre, transform().rotation());
    break_and_push(engine(), centre, radius, force);
    if (rg::GameObject* body = rocket.get()) engine().world().destroy(*body);
    // The delay applies only to this object; the visible body was destroyed without one just
    // above.
    engine().world().destroy(game_object(), kRemoveDelay);
}

void ProjectileDestoy::describe(rg::TypeBuilder<ProjectileDestoy>& t) {
    t.field("delay", &ProjectileDestoy::delay).units("seconds").min(0);
    t.field("radius", &ProjectileDestoy::radius).units("metres").min(0);
    t.field("force", &ProjectileDestoy::force).units("newtons");
    t.field("explosionEffect", &ProjectileDestoy::explosionEffect);
    t.field("rocket", &ProjectileDestoy::rocket);
    t.field("countdown", &ProjectileDestoy::countdown).units("seconds");
    t.field("hasExploded", &ProjectileDestoy::hasExploded);
    t.method("Explode", &ProjectileDestoy::Explode);
}

}  // namespace game
