/*
 * Moves an upright capsule by sweeping it through the physics world instead of applying forces. A
 * walking speed becomes one frame's motion with gravity added; that motion is then split into a
 * sideways sweep, a lifted retry when something holds it back, and a vertical sweep. The ground
 * state and fall speed persist between calls, so each frame's gravity depends on how the previous
 * move ended.
 */
#include "engine/physics/character_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/bullet_world.hpp"
#include "engine/time/time.hpp"

namespace rg {
namespace {

// Metres. Motions shorter than this are dropped, and a step attempt must beat the plain move by
// more than this.
constexpr float tiny = 1e-5f;

}  // namespace

void CharacterController::set_radius(float r) {
    radius_ = std::max(r, 0.01f);
    shape_changed();
}
void CharacterController::set_height(float h) {
    height_ = std::max(h, 0.0f);
    shape_changed();
}
// Read afresh by each sweep and not part of the shape, so the physics world needs no notice.
void CharacterController::set_slope_limit(float degrees) { slope_limit_ = std::clamp(degrees, 0.0f, 90.0f); }
void CharacterController::set_step_offset(float metres) { step_offset_ = std::max(metres, 0.0f); }

ShapeDesc CharacterController::shape() const {
    ShapeDesc d;
    d.kind = ShapeDesc::Kind::capsule;
    d.center = center();
    d.radius = radius_;
    d.height = height_;
    d.axis = 1;
    return d;
}

glm::vec3 CharacterController::slide(glm::vec3 position, glm::vec3 delta, std::uint8_t& flags, bool& grounded,
                                     bool slide_along) {
    PhysicsWorld& physics = *physics_state().world;
    // Length of the straight part between the caps: height 2.0 and radius 0.5 leave 1.0. A height
    // below twice the radius gives 0, a sphere.
    const float cylinder = std::max(height_ - 2.0f * radius_, 0.0f);
    const LayerMask mask = physics.collision_matrix().mask_of(game_object().layer());
    // A unit normal's y is the cosine of the surface's slope, so 45 degrees becomes a threshold of
    // about 0.707.
    const float walkable = std::cos(glm::radians(slope_limit_));
    const glm::vec3 original = delta;
    // Four passes at most, so a tight corner cannot loop forever; motion still left after them is
    // lost.
    for (int i = 0; i < 4 && glm::length(delta) > tiny; ++i) {
        auto hit = sweep_capsule(physics, radius_, cylinder, position, position + delta, mask, this);
        if (!hit) {
            position += delta;
            break;
        }
        const float length = glm::length(delta);
        const glm::vec3 dir = delta / length;
        const glm::vec3 n = hit->normal;
        if (glm::dot(dir, n) > -0.05f) {
            // Grazing a surface we move along (a wall while falling): step off it and go on.
            position += n * (0.5f * skin_width_);
            continue;
        }
        // Stops short by the skin width: a hit halfway along 1 m with a 0.02 skin moves 0.48 m.
        // The clamp keeps a hit nearer than the skin from pushing the capsule backwards.
        const float moved = std::max(0.0f, hit->fraction * length - skin_width_);
        position += dir * moved;
        if (n.y >= walkable) {
            flags |= collided_below;
            // Walking into a ramp sets the below flag, but only downward motion can land the
            // capsule.
            if (dir.y < 0.0f) grounded = true;
        } else if (n.y < -0.7f) {
            flags |= collided_above;
        } else {
            flags |= collided_sides;
        }
        if (!slide_along) break;
        glm::vec3 rest = delta - dir * moved;
        // Removes the part heading into the surface. A rest of (1, 0, 0) against normal (-0.6,
        // 0.8, 0) becomes (0.64, 0.48, 0), which carries a walker up the ramp.
        rest -= n * glm::dot(rest, n);
        // Never slide back against the way we were asked to go.
        if (glm::dot(rest, original) <= 0.0f) break;
        delta = rest;
    }
    return position;
}

bool CharacterController::probe_ground(const glm::vec3& position) {
    PhysicsWorld& physics = *physics_state().world;
    const float cylinder = std::max(height_ - 2.0f * radius_, 0.0f);
    const LayerMask mask = physics.collision_matrix().mask_of(game_object().layer());
    // Reaches past the skin gap that slide leaves above the floor; with a 0.02 skin the probe is
    // 0.06 m long.
    const glm::vec3 down(0.0f, -3.0f * skin_width_, 0.0f);
    auto hit = sweep_capsule(physics, radius_, cylinder, position, position + down, mask, this);
    return hit && hit->normal.y >= std::cos(glm::radians(slope_limit_));
}

std::uint8_t CharacterController::move(const glm::vec3& motion) {
    Transform& t = transform();
    const glm::vec3 start = t.position();
    const float dt = engine().time().delta_time();
    if (!physics_state().world) {
        t.set_position(start + motion);
        velocity_ = dt > 0.0f ? motion / dt : glm::vec3(0.0f);
        return flags_ = collided_none;
    }
    // Sweeps track the capsule's middle, so the centre offset is added here and taken off again
    // before the position is stored.
    const glm::vec3 from = start + center();
    std::uint8_t flags = collided_none;
    bool grounded = false;
    // Sideways first, then up or down on its own: a fall never slides the capsule off a ledge
    // edge it just stepped onto, and walking never pushes it down into the floor.
    const glm::vec3 horizontal(motion.x, 0.0f, motion.z);
    glm::vec3 end = slide(from, horizontal, flags, grounded);
    float lifted = 0.0f;

    // Held back sideways: try again lifted by the step offset (the fall below settles it).
    const auto flat = [](glm::vec3 v) { return glm::vec2(v.x, v.z); };
    // Asked for 0.10 m and moved less than 0.09 m counts as held back.
    const bool held_back = glm::length(flat(end - from)) < 0.9f * glm::length(flat(horizontal));
    if (held_back && step_offset_ > 0.0f && glm::length(horizontal) > tiny) {
        // Kept apart so that a failed attempt leaves no trace in the real flags.
        std::uint8_t step_flags = collided_none;
        bool step_grounded = false;
        glm::vec3 p = slide(from, glm::vec3(0.0f, step_offset_, 0.0f), step_flags, step_grounded);
        // Can be less than the step offset under a low ceiling.
        const float rise = p.y - from.y;
        p = slide(p, horizontal, step_flags, step_grounded);
        if (glm::length(flat(p - from)) > glm::length(flat(end - from)) + tiny) {
            end = p;
            lifted = rise;
            flags = step_flags;
        }
    }
    // Gives the lift back: a motion.y of -0.1 after a 0.3 rise sweeps 0.4 down, onto the ledge if
    // there is one.
    const float vertical = motion.y - lifted;
    if (std::abs(vertical) > tiny) end = slide(end, glm::vec3(0.0f, vertical, 0.0f), flags, grounded, vertical > 0.0f);
    // Skipped while rising, or the floor just left would ground a jump at once.
    if (!grounded && motion.y <= 0.0f) grounded = probe_ground(end);
    grounded_ = grounded;
    flags_ = flags;
    t.set_position(end - center());
    velocity_ = dt > 0.0f ? (t.position() - start) / dt : glm::vec3(0.0f);
    return flags_;
}

bool CharacterController::simple_move(const glm::vec3& speed) {
    const float dt = engine().time().delta_time();
    PhysicsWorld* physics = physics_state().world;
    const float g = physics ? physics->gravity().y : -9.81f;
    // Speed is updated before it is used: -2 m/s with g = -9.81 and a 0.02 s frame gives -2.196.
    fall_speed_ = grounded_ ? 0.0f : fall_speed_ + g * dt;
    // A grounded walker still presses down a little, so it follows the floor down slopes.
    const float down = grounded_ ? -step_offset_ : fall_speed_ * dt;
    move(glm::vec3(speed.x * dt, down, speed.z * dt));
    if (grounded_) fall_speed_ = 0.0f;
    return grounded_;
}

}  // namespace rg
