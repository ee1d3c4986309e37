/*
 * Throws a grenade copy on each update, with no timer or flag of its own, so whoever activates the
 * object decides how many leave. Strength comes from two class-wide values, the full impulse and
 * the current charge, and so is common to all throwers.
 */
#include "game/weapons/throw_grenade.hpp"

#include <algorithm>

#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/view/zoom_state.hpp"

namespace game {

// With throwForce 55, no charge gives about 9.17, half charge about 32.08 and full charge 55.
// Charges outside 0 to 1 count as the nearer end.
float ThrowGrenade::ThrowForce(float throwForce, float buttonMultipler) {
    const float charge = std::clamp(buttonMultipler, 0.0f, 1.0f);
    const float least = throwForce / 6.0f;
    return least + (throwForce - least) * charge;
}

void ThrowGrenade::update() {
    rg::Transform* start_point = startPoint.get();
    if (!start_point) return;
    const rg::GameObject* prefab = grenade.get();
    if (!prefab) return;
    const float impulse =
        ThrowForce(engine().shared<ThrowGrenade>().throwForce, engine().shared<ZoomState>().buttonMultipler());
    rg::GameObject& copy = rg::instantiate(*prefab, start_point->position(), start_point->rotation());
    if (rg::RigidBody* body = copy.get<rg::RigidBody>())
        body->add_force(start_point->forward() * impulse, rg::ForceMode::impulse);
    else
        engine().log().warning("ThrowGrenade on '" + game_object().name() + "': template '" + prefab->name() +
                               "' has no RigidBody; not thrown");
}

void ThrowGrenade::describe(rg::TypeBuilder<ThrowGrenade>& t) {
    t.field("grenade", &ThrowGrenade::grenade);
    t.field("startPoint", &ThrowGrenade::startPoint);
}

}  // namespace game
