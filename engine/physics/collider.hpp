#pragma once
/// Colliders: the shapes physics sees. A collider belongs to the nearest enabled RigidBody on
/// its object or above it (the body's shape is the compound of all of them); a collider with no
/// body is static level geometry. Every shape is scaled by its object's lossy scale, read when
/// the shape is built (on enable, or when one of its settings changes).
///
/// The collider's layer and tag are its game object's. Disabling the collider (set_enabled)
/// or its object takes it out of the physics world; shape edits made in code take effect at
/// the next physics step or query. Triggers report on_trigger_enter / on_trigger_exit and
/// never push anything. Without a PhysicsWorld in the engine a collider does nothing (one log
/// line).

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/behaviour.hpp"

namespace rg {

template <class T>
class TypeBuilder;
class PhysicsWorld;
class RigidBody;
struct PhysicsActor;

/// A collider's shape in its object's frame before scaling (read by the physics world).
struct ShapeDesc {
    enum class Kind { box, sphere, capsule, mesh };
    Kind kind = Kind::box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};  ///< box: full extents
    float radius = 0.5f;   ///< sphere, capsule
    float height = 2.0f;   ///< capsule: full height including both caps
    int axis = 1;          ///< capsule: 0 = X, 1 = Y, 2 = Z
    const std::vector<glm::vec3>* vertices = nullptr;
    const std::vector<int>* indices = nullptr;
};

class Collider : public Behaviour {
public:
    ~Collider() override;

    bool is_trigger() const { return is_trigger_; }
    void set_trigger(bool trigger);
    /// Offset of the shape from the object's origin, in the object's local frame (metres).
    const glm::vec3& center() const { return center_; }
    void set_center(const glm::vec3& c);

    /// The body this collider moves with, or nullptr for static geometry.
    RigidBody* attached_rigidbody() const;

    /// The shape, unscaled, in the object's frame.
    virtual ShapeDesc shape() const = 0;

    void on_enable() override;
    void on_disable() override;

    /// Engine internal: the physics world's bookkeeping for this collider.
    struct PhysicsState {
        PhysicsWorld* world = nullptr;  // set while registered
        PhysicsActor* actor = nullptr;  // the simulated object this shape is part of
        RigidBody* owner = nullptr;     // resolved by the physics world
    };
    PhysicsState& physics_state() { return state_; }
    const PhysicsState& physics_state() const { return state_; }

protected:
    Collider() = default;
    /// The shape changed: the physics world rebuilds it before the next step or query.
    void shape_changed();
    /// Fields every collider shares, for the types' descriptions.
    template <class T>
    static void describe_common(TypeBuilder<T>& t);

private:
    PhysicsState state_;
    glm::vec3 center_{0.0f};
    bool is_trigger_ = false;
};

/// A box of `size` (full extents, metres) around `center`.
class BoxCollider : public Collider {
public:
    const glm::vec3& size() const { return size_; }
    /// Negative extents are taken as their absolute value.
    void set_size(const glm::vec3& size);
    ShapeDesc shape() const override;
    static void describe(TypeBuilder<BoxCollider>& t);

private:
    glm::vec3 size_{1.0f};
};

/// A sphere of `radius` metres around `center`; scaled by the largest axis of the lossy scale.
class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    /// [Limit: >= 0; negative is taken as 0]
    void set_radius(float radius);
    ShapeDesc shape() const override;
    static void describe(TypeBuilder<SphereCollider>& t);

private:
    float radius_ = 0.5f;
};

/// A capsule along `direction` (0 = X, 1 = Y, 2 = Z) of full `height` (caps included) and
/// `radius`, metres. A height below twice the radius makes a sphere.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    float height() const { return height_; }
    int direction() const { return direction_; }
    void set_radius(float radius);
    void set_height(float height);
    /// [Limit: 0 to 2; others are clamped]
    void set_direction(int axis);
    ShapeDesc shape() const override;
    static void describe(TypeBuilder<CapsuleCollider>& t);

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

/// A triangle mesh for static level geometry (or a kinematic body): vertices in the object's
/// frame, three indices per triangle (indices >= 0). A mesh with an index out of range or an index count that
/// is not a multiple of 3 is left out of the world with one log line. On a dynamic body it is
/// ignored (one log line): Bullet does not simulate moving concave meshes.
class MeshCollider : public Collider {
public:
    const std::vector<glm::vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    void set_mesh(std::vector<glm::vec3> vertices, std::vector<int> indices);
    ShapeDesc shape() const override;
    static void describe(TypeBuilder<MeshCollider>& t);

private:
    std::vector<glm::vec3> vertices_;
    std::vector<int> indices_;
};

}  // namespace rg
