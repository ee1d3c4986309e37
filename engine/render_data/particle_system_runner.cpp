/*
 * Drives particle systems and trails from two lists that components enter and leave through add
 * and remove. A fixed step simulates the live systems one by one, lending each a collision query,
 * and turns that system's hits into messages before the next one moves. A render call records the
 * live trails. Removal only empties a slot, and compact closes the gaps before a walk starts, so
 * indices stay put while handlers run.
 */
#include "engine/render_data/particle_system_runner.hpp"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/time/time.hpp"

namespace rg {

namespace {

// Finds what a particle touches when moving between two points. A ray hit returns at once with a
// single collider and its surface normal; otherwise the overlap may give several colliders, with
// the reverse of the travel standing in for a normal. With no travel the normal keeps its default.
ParticleContact physics_contact(PhysicsWorld& physics, const glm::vec3& from, const glm::vec3& to, float radius,
                                std::uint32_t mask) {
    ParticleContact contact;
    const glm::vec3 travel = to - from;
    const float distance = glm::length(travel);
    // The sweep catches fast particles that would step through a thin wall; the overlap
    // catches slow ones resting against a surface.
    if (distance > 1e-6f) {
        // Reaching one radius past the end finds a surface that the particle's edge, not its
        // centre, has met: a 0.5 m move with radius 0.1 tests 0.6 m.
        if (auto hit = physics.raycast(from, travel, distance + radius, mask)) {
            contact.colliders.push_back(hit->collider);
            contact.normal = hit->normal;
            return contact;
        }
    }
    contact.colliders = physics.overlap_sphere(to, radius, mask);
    if (distance > 1e-6f) contact.normal = -travel / distance;
    return contact;
}

}  // namespace

ParticleSystemRunner::ParticleSystemRunner(Engine& engine) : engine_(engine) {}

void ParticleSystemRunner::add(ParticleSystem& system) {
    if (std::find(systems_.begin(), systems_.end(), &system) == systems_.end()) systems_.emplace_back(system);
}

void ParticleSystemRunner::remove(ParticleSystem& system) {
    // Emptied rather than erased: a handler may disable a system while the step walks the list.
    for (auto& s : systems_)
        if (s == &system) s.reset();
}

void ParticleSystemRunner::add(TrailRenderer& trail) {
    if (std::find(trails_.begin(), trails_.end(), &trail) == trails_.end()) trails_.emplace_back(trail);
}

void ParticleSystemRunner::remove(TrailRenderer& trail) {
    for (auto& t : trails_)
        if (t == &trail) t.reset();
}

std::size_t ParticleSystemRunner::system_count() const {
    return static_cast<std::size_t>(std::count_if(systems_.begin(), systems_.end(), [](const auto& s) { return bool(s); }));
}

template <class T>
void ParticleSystemRunner::compact(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

// Picks the query in order: none when not wanted, then the injected one, then one built on first
// need around the PhysicsWorld and kept. The result points at a member, so it stays usable during
// the simulate call. A failed lookup is not remembered, so a PhysicsWorld added later is picked up
// by a later step.
const ParticleSystem::CollisionQuery* ParticleSystemRunner::collision_query(bool wanted) {
    if (!wanted) return nullptr;
    if (injected_query_) return &injected_query_;
    if (!physics_query_) {
        if (PhysicsWorld* physics = engine_.system<PhysicsWorld>()) {
            physics_query_ = [physics](const glm::vec3& from, const glm::vec3& to, float radius, std::uint32_t mask) {
                return physics_contact(*physics, from, to, radius, mask);
            };
        } else {
            if (!warned_no_physics_)
                engine_.log().warning("particle collisions are on but the engine has no PhysicsWorld; they do nothing");
            warned_no_physics_ = true;
            return nullptr;
        }
    }
    return &physics_query_;
}

void ParticleSystemRunner::fixed_step() {
    compact(systems_);
    const float dt = static_cast<float>(Time::fixed_step);
    Random& random = engine_.random();
    // Index loop over the count at the start: systems enabled by a handler join next step.
    const std::size_t count = systems_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Looked up by index each time because a handler that enables a system can grow the vector
        // and move its storage.
        ParticleSystem* system = systems_[i].get();
        if (!system || !system->is_active_and_enabled()) continue;
        hits_.clear();
        system->simulate(dt, random, collision_query(system->collision_enabled), hits_);
        if (hits_.empty()) continue;
        // Handlers run while this list is walked, so it is taken out of the shared buffer first.
        std::vector<Collider*> hits = std::move(hits_);
        hits_.clear();
        GameObject& owner = system->game_object();
        std::vector<GameObject*> struck_told;  // each struck object hears once per step
        auto tell_struck = [&](GameObject& struck) {
            if (&struck == &owner || struck.destroy_pending()) return;
            if (std::find(struck_told.begin(), struck_told.end(), &struck) != struck_told.end()) return;
            struck_told.push_back(&struck);
            send_message(struck, "OnParticleCollision", &owner);
        };
        for (Collider* c : hits) {
            if (c->destroy_pending() || owner.destroy_pending()) continue;
            send_message(owner, "OnParticleCollision", &c->game_object());
            // Asked again because the handler just called may have destroyed either side.
            if (c->destroy_pending() || owner.destroy_pending()) continue;
            // A collider on a body's bone: the body's object (where an enemy's script lives)
            // hears it as well as the bone's.
            if (RigidBody* body = c->attached_rigidbody()) tell_struck(body->game_object());
            tell_struck(c->game_object());
        }
    }
}

void ParticleSystemRunner::render() {
    compact(trails_);
    const float dt = engine_.time().delta_time();
    for (const auto& trail : trails_)
        if (TrailRenderer* t = trail.get(); t && t->is_active_and_enabled()) t->record(dt);
}

}  // namespace rg
