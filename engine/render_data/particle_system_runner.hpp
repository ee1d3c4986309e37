#pragma once
/// ParticleSystemRunner: the engine system that steps every active, enabled ParticleSystem in
/// each fixed step and records every TrailRenderer's path once per frame. Add it once:
/// `engine.add_system<ParticleSystemRunner>(engine)` (after PhysicsWorld, so particles see
/// this step's bodies).
///
/// fixed_step: systems step in the order they were enabled. For a system with collisions on,
/// right after that system's step, the by-name message "OnParticleCollision" goes both ways:
///   - to the system's own object, with the touched collider's GameObject* as the argument,
///     once per collider per step;
///   - to the struck side, with the particle system's GameObject* as the argument: the object
///     of the rigid body carrying the collider (if any), then the collider's own object, each
///     object once per step however many of its colliders were touched. The system's own
///     object is not told twice when its particles touch its own collider.
/// Objects being destroyed are skipped. Handlers may destroy objects (that happens at the end
/// of the frame as usual) or start and stop particle systems.
///
/// render (after late_update): each enabled TrailRenderer ages its points by the frame's
/// scaled time, drops the expired ones and, while emitting, adds its object's position.
///
/// Collision hits come from the engine's PhysicsWorld (a swept ray from the particle's last
/// position, then a sphere overlap of collision_radius at the new one). Without a PhysicsWorld
/// and without an injected query, collisions do nothing (one log line per runner).

#include <vector>

#include "engine/core/engine_system.hpp"
#include "engine/object/ref.hpp"
#include "engine/render_data/particle_system.hpp"
#include "engine/render_data/trail_renderer.hpp"

namespace rg {

class Engine;
class PhysicsWorld;

class ParticleSystemRunner : public EngineSystem {
public:
    explicit ParticleSystemRunner(Engine& engine);

    void fixed_step() override;
    void render() override;

    /// Replaces the physics query used for particle collisions (tests, or a world without
    /// Bullet). An empty function goes back to the PhysicsWorld.
    void set_collision_query(ParticleSystem::CollisionQuery query) { injected_query_ = std::move(query); }

    // --- used by the components ---
    void add(ParticleSystem& system);
    void remove(ParticleSystem& system);
    void add(TrailRenderer& trail);
    void remove(TrailRenderer& trail);

    std::size_t system_count() const;

private:
    const ParticleSystem::CollisionQuery* collision_query(bool wanted);
    template <class T>
    static void compact(std::vector<Ref<T>>& list);

    Engine& engine_;
    std::vector<Ref<ParticleSystem>> systems_;
    std::vector<Ref<TrailRenderer>> trails_;
    ParticleSystem::CollisionQuery injected_query_;
    ParticleSystem::CollisionQuery physics_query_;
    bool warned_no_physics_ = false;
    std::vector<Collider*> hits_;
};

}  // namespace rg
