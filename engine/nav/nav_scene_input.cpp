/*
 * Collects what a navigation bake needs from a live scene without changing it. Colliders are
 * filtered first, then turned by shape kind into oriented boxes or world-space triangles; jump
 * links follow. Spheres and capsules go in as boxes around them, so the mesh sees their flat tops
 * and sides.
 */
#include "engine/nav/nav_scene_input.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include "engine/log/log.hpp"
#include "engine/nav/nav_jump_link.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"

namespace rg {

namespace {

/// Read from the hierarchy rather than from the physics world, so a level bakes the same with
/// or without a PhysicsWorld in the engine.
bool moves_with_a_body(const GameObject& object) {
    // Starts at the object itself and climbs to the root, so one enabled body on an ancestor rules
    // out the colliders below it.
    for (const GameObject* o = &object; o; o = o->parent())
        for (const RigidBody* body : o->get_all<RigidBody>())
            if (body->is_active_and_enabled()) return true;
    return false;
}

// Centre, size and rotation are passed separately. The absolute values keep a mirrored (negative)
// scale from giving negative half extents, which add_box does not accept.
void add_box_shape(NavBuildInput& in, const Transform& t, glm::vec3 local_center, glm::vec3 local_half) {
    const glm::vec3 scale = glm::abs(t.lossy_scale());
    in.add_box(t.transform_point(local_center), glm::abs(local_half) * scale, t.rotation());
}

// One bad index or an incomplete triangle drops the whole mesh, so the assertions in add_triangles
// are not reached with bad collider data.
void add_mesh_shape(NavBuildInput& in, const Transform& t, const MeshCollider& mesh) {
    const std::vector<glm::vec3>& local = mesh.vertices();
    const std::vector<int>& indices = mesh.indices();
    if (indices.empty() || indices.size() % 3 != 0) return;
    std::vector<std::uint32_t> checked;
    checked.reserve(indices.size());
    for (int i : indices) {
        // Negative values are tested before the cast, which would turn them into huge indices.
        if (i < 0 || static_cast<std::size_t>(i) >= local.size()) return;
        checked.push_back(static_cast<std::uint32_t>(i));
    }
    std::vector<glm::vec3> world;
    world.reserve(local.size());
    for (const glm::vec3& v : local) world.push_back(t.transform_point(v));
    in.add_triangles(world, checked);
}

void add_collider(NavBuildInput& in, const Collider& collider) {
    const ShapeDesc shape = collider.shape();
    const Transform& t = collider.transform();
    switch (shape.kind) {
    case ShapeDesc::Kind::box:
        add_box_shape(in, t, shape.center, shape.size * 0.5f);
        break;
    case ShapeDesc::Kind::sphere: {
        // A sphere scales by the largest axis; undo the per-axis scale add_box_shape applies.
        const glm::vec3 scale = glm::max(glm::abs(t.lossy_scale()), glm::vec3(1e-6f));
        // With scale (1, 2, 4) and radius 0.5, r is 2 and the half extents passed are (2, 1, 0.5);
        // scaling them again gives 2 on each axis. The small floor on the scale avoids dividing by
        // zero.
        const float r = shape.radius * std::max({scale.x, scale.y, scale.z});
        add_box_shape(in, t, shape.center, glm::vec3(r) / scale);
        break;
    }
    case ShapeDesc::Kind::capsule: {
        glm::vec3 half(shape.radius);
        const int axis = std::clamp(shape.axis, 0, 2);
        // The height counts the round caps, so half of it is never less than the radius: radius
        // 0.5 with height 2 gives 1, with height 0.6 gives 0.5.
        half[axis] = std::max(shape.height * 0.5f, shape.radius);
        add_box_shape(in, t, shape.center, half);
        break;
    }
    case ShapeDesc::Kind::mesh:
        // A mesh shape on another collider class adds nothing.
        if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) add_mesh_shape(in, t, *mesh);
        break;
    }
}

}  // namespace

NavBuildInput collect_scene_nav_input(const World& world, const NavBuildSettings& settings, Log& log) {
    NavBuildInput in;
    in.settings = settings;
    for (const Collider* collider : world.find_objects_of_type<Collider>()) {
        if (!collider->is_active_and_enabled() || collider->is_trigger()) continue;
        // A character controller is a collider too, but it belongs to something that walks the
        // mesh and must not be baked into it as an obstacle.
        if (dynamic_cast<const CharacterController*>(collider)) continue;
        if (moves_with_a_body(collider->game_object())) continue;
        add_collider(in, *collider);
    }
    for (const NavJumpLink* link : world.find_objects_of_type<NavJumpLink>()) {
        if (!link->is_active_and_enabled()) continue;
        const glm::vec3 start = link->start_point();
        const glm::vec3 end = link->end_point();
        // Less than a millimetre apart counts as no end, which is what an unset `end` with a zero
        // `end_offset` gives.
        if (glm::length(end - start) < 1e-3f) {
            log.warning("NavJumpLink on '" + link->game_object().name() + "' has no end (set end or end_offset); not baked");
            continue;
        }
        // A radius of zero or less, which code can still set, becomes 0.5, the NavLink default.
        // Ids follow the order in which links are added, so skipped links use none.
        in.add_link(start, end, link->bidirectional, link->radius > 0.0f ? link->radius : 0.5f);
    }
    return in;
}

}  // namespace rg
