#pragma once
/// PhysicsWorld: the engine system that simulates rigid bodies and answers ray and overlap
/// queries. Add one to the engine (`engine.add_system<PhysicsWorld>(engine)`) before creating
/// objects with colliders; reach it with `engine.system<PhysicsWorld>()`.
///
/// Each fixed step (0.02 s), after every fixed_update, it:
///  1. applies pending shape and body changes, kinematic and teleported transforms
///  2. steps the simulation once (gravity (0, -9.81, 0), fast small bodies swept so they do
///     not pass through thin walls)
///  3. writes dynamic bodies back to their transforms
///  4. sends contact and trigger callbacks (see below)
///
/// Contacts: for every pair of colliders that started or stopped touching in the step, the
/// active, enabled behaviours of both sides get on_collision_enter / on_collision_exit: on each
/// side, the object of the rigid body and, if different, the object of the collider itself.
/// Triggers get on_trigger_enter / on_trigger_exit once per pair, in the same way. Callbacks
/// run after the step, so they may create or destroy objects freely: a destroyed object's
/// colliders are skipped by later callbacks and queries at once, and leave the simulation
/// before the next step. A pair whose collider was destroyed sends no exit. A collider that a
/// callback switches off (disabled, or its object deactivated) starts no more touches in that
/// step: its later pairs send no enter to either side, and no exit afterwards (a bullet that
/// returns to its pool on its first hit box does not strike the zombie's second one).
///
/// Queries see the world as of the last step (plus colliders added or removed since), except
/// for hit boxes: the colliders of a kinematic body on animated child objects (a zombie's
/// bones) are found where those objects are at the moment of the query, with their body where
/// its transform is (the body is looked for around where it stood at the last step, so one
/// teleported since is found from the next step on). Triggers are left out of queries unless
/// asked for.
///
/// Two kinematic bodies make no contacts: they pass through each other without
/// on_collision_enter / exit (Bullet is not even asked about them), though a trigger on either
/// still hears of the other. Kinematic bodies do touch static colliders and character
/// controllers, and bodies the solver moves touch everything.
///
/// Hit boxes follow their bones only when read: before a query that reaches their body, and in
/// a step before the contacts of a pair that can make one (anything but another kinematic
/// body) and before a fast body's sweep passes them. Until then the broadphase sees the body
/// as a sphere that holds every pose its skeleton can take by turning its joints, with 10% and
/// 0.1 m to spare for joints that also slide (a pelvis that dips). A hit box moved further out
/// than that is missed until a read near its body widens the sphere.
///
/// Limits worth knowing: components register in on_enable, so add the PhysicsWorld before
/// creating objects with colliders. A collider moved under a different body by re-parenting
/// keeps its old body until it (or the body) is disabled and enabled again. Shapes read their
/// object's scale when they are built (on enable, or when a shape setting changes). Contact
/// callbacks of one step come in no particular order between pairs.

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/engine_system.hpp"
#include "engine/physics/collision.hpp"
#include "engine/physics/physics_layers.hpp"

namespace rg {

class Engine;
class Collider;
class RigidBody;
class CharacterController;
struct PhysicsActor;

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void fixed_step() override;
    void scene_unloading() override;

    /// m/s², default (0, -9.81, 0).
    glm::vec3 gravity() const;
    void set_gravity(const glm::vec3& g);

    /// Whether layers a and b collide (default: every pair but those the engine's layer table
    /// keeps apart, engine/scene/layers.hpp; the game's keeps "Enemy" from "Enemy"). Changing
    /// it re-pairs every object before the next step.
    bool layers_collide(int a, int b) const { return matrix_.collides(a, b); }
    void set_layers_collide(int a, int b, bool collide);
    const CollisionMatrix& collision_matrix() const { return matrix_; }
    /// Resets the matrix to every pair colliding but `table`'s pairs kept apart, and re-pairs
    /// every object before the next step. The constructor applies the engine's table;
    /// install_layers (engine/setup/install_layers.hpp) applies a table installed later.
    void apply_layer_table(const LayerTable& table);

    /// The nearest collider along the ray from `origin` (world, metres) in `direction` (any
    /// length; a zero direction finds nothing) within `max_distance` metres, on a layer in
    /// `layer_mask`.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float max_distance = std::numeric_limits<float>::infinity(),
                                      LayerMask layer_mask = all_layers, bool include_triggers = false);
    /// Every collider along the ray, nearest first (one hit per collider).
    std::vector<RaycastHit> raycast_all(const glm::vec3& origin, const glm::vec3& direction,
                                        float max_distance = std::numeric_limits<float>::infinity(),
                                        LayerMask layer_mask = all_layers, bool include_triggers = false);
    /// The first collider a sphere of `radius` metres meets when swept from `origin` along
    /// `direction`; distance is how far the sphere's centre travelled. Triggers are left out.
    /// Colliders the sphere already overlaps at the start are not reported.
    std::optional<RaycastHit> sphere_cast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                          float max_distance, LayerMask layer_mask = all_layers);
    /// Colliders that overlap the sphere (each once, in no particular order).
    std::vector<Collider*> overlap_sphere(const glm::vec3& centre, float radius, LayerMask layer_mask = all_layers,
                                          bool include_triggers = false);
    /// Colliders touched by any of `points` grown to spheres of `radius` metres (each collider
    /// once), for particles that bounce or die on geometry. Triggers are left out.
    std::vector<Collider*> colliders_hit_by_points(std::span<const glm::vec3> points, float radius,
                                                   LayerMask layer_mask = all_layers);

    /// Number of simulated objects (bodies, static colliders, triggers); for tests and stats.
    std::size_t simulated_object_count();

    // --- used by the physics components ---
    void add_collider(Collider& c);
    void remove_collider(Collider& c);
    void add_body(RigidBody& b);
    void remove_body(RigidBody& b);
    /// The collider's shape or trigger flag changed.
    void collider_changed(Collider& c);
    /// The body's mass, drag, kinematic or collision settings changed.
    void body_changed(RigidBody& b);
    /// Applies pending additions, removals and shape changes now.
    void flush_changes();

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    Engine& engine_;
    CollisionMatrix matrix_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace rg
