/*
 * Describes the physics components to the engine's type registry: field names, the members they
 * bind to, units, limits and help text. Each describe function fills the builder for its own type,
 * and those of the colliders and the character controller start with describe_common for the
 * fields they share. The fields bind straight to data members rather than to setters, so the
 * limits given here are separate from the clamps inside the setters.
 */
#include "engine/physics/physics.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg {

// Takes the builder of the derived type, so the shared fields are registered under that type and
// not under Collider. The template's body is in this file, so the describe functions that use it
// belong here too.
template <class T>
void Collider::describe_common(TypeBuilder<T>& t) {
    t.field("is_trigger", &Collider::is_trigger_).doc("reports trigger enter/exit and pushes nothing");
    t.field("center", &Collider::center_).units("metres").doc("shape offset in the object's frame");
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t) {
    describe_common(t);
    t.field("size", &BoxCollider::size_).units("metres").doc("full extents before scaling");
}

void SphereCollider::describe(TypeBuilder<SphereCollider>& t) {
    describe_common(t);
    t.field("radius", &SphereCollider::radius_).units("metres").min(0);
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t) {
    describe_common(t);
    t.field("radius", &CapsuleCollider::radius_).units("metres").min(0);
    // With radius 0.5 and height 2, the straight part between the caps is 2 - 2 * 0.5 = 1 metre
    // long.
    t.field("height", &CapsuleCollider::height_).units("metres").min(0).doc("full height, caps included");
    t.field("direction", &CapsuleCollider::direction_).range(0, 2).doc("axis: 0 = X, 1 = Y, 2 = Z");
}

void MeshCollider::describe(TypeBuilder<MeshCollider>& t) {
    describe_common(t);
    t.field("vertices", &MeshCollider::vertices_).units("metres").doc("in the object's frame");
    t.field("indices", &MeshCollider::indices_).min(0).doc("three vertex indices per triangle");
}

void CharacterController::describe(TypeBuilder<CharacterController>& t) {
    describe_common(t);
    t.field("radius", &CharacterController::radius_).units("metres").min(0.01);
    t.field("height", &CharacterController::height_).units("metres").min(0);
    t.field("slope_limit", &CharacterController::slope_limit_).units("degrees").range(0, 90);
    t.field("step_offset", &CharacterController::step_offset_).units("metres").min(0);
    t.field("skin_width", &CharacterController::skin_width_).units("metres").min(0);
}

void RigidBody::describe(TypeBuilder<RigidBody>& t) {
    // The same floor as in RigidBody::set_mass, which a write through the member pointer does not
    // pass; change both together.
    t.field("mass", &RigidBody::mass_).units("kg").min(0.0001);
    t.field("drag", &RigidBody::drag_).units("1/s").min(0);
    t.field("angular_drag", &RigidBody::angular_drag_).units("1/s").min(0);
    t.field("use_gravity", &RigidBody::use_gravity_);
    t.field("is_kinematic", &RigidBody::is_kinematic_).doc("moved by its transform, not by forces");
    t.field("detect_collisions", &RigidBody::detect_collisions_);
    t.method("WakeUp", &RigidBody::wake_up);
    t.method("Sleep", &RigidBody::sleep);
}

void register_physics_types(TypeRegistry& types) {
    types.add<RigidBody>("RigidBody");
    types.add<BoxCollider>("BoxCollider");
    types.add<SphereCollider>("SphereCollider");
    types.add<CapsuleCollider>("CapsuleCollider");
    types.add<MeshCollider>("MeshCollider");
    types.add<CharacterController>("CharacterController");
}

}  // namespace rg
