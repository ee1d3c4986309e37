#pragma once
/// What contact callbacks and queries report.

#include <vector>

#include <glm/vec3.hpp>

namespace rg {

class Collider;
class RigidBody;
class GameObject;

/// One point of contact between two colliders, as seen by the receiver ("this" side).
struct ContactPoint {
    glm::vec3 point{0.0f};       ///< world position, metres (on the other side's surface)
    glm::vec3 normal{0.0f};      ///< unit, pointing from the other collider towards this one
    float separation = 0.0f;     ///< metres; negative while the two overlap
    Collider* this_collider = nullptr;
    Collider* other_collider = nullptr;
};

/// A contact between two colliders, handed to on_collision_enter / on_collision_exit.
/// Seen from the receiver: `collider`, `rigidbody` and `game_object` are the OTHER side (the thing
/// this object hit); `this_collider` is the receiver's own collider. The pointers are valid for
/// the callback only; keep a Ref if you need them later.
struct Collision {
    Collider* collider = nullptr;       ///< the other side's collider
    Collider* this_collider = nullptr;  ///< the receiver's own collider in the contact
    RigidBody* rigidbody = nullptr;     ///< the other side's body, or nullptr if it is static
    GameObject* game_object = nullptr;  ///< the other side's collider's object
    std::vector<ContactPoint> contacts; ///< empty in on_collision_exit
    /// Velocity of the other side minus velocity of this side at the step, m/s (a ball that
    /// lands on the ground sees it pointing up). Its length is the impact speed.
    glm::vec3 relative_velocity{0.0f};
};

/// A ray or sweep hit.
struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};   ///< world position of the hit, metres
    glm::vec3 normal{0.0f};  ///< unit surface normal at the hit, facing the ray
    float distance = 0.0f;   ///< metres from the ray origin
    RigidBody* rigidbody() const;
};

}  // namespace rg
