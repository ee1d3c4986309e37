/*
 * Splits the work in two: the contact only sets a flag, and the physics step does the pushing
 * while that flag is set. The force is therefore applied again at every step, not once per
 * contact.
 */
#include "game/enemies/explode_warhead.hpp"

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/type_registry.hpp"

namespace game {

void ExplodeWarhead::on_collision_enter(const rg::Collision&) { explode = true; }

void ExplodeWarhead::fixed_update() {
    // Nothing here clears the flag at the start, so a warhead created with it set pushes without a
    // contact.
    if (!explode) return;
    rg::PhysicsWorld* physics = engine().system<rg::PhysicsWorld>();
    if (!physics) return;
    // Read anew at each step, so the push follows a warhead that moves.
    const glm::vec3 centre = transform().position();
    // One push per collider, as the overlap reports them: a body with two colliders in reach
    // is pushed twice.
    for (rg::Collider* collider : physics->overlap_sphere(centre, radius))
        if (rg::RigidBody* body = collider->attached_rigidbody())
            body->add_explosion_force(power, centre, radius, lift);
}

void ExplodeWarhead::describe(rg::TypeBuilder<ExplodeWarhead>& t) {
    t.field("radius", &ExplodeWarhead::radius).units("metres").min(0);
    t.field("power", &ExplodeWarhead::power).units("newtons");
    t.field("lift", &ExplodeWarhead::lift).units("metres");
    t.field("explode", &ExplodeWarhead::explode);
}

}  // namespace game
