#pragma once
/// The physics module: rigid bodies, colliders, contacts, queries and the character controller,
/// simulated by Bullet behind PhysicsWorld (no Bullet type appears in these headers).
///
///     engine.add_system<rg::PhysicsWorld>(engine);
///     rg::register_physics_types(engine.types());
///     auto& crate = world.create("Crate");
///     crate.add<rg::BoxCollider>();
///     crate.add<rg::RigidBody>().set_mass(20.0f);
///     if (auto hit = engine.system<rg::PhysicsWorld>()->raycast(eye, forward, 100.0f,
///                                                                rg::layer_bit(8))) { ... }

#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/physics_layers.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

namespace rg {

class TypeRegistry;

/// Registers RigidBody, BoxCollider, SphereCollider, CapsuleCollider, MeshCollider and
/// CharacterController with their fields, for content files and cloning. Call once per engine.
void register_physics_types(TypeRegistry& types);

}  // namespace rg
