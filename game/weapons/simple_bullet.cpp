/*
 * Launches a bullet once, at its start, by setting the velocity outright, so the body's mass does
 * not change the speed; nothing here steers or slows it afterwards.
 */
#include "game/weapons/simple_bullet.hpp"

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/reflect/type_registry.hpp"

namespace game {

void SimpleBullet::start() {
    rg::RigidBody* body = game_object().get<rg::RigidBody>();
    if (!body) {
        engine().log().warning("SimpleBullet on '" + game_object().name() + "' has no RigidBody; it does not fly");
        return;
    }
    body->set_velocity(transform().transform_direction({0.0f, 0.0f, kSpeed}));
}

void SimpleBullet::describe(rg::TypeBuilder<SimpleBullet>&) {}

}  // namespace game
