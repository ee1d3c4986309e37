#pragma once
/// RigidBody: makes its object (and the colliders on it and below it) move under physics.
///
/// Dynamic bodies (the default) are moved by the simulation: after each physics step the body
/// writes its world position and rotation to its object's transform. Setting the transform's
/// position or rotation in code teleports the body: the physics world sees that the transform
/// no longer matches what it last wrote and moves the body there before the next step
/// (velocities are kept). Kinematic bodies are the reverse: the transform drives the body
/// every step (use move_position / move_rotation or set the transform), and the body pushes
/// dynamic bodies it meets with the velocity its motion implies.
///
/// Every value is in SI units in the world frame unless named "relative". Calls that change
/// motion on a body without a PhysicsWorld, or on a disabled one, do nothing.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object/behaviour.hpp"

namespace rg {

template <class T>
class TypeBuilder;
class PhysicsWorld;
struct PhysicsActor;

/// How add_force and its relatives read their vector.
enum class ForceMode {
    force,            ///< newtons, applied over the next step (dv = F / m * dt)
    impulse,          ///< newton-seconds, applied at once (dv = I / m)
    velocity_change,  ///< m/s added at once, whatever the mass
    acceleration,     ///< m/s², applied over the next step, whatever the mass
};

class RigidBody : public Behaviour {
public:
    ~RigidBody() override;

    /// Kilograms [Limit: > 0; smaller values are taken as 0.0001].
    float mass() const { return mass_; }
    void set_mass(float mass);
    /// Linear drag, 1/s [Limit: >= 0]: the body loses drag * dt of its speed each step.
    float drag() const { return drag_; }
    void set_drag(float drag);
    /// Angular drag, 1/s [Limit: >= 0].
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float drag);
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool on);
    bool is_kinematic() const { return is_kinematic_; }
    void set_kinematic(bool on);
    /// Off: the body passes through everything and reports no contacts (it still moves).
    bool detect_collisions() const { return detect_collisions_; }
    void set_detect_collisions(bool on);

    /// m/s. Setting wakes the body.
    glm::vec3 velocity() const;
    void set_velocity(const glm::vec3& v);
    /// rad/s about world axes. Setting wakes the body.
    glm::vec3 angular_velocity() const;
    void set_angular_velocity(const glm::vec3& w);

    /// Pushes through the centre of mass (world frame); wakes the body. Kinematic bodies ignore it.
    void add_force(const glm::vec3& force, ForceMode mode = ForceMode::force);
    /// As add_force, with `force` in the body's own frame.
    void add_relative_force(const glm::vec3& force, ForceMode mode = ForceMode::force);
    /// Turning push about world axes (N·m for force, N·m·s for impulse, rad/s for velocity_change).
    void add_torque(const glm::vec3& torque, ForceMode mode = ForceMode::force);
    /// A blast at `centre` (world, metres) reaching `radius` metres: the push points from the
    /// centre to the body's position, lowered by `upwards_modifier` metres along -Y (so a blast
    /// on the ground lifts), and scales linearly from `force` at the centre to 0 at the radius.
    /// Bodies at or beyond the radius get nothing; a radius <= 0 does nothing.
    void add_explosion_force(float force, const glm::vec3& centre, float radius, float upwards_modifier = 0.0f,
                             ForceMode mode = ForceMode::force);

    /// Kinematic bodies: moves the object to `position` (world); the body follows in the next
    /// step and pushes what is in its way. Dynamic bodies: a teleport.
    void move_position(const glm::vec3& position);
    void move_rotation(const glm::quat& rotation);
    /// The body's world position and rotation as the simulation has them.
    glm::vec3 position() const;
    glm::quat rotation() const;

    /// Sleeping bodies cost nothing until something touches them or a force wakes them.
    bool is_sleeping() const;
    void sleep();
    void wake_up();

    void on_enable() override;
    void on_disable() override;

    static void describe(TypeBuilder<RigidBody>& t);

    /// Engine internal: the physics world's bookkeeping for this body.
    struct PhysicsState {
        PhysicsWorld* world = nullptr;
        PhysicsActor* actor = nullptr;
    };
    PhysicsState& physics_state() { return state_; }
    const PhysicsState& physics_state() const { return state_; }

private:
    void settings_changed();

    PhysicsState state_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angular_drag_ = 0.05f;
    bool use_gravity_ = true;
    bool is_kinematic_ = false;
    bool detect_collisions_ = true;
};

}  // namespace rg
