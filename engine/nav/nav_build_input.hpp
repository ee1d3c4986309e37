#pragma once
/// What a navigation mesh is baked from: the level's static walkable geometry as world-space
/// triangle soup, the jump links between places, and the agent dimensions the mesh is cut for.
///
/// The level/physics layer fills it from static colliders (`add_box`) and meshes
/// (`add_triangles`). Units are metres and degrees; Y is up.

#include <cstdint>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace rg {

/// How the mesh is cut. The mesh fits agents of this radius and height; agents of another
/// size still walk it but may clip corners (or stay out of gaps they would fit).
struct NavBuildSettings {
    /// Radius of the agents the mesh is eroded for, metres [Limit: > 0].
    float agent_radius = 0.4f;
    /// Height an agent needs to pass under something, metres [Limit: > 0].
    float agent_height = 2.0f;
    /// Highest step an agent walks up, metres [Limit: >= 0].
    float max_climb = 0.4f;
    /// Steepest walkable slope, degrees [Limit: 0 to 90].
    float max_slope_degrees = 45.0f;
    /// Horizontal voxel size, metres [Limit: > 0; 0.2 to 0.3 suits people-sized agents].
    float cell_size = 0.3f;
    /// Vertical voxel size, metres [Limit: > 0].
    float cell_height = 0.2f;
    /// Islands smaller than this many square metres are dropped (stray ledges, box tops).
    float min_region_area = 2.0f;
};

/// A jump link: a connection the mesh does not walk (a gap, a drop, a ledge), used by the
/// path finder like any other step and crossed by agents as described in NavMeshAgent.
struct NavLink {
    /// Id given by add_link (1, 2, ...); agents report it while on the link.
    std::uint32_t id = 0;
    glm::vec3 start{0.0f};
    glm::vec3 end{0.0f};
    /// Both ways, or only start to end.
    bool bidirectional = true;
    /// How far from each end point the mesh is searched for the link's anchor, metres.
    float radius = 0.5f;
};

class NavBuildInput {
public:
    NavBuildSettings settings;

    /// An oriented box: its top is walkable (if flat enough), its sides block. `half_extents`
    /// in metres [Limit: each >= 0]; `rotation` is the box's world rotation.
    void add_box(glm::vec3 center, glm::vec3 half_extents, glm::quat rotation = glm::quat(1, 0, 0, 0));
    /// World-space triangles: `indices` holds three vertex indices per triangle. An index out
    /// of range, or a count not divisible by three, is a programming error (asserted); in a
    /// release build the bad triangles are skipped.
    void add_triangles(std::span<const glm::vec3> vertices, std::span<const std::uint32_t> indices);
    /// A jump link from `start` to `end` (both should lie within `radius` of the walkable
    /// surface, or the bake drops the link). Returns its id, 1 for the first link.
    std::uint32_t add_link(glm::vec3 start, glm::vec3 end, bool bidirectional = true, float radius = 0.5f);

    const std::vector<float>& vertices() const { return vertices_; }  // x, y, z per vertex
    const std::vector<int>& indices() const { return indices_; }      // three per triangle
    const std::vector<NavLink>& links() const { return links_; }
    std::size_t triangle_count() const { return indices_.size() / 3; }
    bool empty() const { return indices_.empty(); }

private:
    std::vector<float> vertices_;
    std::vector<int> indices_;
    std::vector<NavLink> links_;
};

}  // namespace rg
