/*
 * Carries settings, pushes and queries from a RigidBody component to the Bullet body that
 * simulates it. The component keeps its settings in its own members, so they can be set before any
 * simulated body exists; velocity and sleep state live only in Bullet. Calls that need the Bullet
 * body go through live(), which first applies pending world changes and may still return null.
 * Setting changes either update the body in place or ask the world to rebuild it.
 */
#include "engine/physics/rigid_body.hpp"

#include <algorithm>

#include "engine/object/game_object.hpp"
#include "engine/physics/bullet_world.hpp"
#include "engine/physics/physics_missing.hpp"

namespace rg {
namespace {

// Flushes before reading the actor, because a body just enabled or queued for a rebuild gets its
// current actor only then. A later flush may replace the actor, so fetch the pointer anew in each
// call and do not store it.
btRigidBody* live(RigidBody& b) {
    PhysicsWorld* p = b.physics_state().world;
    if (!p) return nullptr;
    p->flush_changes();
    PhysicsActor* a = b.physics_state().actor;
    return a ? a->rigid() : nullptr;
}

}  // namespace

RigidBody::~RigidBody() {
    if (state_.world) state_.world->remove_body(*this);
}

void RigidBody::on_enable() {
    if (PhysicsWorld* p = find_physics(engine())) p->add_body(*this);
}

void RigidBody::on_disable() {
    if (state_.world) state_.world->remove_body(*this);
}

// Updates the Bullet body in place when there is one; otherwise the change is queued with the
// world. Without a world the new value just stays in its member.
void RigidBody::settings_changed() {
    if (!state_.world) return;
    PhysicsActor* a = state_.actor;
    if (a && a->rigid()) {
        // Mass, drag and flags change in place; the shape stays.
        state_.world->impl().apply_body_settings(*a);
        // A sleeping body is not integrated, so without this a change such as gravity switched
        // back on would have no visible effect until something else woke it.
        a->rigid()->activate(true);
    } else {
        state_.world->body_changed(*this);
    }
}

void RigidBody::set_mass(float mass) {
    // Bullet treats a mass of zero as a static body, so the floor keeps a dynamic body movable.
    mass_ = std::max(mass, 0.0001f);
    settings_changed();
}
void RigidBody::set_drag(float drag) {
    drag_ = std::max(drag, 0.0f);
    settings_changed();
}
void RigidBody::set_angular_drag(float drag) {
    angular_drag_ = std::max(drag, 0.0f);
    settings_changed();
}
void RigidBody::set_use_gravity(bool on) {
    use_gravity_ = on;
    settings_changed();
}
void RigidBody::set_kinematic(bool on) {
    // A rebuild is costlier than an in-place update, so setting the same value again stops here.
    if (is_kinematic_ == on) return;
    is_kinematic_ = on;
    // Kinematic bodies may hold meshes and have no mass: rebuild.
    if (state_.world) state_.world->body_changed(*this);
}
void RigidBody::set_detect_collisions(bool on) {
    if (detect_collisions_ == on) return;
    detect_collisions_ = on;
    // Pairs are decided when objects meet: rebuild so existing pairs go.
    if (state_.world) state_.world->body_changed(*this);
}

glm::vec3 RigidBody::velocity() const {
    // The cast is needed because even a read flushes the world's pending changes.
    btRigidBody* rb = live(const_cast<RigidBody&>(*this));
    return rb ? to_glm(rb->getLinearVelocity()) : glm::vec3(0.0f);
}
void RigidBody::set_velocity(const glm::vec3& v) {
    if (btRigidBody* rb = live(*this); rb && !is_kinematic_) {
        rb->setLinearVelocity(to_bt(v));
        rb->activate(true);
    }
}
glm::vec3 RigidBody::angular_velocity() const {
    btRigidBody* rb = live(const_cast<RigidBody&>(*this));
    return rb ? to_glm(rb->getAngularVelocity()) : glm::vec3(0.0f);
}
void RigidBody::set_angular_velocity(const glm::vec3& w) {
    if (btRigidBody* rb = live(*this); rb && !is_kinematic_) {
        rb->setAngularVelocity(to_bt(w));
        rb->activate(true);
    }
}

void RigidBody::add_force(const glm::vec3& force, ForceMode mode) {
    btRigidBody* rb = live(*this);
    if (!rb || is_kinematic_) return;
    const btVector3 f = to_bt(force);
    switch (mode) {
    case ForceMode::force: rb->applyCentralForce(f); break;
    // Bullet divides the force by the mass again, which cancels it out: 2 m/s² on 4 kg is applied
    // as 8 N, and one 0.02 s step adds 0.04 m/s.
    case ForceMode::acceleration: rb->applyCentralForce(f * mass_); break;
    case ForceMode::impulse: rb->applyCentralImpulse(f); break;
    case ForceMode::velocity_change: rb->setLinearVelocity(rb->getLinearVelocity() + f); break;
    }
    rb->activate(true);
}

void RigidBody::add_relative_force(const glm::vec3& force, ForceMode mode) {
    btRigidBody* rb = live(*this);
    if (!rb) return;
    // Only the rotation is applied, since a force has no position. add_force then makes the
    // kinematic check and wakes the body.
    add_force(to_glm(rb->getWorldTransform().getBasis() * to_bt(force)), mode);
}

void RigidBody::add_torque(const glm::vec3& torque, ForceMode mode) {
    btRigidBody* rb = live(*this);
    if (!rb || is_kinematic_) return;
    const btVector3 t = to_bt(torque);
    switch (mode) {
    case ForceMode::force: rb->applyTorque(t); break;
    case ForceMode::impulse: rb->applyTorqueImpulse(t); break;
    case ForceMode::velocity_change: rb->setAngularVelocity(rb->getAngularVelocity() + t); break;
    case ForceMode::acceleration: {
        // These are inverse moments of inertia. They are inverted back below, and an axis with a
        // zero inverse, which cannot turn, gets 0 instead of a division by zero.
        const btVector3 inertia = rb->getInvInertiaDiagLocal();
        btVector3 i(inertia.x() > 0 ? 1 / inertia.x() : 0, inertia.y() > 0 ? 1 / inertia.y() : 0,
                    inertia.z() > 0 ? 1 / inertia.z() : 0);
        const btMatrix3x3& basis = rb->getWorldTransform().getBasis();
        // The inertia is diagonal only in the body's frame, so the torque is turned into that
        // frame, scaled per axis and turned back. Unrotated with an inverse of 0.5 about X, 3
        // rad/s² becomes 6 N·m.
        rb->applyTorque(basis * (i * (basis.transpose() * t)));
        break;
    }
    }
    rb->activate(true);
}

void RigidBody::add_explosion_force(float force, const glm::vec3& centre, float radius, float upwards_modifier,
                                    ForceMode mode) {
    btRigidBody* rb = live(*this);
    // Written as a negation so that a NaN radius is turned away as well.
    if (!rb || is_kinematic_ || !(radius > 0.0f)) return;
    const glm::vec3 at = to_glm(rb->getWorldTransform().getOrigin());
    const float distance = glm::length(at - centre);
    if (distance >= radius) return;
    // The blast acts as if it came from below the centre, so bodies on the ground are lifted.
    const glm::vec3 source = centre - glm::vec3(0.0f, upwards_modifier, 0.0f);
    glm::vec3 dir = at - source;
    const float len = glm::length(dir);
    dir = len > 1e-6f ? dir / len : glm::vec3(0.0f, 1.0f, 0.0f);
    // Strength falls off from the true centre, while the direction comes from the lowered source.
    // With force 100, radius 5, upwards_modifier 4 and a body 3 m along X from the centre,
    // strength is 40, the direction (0.6, 0.8, 0) and the push (24, 32, 0).
    const float strength = force * (1.0f - distance / radius);
    add_force(dir * strength, mode);
}

// Only the transform is written, so position() can still return the old place until the world has
// taken the new one over.
void RigidBody::move_position(const glm::vec3& position) { transform().set_position(position); }
void RigidBody::move_rotation(const glm::quat& rotation) { transform().set_rotation(rotation); }

glm::vec3 RigidBody::position() const {
    btRigidBody* rb = live(const_cast<RigidBody&>(*this));
    return rb ? to_glm(rb->getWorldTransform().getOrigin()) : transform().position();
}
glm::quat RigidBody::rotation() const {
    btRigidBody* rb = live(const_cast<RigidBody&>(*this));
    return rb ? to_glm(rb->getWorldTransform().getRotation()) : transform().rotation();
}

bool RigidBody::is_sleeping() const {
    btRigidBody* rb = live(const_cast<RigidBody&>(*this));
    return rb && rb->getActivationState() == ISLAND_SLEEPING;
}
void RigidBody::sleep() {
    if (btRigidBody* rb = live(*this); rb && !is_kinematic_) {
        // Cleared so that the body does not carry on with its old motion when it is woken.
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setActivationState(ISLAND_SLEEPING);
    }
}
void RigidBody::wake_up() {
    // Passing true makes Bullet activate kinematic bodies too, which it would otherwise skip.
    if (btRigidBody* rb = live(*this)) rb->activate(true);
}

}  // namespace rg
