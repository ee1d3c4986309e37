#pragma once
/// Transform: the placement of a game object and its place in the hierarchy.
///
/// Conventions (the same everywhere in the engine and the content files): Y is up, +Z is
/// forward, +X is right; distances in metres. Rotations are quaternions; Euler angles are in
/// degrees and are applied Z first, then X, then Y (roll, pitch, yaw), so a yaw of +90 turns
/// forward (+Z) into right (+X), and a pitch of +90 looks down. Euler angles read back in [0, 360).
///
/// World values are computed from the parent chain and cached; setting any local or world
/// value marks the object and its descendants for recomputation.

#include <cstddef>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace rg {

class GameObject;
struct LifeToken;

/// Rotation from Euler angles in degrees (Z, then X, then Y).
glm::quat euler_degrees(glm::vec3 degrees);
/// Euler angles in degrees, each in [0, 360), of a rotation.
glm::vec3 to_euler_degrees(const glm::quat& q);

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& game_object() const { return *owner_; }
    LifeToken* life_token() const;

    // --- local placement, relative to the parent ---
    const glm::vec3& local_position() const { return local_position_; }
    const glm::quat& local_rotation() const { return local_rotation_; }
    const glm::vec3& local_scale() const { return local_scale_; }
    glm::vec3 local_euler_angles() const { return to_euler_degrees(local_rotation_); }
    void set_local_position(const glm::vec3& p) {
        local_position_ = p;
        mark_dirty();
    }
    void set_local_rotation(const glm::quat& q);
    void set_local_scale(const glm::vec3& s);
    void set_local_euler_angles(const glm::vec3& degrees) { set_local_rotation(euler_degrees(degrees)); }

    // --- world placement ---
    glm::vec3 position() const;
    glm::quat rotation() const;
    /// World scale as the product of local scales (exact without rotated, non-uniform parents).
    glm::vec3 lossy_scale() const;
    glm::vec3 euler_angles() const { return to_euler_degrees(rotation()); }
    void set_position(const glm::vec3& p);
    void set_rotation(const glm::quat& q);
    void set_euler_angles(const glm::vec3& degrees) { set_rotation(euler_degrees(degrees)); }
    void set_position_and_rotation(const glm::vec3& p, const glm::quat& q);

    /// Unit directions of the object's axes in world space.
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& local_to_world() const;
    glm::mat4 world_to_local() const;
    glm::vec3 transform_point(const glm::vec3& local_point) const;
    glm::vec3 inverse_transform_point(const glm::vec3& world_point) const;
    glm::vec3 transform_direction(const glm::vec3& local_direction) const { return rotation() * local_direction; }
    glm::vec3 inverse_transform_direction(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    void translate(const glm::vec3& world_offset) { set_position(position() + world_offset); }
    /// Rotates by Euler degrees about the object's own axes.
    void rotate(const glm::vec3& degrees) { set_local_rotation(local_rotation_ * euler_degrees(degrees)); }
    /// Turns the object so forward points at `world_point`, keeping `world_up` as near up as possible.
    void look_at(const glm::vec3& world_point, const glm::vec3& world_up = glm::vec3(0, 1, 0));

    // --- hierarchy (the game object holds the children; these are conveniences) ---
    Transform* parent() const;
    std::size_t child_count() const;
    Transform& child(std::size_t index) const;
    /// Child by name, or by a slash-separated path of names ("Group/Main/Root_M"), searching
    /// inactive children too; nullptr if any step is missing.
    Transform* find(std::string_view path) const;
    /// Re-parents; with `keep_world` the world placement stays and the local one is recomputed.
    void set_parent(Transform* new_parent, bool keep_world = true);
    Transform& root() const;
    bool is_child_of(const Transform& ancestor) const;
    /// Position among the parent's children (or among the scene roots).
    std::size_t sibling_index() const;

    /// Marks this transform and all descendants for world recomputation.
    void mark_dirty() const {
        if (!dirty_) mark_subtree_dirty();  // a dirty node's descendants are all dirty already
    }

private:
    void recompute() const;
    void mark_subtree_dirty() const;

    GameObject* owner_;
    mutable bool dirty_ = true;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    mutable glm::mat4 world_matrix_{1.0f};
    mutable glm::quat world_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 world_scale_{1.0f};
};

}  // namespace rg
