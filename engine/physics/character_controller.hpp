#pragma once
/// CharacterController: an upright capsule moved by game code, not by forces (the player, and
/// anything else that walks). It is a collider, so rays and bodies hit it; it collides with
/// every non-trigger collider whose layer its own layer collides with.
///
/// `move` slides along what it hits; it climbs ledges up to `step_offset` high and counts as
/// grounded on surfaces no steeper than `slope_limit`. It never rotates; `center`, `radius`
/// and `height` are in metres in the object's frame (scale is ignored: size the capsule itself).
/// Without a PhysicsWorld, `move` just translates.

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/collider.hpp"

namespace rg {

/// Which sides the last move touched.
enum CollisionFlags : std::uint8_t {
    collided_none = 0,
    collided_sides = 1,
    collided_above = 2,
    collided_below = 4,
};

class CharacterController : public Collider {
public:
    float radius() const { return radius_; }
    void set_radius(float r);
    /// Full height, caps included [Limit: >= 2 * radius; less is taken as a sphere].
    float height() const { return height_; }
    void set_height(float h);
    /// Degrees [Limit: 0 to 90].
    float slope_limit() const { return slope_limit_; }
    void set_slope_limit(float degrees);
    /// Metres.
    float step_offset() const { return step_offset_; }
    void set_step_offset(float metres);
    /// Gap kept between the capsule and what it touches, metres.
    float skin_width() const { return skin_width_; }

    /// Moves by `motion` (world, metres) now, sliding along walls and floors. Returns what was hit.
    std::uint8_t move(const glm::vec3& motion);
    /// Moves at `speed` (m/s, world; its y is ignored) for this frame's delta time, falling
    /// under gravity while not grounded. Returns is_grounded() after the move.
    bool simple_move(const glm::vec3& speed);
    /// True if the last move ended standing on a walkable surface.
    bool is_grounded() const { return grounded_; }
    /// m/s of the last move.
    const glm::vec3& velocity() const { return velocity_; }
    std::uint8_t collision_flags() const { return flags_; }

    ShapeDesc shape() const override;
    static void describe(TypeBuilder<CharacterController>& t);

private:
    glm::vec3 slide(glm::vec3 position, glm::vec3 delta, std::uint8_t& flags, bool& grounded, bool slide_along = true);
    bool probe_ground(const glm::vec3& position);

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float slope_limit_ = 45.0f;
    float step_offset_ = 0.3f;
    float skin_width_ = 0.02f;
    float fall_speed_ = 0.0f;
    bool grounded_ = false;
    std::uint8_t flags_ = collided_none;
    glm::vec3 velocity_{0.0f};
};

}  // namespace rg
