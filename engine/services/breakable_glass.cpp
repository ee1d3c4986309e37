#include "engine/services/breakable_glass.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg {

namespace {

// Shards thinner or narrower than this would tunnel and jitter in the simulation.
constexpr float min_shard_extent = 0.02f;

}  // namespace

void BreakableGlass::request_break() { request_break(transform().position()); }

void BreakableGlass::request_break(glm::vec3 point, glm::vec3 force) {
    switch (state_) {
        case GlassState::intact:
            if (crack_first) {
                state_ = GlassState::cracked;
                raise(cracked_listeners_);
            } else {
                shatter(point, force);
            }
            break;
        case GlassState::cracked:
            shatter(point, force);
            break;
        case GlassState::shattered:
            break;
    }
}

void BreakableGlass::raise(const std::vector<Listener>& listeners) {
    // A copy, so a listener may add or remove listeners while they are being called.
    auto copy = listeners;
    for (auto& listener : copy) listener();
}

void BreakableGlass::shatter(glm::vec3 point, glm::vec3 force) {
    state_ = GlassState::shattered;
    // The pane's extent is read before its colliders go: the box collider's if it has one.
    glm::vec3 centre(0.0f);
    glm::vec3 size(1.0f);
    if (auto* box = game_object().get<BoxCollider>()) {
        centre = box->center();
        size = box->size();
    }
    remove_colliders();
    spawn_shards(centre, size, point, force);
    raise(shattered_listeners_);
}

void BreakableGlass::remove_colliders() {
    World* world = game_object().world();
    for (Collider* collider : game_object().get_all_in_children<Collider>(true)) {
        collider->set_enabled(false);  // leaves the physics world now, not at the end of the frame
        if (world) world->destroy(*collider);
    }
}

void BreakableGlass::spawn_shards(glm::vec3 centre, glm::vec3 size, glm::vec3 point, glm::vec3 force) {
    World* world = game_object().world();
    if (!world || shard_count <= 0) return;
    bool with_physics = engine().system<PhysicsWorld>() != nullptr;

    glm::vec3 scale = transform().lossy_scale();
    int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(shard_count)))));
    int rows = (shard_count + columns - 1) / columns;
    glm::vec3 shard_size{std::max(std::fabs(size.x * scale.x) / columns, min_shard_extent),
                         std::max(std::fabs(size.y * scale.y) / rows, min_shard_extent),
                         std::max(std::fabs(size.z * scale.z), min_shard_extent)};
    float push = glm::length(force);
    glm::vec3 push_direction = push > 0.0f ? force / push : glm::vec3(0.0f);

    for (int i = 0; i < shard_count; ++i) {
        int column = i % columns;
        int row = i / columns;
        glm::vec3 local = centre + glm::vec3(size.x * ((column + 0.5f) / columns - 0.5f),
                                             size.y * ((row + 0.5f) / rows - 0.5f), 0.0f);
        GameObject& shard = world->create(game_object().name() + " Shard " + std::to_string(i));
        shard.set_layer(shard_layer);
        shard.transform().set_position_and_rotation(transform().transform_point(local), transform().rotation());
        if (with_physics) {
            shard.add<BoxCollider>().set_size(shard_size);
            auto& body = shard.add<RigidBody>();
            body.set_mass(shard_mass);
            if (push > 0.0f) {
                glm::vec3 away = shard.transform().position() - point;
                float distance = glm::length(away);
                glm::vec3 direction = push_direction + (distance > 1e-5f ? away / distance : glm::vec3(0.0f));
                float length = glm::length(direction);
                body.add_force(push * (length > 1e-5f ? direction / length : push_direction), ForceMode::impulse);
            }
        }
        world->destroy(shard, std::max(shard_lifetime, 0.0f));
    }
}

void BreakableGlass::describe(TypeBuilder<BreakableGlass>& t) {
    t.field("crack_first", &BreakableGlass::crack_first);
    t.field("shard_count", &BreakableGlass::shard_count).min(0);
    t.field("shard_lifetime", &BreakableGlass::shard_lifetime).units("seconds").min(0);
    t.field("shard_mass", &BreakableGlass::shard_mass).units("kilograms").min(0.0001);
    t.field("shard_layer", &BreakableGlass::shard_layer).range(0, 31);
    t.method("Break", static_cast<void (BreakableGlass::*)()>(&BreakableGlass::request_break));
}

}  // namespace rg
