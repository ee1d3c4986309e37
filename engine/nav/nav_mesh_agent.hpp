#pragma once
/// NavMeshAgent: moves its object over the navigation mesh as a member of the crowd, avoiding
/// the other agents.
///
/// The agent joins the NavigationWorld's crowd when enabled (placed on the mesh point nearest
/// its object, `base_offset` below the object) and leaves it when disabled or destroyed. The
/// world steps every agent once per frame in its `after_update` hook and then writes the
/// object's position (mesh point + base_offset up) and turns it toward its velocity.
///
/// Paths are planned by the crowd: the first part of a path is found at once, a long search
/// finishes over the next frames, and `path_pending()` is true meanwhile.
///
/// Jump links: when the path reaches a link the agent heads for the link's start. With
/// `auto_traverse_off_mesh_link` it then crosses to the end in a straight line at `speed`.
/// Without it, it stops at the start, `on_off_mesh_link()` turns true and
/// `current_off_mesh_link()` tells where the link leads; the game moves the object (a jump
/// animation, say) and calls `complete_off_mesh_link()`, which puts the agent at the link's
/// end and walks on to the destination.
///
/// A destination set while the agent already stands within Detour's trigger range of a link
/// (about 2.25 radii) may be crossed by the crowd itself, at Detour's pace and without
/// on_off_mesh_link() turning true; a warp during such a crossing lands when it ends.
///
/// An agent enabled before the engine had a NavigationWorld logs one warning and joins the
/// crowd on its first set_destination.
///
/// With `update_position` off the agent still simulates but leaves the transform alone;
/// `next_position()` is where the simulation has it. A game that moves the object itself
/// makes the agent follow with `set_next_position(transform().position())` (the agent slides
/// there along the mesh and keeps its path) or jumps it with `warp()` (placed on the mesh
/// point nearest, path planned again).

#include <cstdint>
#include <optional>

#include <glm/vec3.hpp>

#include "engine/nav/nav_build_input.hpp"
#include "engine/object/behaviour.hpp"

namespace rg {

template <class T>
class TypeBuilder;
class NavigationWorld;

class NavMeshAgent : public Behaviour {
public:
    /// Top speed, metres per second [Limit: >= 0].
    float speed = 3.5f;
    /// Largest change of velocity, metres per second squared [Limit: > 0].
    float acceleration = 8.0f;
    /// How fast the object turns toward its motion, degrees per second [Limit: >= 0].
    float angular_speed = 360.0f;
    /// The agent stops once its remaining distance is at most this, metres [Limit: >= 0].
    float stopping_distance = 0.0f;
    /// Radius for avoidance and for keeping off walls, metres [Limit: 0.05 to the
    /// NavigationWorld's max_agent_radius].
    float radius = 0.4f;
    /// Height, metres [Limit: > 0].
    float height = 2.0f;
    /// How far above the mesh point the object's origin sits, metres.
    float base_offset = 0.0f;
    bool auto_traverse_off_mesh_link = true;
    /// Write the object's position / rotation each frame.
    bool update_position = true;
    bool update_rotation = true;

    static void describe(TypeBuilder<NavMeshAgent>& t);

    /// Plans a path to the mesh point nearest `destination` (searched within the world's
    /// destination_search_extents). An unreachable point gives a path to the reachable
    /// point nearest it. False (and nothing changes) if there is no mesh, the agent is not in
    /// a crowd (disabled, no NavigationWorld, not on the mesh) or no mesh is near the point.
    bool set_destination(glm::vec3 destination);
    /// The destination as projected onto the mesh (the point given, if never projected).
    glm::vec3 destination() const { return destination_; }
    /// A path is being followed (false once arrived, stopped by reset_path, or without one).
    bool has_path() const { return has_path_; }
    /// The crowd is still searching for the path (long searches finish over a few frames).
    bool path_pending() const { return path_pending_; }
    /// The path ends short of the destination (it is not reachable).
    bool path_partial() const { return path_partial_; }
    /// Forgets the destination; the agent slows to a stop.
    void reset_path();

