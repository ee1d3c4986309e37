/*
 * Connects colliders to the physics world and describes their shapes to it. Enabling registers a
 * collider, while disabling or destroying it takes it out. Setters store a limited value and then
 * report the change, and the world pointer in the shared state decides whether there is anyone to
 * tell: while it is null, edits are merely stored.
 */
#include "engine/physics/collider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_missing.hpp"
#include "engine/physics/rigid_body.hpp"

namespace rg {

// Covers destruction while still registered. The derived part is already gone here, so the removal
// must not call shape().
Collider::~Collider() {
    if (state_.world) state_.world->remove_collider(*this);
}

void Collider::on_enable() {
    if (PhysicsWorld* p = find_physics(engine())) p->add_collider(*this);
}

void Collider::on_disable() {
    if (state_.world) state_.world->remove_collider(*this);
}

void Collider::shape_changed() {
    if (state_.world) state_.world->collider_changed(*this);
}

void Collider::set_trigger(bool trigger) {
    // Setting the same value again costs no rebuild.
    if (trigger == is_trigger_) return;
    is_trigger_ = trigger;
    shape_changed();
}

void Collider::set_center(const glm::vec3& c) {
    center_ = c;
    shape_changed();
}

RigidBody* Collider::attached_rigidbody() const {
    if (state_.world) {
        // Pending changes can alter which body owns this collider, so they are applied before the
        // owner is read.
        state_.world->flush_changes();
        return state_.owner;
    }
    return nullptr;
}

void BoxCollider::set_size(const glm::vec3& size) {
    size_ = glm::abs(size);
    shape_changed();
}

ShapeDesc BoxCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::box;
    d.center = center();
    // The limit is applied again on reading, so the description holds even if the field was not
    // set through the setter.
    d.size = glm::abs(size_);
    return d;
}

void SphereCollider::set_radius(float radius) {
    radius_ = std::max(radius, 0.0f);
    shape_changed();
}

ShapeDesc SphereCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::sphere;
    d.center = center();
    d.radius = std::max(radius_, 0.0f);
    return d;
}

void CapsuleCollider::set_radius(float radius) {
    radius_ = std::max(radius, 0.0f);
    shape_changed();
}

void CapsuleCollider::set_height(float height) {
    height_ = std::max(height, 0.0f);
    shape_changed();
}

void CapsuleCollider::set_direction(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    shape_changed();
}

ShapeDesc CapsuleCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::capsule;
    d.center = center();
    d.radius = std::max(radius_, 0.0f);
    d.height = std::max(height_, 0.0f);
    d.axis = std::clamp(direction_, 0, 2);
    return d;
}

void MeshCollider::set_mesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shape_changed();
}

ShapeDesc MeshCollider::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::mesh;
    d.center = center();
    // Points into this collider's own vectors without copying, so the description must not outlive
    // the collider, and set_mesh changes what it refers to.
    d.vertices = &vertices_;
    d.indices = &indices_;
    return d;
}

}  // namespace rg
