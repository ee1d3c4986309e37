#include "game/weapons/blast.hpp"

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/enemies/destructible_object.hpp"

namespace game {

void break_and_push(rg::Engine& engine, const glm::vec3& centre, float reach, float force) {
    rg::PhysicsWorld* physics = engine.system<rg::PhysicsWorld>();
    if (!physics) return;
    for (rg::Collider* collider : physics->overlap_sphere(centre, reach)) {
        rg::GameObject& object = collider->game_object();
        // A prop with two colliders in reach breaks once: its second is already on its way out.
        if (object.destroy_pending()) continue;
        if (DestructibleObject* prop = object.get<DestructibleObject>()) prop->Destroy();
    }
    // Asked again: the props just broken are gone from queries at once, their wrecks are not.
    for (rg::Collider* collider : physics->overlap_sphere(centre, reach))
        if (rg::RigidBody* body = collider->attached_rigidbody()) body->add_explosion_force(force, centre, reach);
}

}  // namespace game
