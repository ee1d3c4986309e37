/*
 * Launches a copy of the template from the barrel end on every update, using the barrel's
 * position, rotation and forward direction.
 */
#include "game/weapons/projectile.hpp"

#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/type_registry.hpp"

namespace game {

void Projectile::update() {
    const rg::GameObject* prefab = projectilePrefab.get();
    rg::Transform* barrel = barrelEnd.get();
    if (!prefab || !barrel) return;
    rg::GameObject& copy = rg::instantiate(*prefab, barrel->position(), barrel->rotation());
    // The push acts on the new copy, not the template. For a 2 kg body and a 0.02 s physics step,
    // 5000 N adds 5000 * 0.02 / 2 = 50 m/s.
    if (rg::RigidBody* body = copy.get<rg::RigidBody>())
        body->add_force(barrel->forward() * kLaunchForce, rg::ForceMode::force);
    else
        engine().log().warning("Projectile on '" + game_object().name() + "': template '" + prefab->name() +
                               "' has no RigidBody; launched without a push");
}

void Projectile::describe(rg::TypeBuilder<Projectile>& t) {
    t.field("projectilePrefab", &Projectile::projectilePrefab);
    t.field("barrelEnd", &Projectile::barrelEnd);
}

}  // namespace game