    /// A stopped agent slows to a halt but keeps its path; clearing the flag walks on.
    bool is_stopped() const { return stopped_; }
    void set_stopped(bool stopped) { stopped_ = stopped; }

    /// Velocity after avoidance, metres per second, as of the last step.
    glm::vec3 velocity() const { return velocity_; }
    /// Makes the agent move with `v` in the next step instead of its own steering (kept on
    /// the mesh; the path is kept). Holds for one step only: set it every frame to steer.
    /// A step so steered samples no avoidance velocity for this agent (it would be thrown
    /// away); the other agents still avoid it, and desired_velocity() still follows the path.
    void set_velocity(glm::vec3 v) { velocity_override_ = v; }
    /// The velocity the agent wants toward its path before avoidance.
    glm::vec3 desired_velocity() const { return desired_velocity_; }
    /// Distance left along the path to the destination (or to the path's end if partial),
    /// metres, as of the last step. On arrival it keeps the distance it stopped at (at most
    /// about stopping_distance); reset_path sets it to 0.
    float remaining_distance() const { return remaining_distance_; }

    /// True while on a jump link: crossing it (auto) or waiting at its start for the game.
    bool on_off_mesh_link() const { return link_phase_ == LinkPhase::waiting || link_phase_ == LinkPhase::crossing; }
    /// The link being crossed or waited at (start is the end the agent came from).
    std::optional<NavLink> current_off_mesh_link() const;
    /// Ends a link the game moved the agent across: the agent is placed at the link's end and
    /// walks on. Does nothing when not on a link.
    void complete_off_mesh_link();

    /// Where the simulation has the agent (the mesh point; the object is base_offset above).
    glm::vec3 next_position() const { return next_position_; }
    /// Moves the simulated agent to `position`, sliding along the mesh from where it is; the
    /// path is kept. For games that move the object themselves (update_position off).
    void set_next_position(glm::vec3 position);
    /// Teleports the agent to the mesh point nearest `position` (and the object there, if
    /// update_position is on), planning again to the destination if it had one. Returns
    /// false if no mesh is near. While crossing a link, the link is abandoned.
    bool warp(glm::vec3 position);

    void on_enable() override;
    void on_disable() override;

private:
    friend class NavigationWorld;
    enum class LinkPhase : std::uint8_t { none, approaching, waiting, crossing };

    /// Writes next_position (plus base_offset) and turns toward the velocity, as switched on.
    void write_transform(float dt);

    NavigationWorld* world_ = nullptr;
    int crowd_index_ = -1;  // slot in the crowd, -1 when not in one
    int agent_slot_ = -1;   // index in the world's agent list
    glm::vec3 destination_{0.0f};
    std::uint32_t destination_poly_ = 0;
    bool has_destination_ = false;
    bool has_path_ = false;
    bool path_pending_ = false;
    bool path_partial_ = false;
    bool stopped_ = false;
    bool warned_no_world_ = false;
    bool warned_radius_ = false;
    std::uint32_t full_crowd_warned_in_ = 0;  // the world's scene serial when it last warned of a full crowd; 0 once in
    std::optional<glm::vec3> velocity_override_;
    glm::vec3 velocity_{0.0f};
    glm::vec3 desired_velocity_{0.0f};
    glm::vec3 next_position_{0.0f};
    float remaining_distance_ = 0.0f;
    LinkPhase link_phase_ = LinkPhase::none;
    NavLink link_{};
    std::uint32_t link_poly_ = 0;
    std::uint32_t link_end_poly_ = 0;
    float link_progress_ = 0.0f;  // crossing: 0 at the start, 1 at the end
    glm::vec3 link_from_{0.0f};
    float applied_max_speed_ = -1.0f;  // parameters last pushed to the crowd
    float applied_acceleration_ = -1.0f;
    float applied_radius_ = -1.0f;
    float applied_height_ = -1.0f;
    bool applied_avoidance_ = false;
};

}  // namespace rg
