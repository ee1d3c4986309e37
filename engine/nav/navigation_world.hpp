#pragma once
/// NavigationWorld: the level's navigation mesh and the crowd that walks it.
///
///     auto& nav = engine.add_system<NavigationWorld>(engine);
///     // A scene whose settings hold a "navigation" object bakes itself when it loads;
///     // code-built levels call nav.bake_scene(settings), tools nav.bake(input).
///     object.add<NavMeshAgent>().set_destination(target);
///
/// Scene bakes: when a scene has loaded (scene_loaded, after its objects woke), the mesh is
/// baked from the scene's static colliders and NavJumpLinks (see nav_scene_input.hpp) with the
/// settings in its "navigation" object (see nav_scene_settings.hpp). A scene without one has
/// no mesh and logs nothing. Each bad setting logs one error naming the scene's file and the
/// setting's place ("content/scenes/yard.json: /settings/navigation/cell_size: ...") and
/// takes its default. Each scene bake logs one info line, "Navigation mesh baked for
/// scene 'Name': N polygons, M links" (no time: headless runs stay a pure function of their
/// inputs; a mesh from the cache logs the same line).
///
/// Agents (NavMeshAgent components) join the crowd when they are enabled and leave it when
/// disabled or destroyed. Baking again (or a new scene) replaces the mesh; agents that were
/// in the crowd are placed on the new mesh where they stand and keep their destinations.
///
/// Crowd size: the crowd holds at most max_agents agents (NavCrowdSettings). A scene bake
/// takes it from the scene's "max_agents" and "max_agent_radius" (defaults 1024 and 2 m when
/// left out) and makes the crowd afresh if they changed. An agent enabled while the crowd is
/// full stays put and logs one warning, "NavMeshAgent on 'Name': the crowd is full (N agents);
/// it stays put". It says so once while it stays out: not again each frame, each re-enable or
/// each rebake; only after it has had a place in the crowd, or in a later scene (a scene
/// load starts every agent afresh). It gets a place when it is enabled again, or the crowd is
/// made again (a bake), with room; it does not take a place freed by another agent by itself.
/// When the crowd is made again, agents that had a place keep it ahead of those waiting.
///
/// The crowd steps in `after_update`, once per frame with the frame's scaled delta time: after
/// behaviours' update, so destinations set this frame are used at once, and before
/// late_update, so cameras and aim code that follow an agent see where it is this frame.
/// Fixed steps would run zero to several times per frame and make walking jerky; agents move
/// kinematically and need no physics step. At time scale 0 agents stand still.
///
/// With no mesh baked (or a failed bake) nothing crashes: agents stay where they are and
/// set_destination returns false.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/engine_system.hpp"
#include "engine/nav/nav_build_input.hpp"
#include "engine/nav/nav_scene_settings.hpp"

namespace rg {

class Engine;
class NavMeshAgent;

/// What a bake did.
struct NavBakeResult {
    bool ok = false;
    /// The mesh came from the cache file rather than a fresh bake.
    bool from_cache = false;
    /// Why the bake failed ("" when ok).
    std::string error;
    int polygon_count = 0;
    int link_count = 0;
};

/// Where a ray along the mesh surface stopped.
struct NavRaycastHit {
    /// True if the ray met the mesh's edge (a wall) before its end.
    bool hit = false;
    /// Where it stopped: the wall point, or the end point on the mesh if nothing was hit.
    glm::vec3 position{0.0f};
    /// Horizontal normal of the wall that was hit (zero if none).
    glm::vec3 normal{0.0f};
    /// Fraction of the way from start to end, [0, 1].
    float fraction = 1.0f;
};

class NavigationWorld : public EngineSystem {
public:
    /// `max_agents`: crowd capacity [Limit: 1 to NavCrowdSettings::max_agents_limit, clamped];
    /// agents beyond it log a warning and stay put. `max_agent_radius`: the largest agent
    /// radius the crowd plans for, metres [Limit: > 0; otherwise the default]. A scene bake
    /// replaces both with the scene's settings.
    explicit NavigationWorld(Engine& engine, int max_agents = NavCrowdSettings::default_max_agents,
                             float max_agent_radius = NavCrowdSettings::default_max_agent_radius);
    ~NavigationWorld() override;
    NavigationWorld(const NavigationWorld&) = delete;
    NavigationWorld& operator=(const NavigationWorld&) = delete;

    /// Bakes a single-tile mesh from `input`, replacing the current one. On failure (no
    /// geometry, nothing walkable, too large for one tile) the old mesh is dropped, the
    /// result says why and one warning is logged.
    NavBakeResult bake(const NavBuildInput& input);
    /// As bake, through a cache in `cache_dir` keyed by a hash of the geometry, links and
    /// settings. A missing file is baked and written silently; a file that fails validation
    /// (its header, checksum, or the Detour tile inside: every count, size and index is
    /// checked before Detour sees it) or is larger than 64 MiB logs one warning naming the
    /// file and the reason, and is rebaked and rewritten. Anything but a regular file at the
    /// file's path (a folder, a FIFO, a device) logs one warning and is left as it is; the
    /// mesh is baked and not cached. A cache folder that cannot be written logs one warning;
    /// the baked mesh is used anyway.
    NavBakeResult bake_cached(const NavBuildInput& input, const std::filesystem::path& cache_dir);
    /// Name of the cache file `bake_cached` uses for this input (for tools and tests).
    static std::string cache_file_name(const NavBuildInput& input);
    /// Bakes the active scene as a scene load does: with the SceneManager's active scene's
    /// "navigation" settings. With no SceneManager, or a scene without a "navigation" object,
    /// the mesh is dropped, nothing is logged and the result says "no navigation settings".
    NavBakeResult bake_scene();
    /// Bakes the world's static geometry and jump links with `settings` (code-built levels,
    /// tests), through the cache folder if `settings.use_cache` and a folder is known. The
    /// crowd takes `settings.crowd` (as set_crowd).
    NavBakeResult bake_scene(const NavSceneSettings& settings);
    /// Sizes the crowd: max_agents is clamped to [1, NavCrowdSettings::max_agents_limit], a
    /// max_agent_radius not above 0 (or not finite) takes the default. If that changes the
    /// size, the crowd is made again at once (as a bake does: agents in it are placed where
    /// they stand and keep their destinations). For code-built levels and benchmarks.
    void set_crowd(const NavCrowdSettings& crowd);
    /// The crowd's size now.
    const NavCrowdSettings& crowd_settings() const { return crowd_; }
    /// Where cached scene meshes live. Unset (the default), it is the user's data folder:
    /// the preference file's folder / "navcache"; with an in-memory preference store (tests)
    /// there is no folder and scene bakes skip the cache.
    void set_cache_folder(std::filesystem::path folder) { cache_folder_ = std::move(folder); }
    /// The folder scene bakes cache in, or empty if there is none (see set_cache_folder).
    std::filesystem::path cache_folder() const;
    /// Drops the mesh; agents stay where they are until the next bake.
    void clear();
    bool has_mesh() const;
    int polygon_count() const;

    /// The point on the mesh nearest to `point` within `max_distance` metres (straight-line),
    /// or nothing (also with no mesh).
    std::optional<glm::vec3> sample_position(glm::vec3 point, float max_distance) const;
    /// Walks a ray along the mesh from `from` (snapped to the mesh within 1 m) toward `to`'s
    /// horizontal position. Nothing if `from` is not near the mesh or there is no mesh.
    std::optional<NavRaycastHit> raycast(glm::vec3 from, glm::vec3 to) const;

    /// How far around a destination set_destination searches for the mesh, metres per axis.
    glm::vec3 destination_search_extents() const { return destination_extents_; }
    void set_destination_search_extents(glm::vec3 half_extents) { destination_extents_ = half_extents; }

    /// Enabled agents: those in the crowd and those waiting for a place (a full crowd, no mesh).
    int agent_count() const { return static_cast<int>(agents_.size()); }
    /// Agents with a place in the crowd, walking or standing.
    int crowd_agent_count() const;

    void after_update() override;
    /// The mesh belongs to the scene being left: it is dropped here.
    void scene_unloading() override;
    /// The new scene's mesh is baked here (bake_scene()); agents kept from the last scene may
    /// warn again about a full crowd.
    void scene_loaded() override;

    // --- used by NavMeshAgent ---
    void add_agent(NavMeshAgent& agent);
    void remove_agent(NavMeshAgent& agent);
    bool request_destination(NavMeshAgent& agent, glm::vec3 destination);
    void clear_destination(NavMeshAgent& agent);
    bool place_agent(NavMeshAgent& agent, glm::vec3 position, bool keep_destination);
    bool move_agent_along_surface(NavMeshAgent& agent, glm::vec3 position);
    void complete_link(NavMeshAgent& agent);

    struct Impl;

private:
    NavBakeResult adopt_mesh_data(std::vector<std::uint8_t> data, bool from_cache, const std::string& origin);
    /// Drops the mesh, logs why, and reports the failure.
    NavBakeResult bake_failed(const std::string& error);
    /// Frees the crowd and, with a mesh, makes it afresh at crowd_'s size and re-adds the agents.
    void rebuild_crowd();
    /// `crowd` clamped as set_crowd documents.
    static NavCrowdSettings within_limits(NavCrowdSettings crowd);
    void step_agent(NavMeshAgent& agent, float dt);

    Engine& engine_;
    NavCrowdSettings crowd_;
    /// Counts scene loads from 1; an agent keeps the one it last warned of a full crowd in.
    std::uint32_t scene_serial_ = 1;
    glm::vec3 destination_extents_{10.0f, 20.0f, 10.0f};
    std::filesystem::path cache_folder_;
    std::unique_ptr<Impl> impl_;
    std::vector<NavMeshAgent*> agents_;
};

/// The engine's NavigationWorld's sample_position, or nothing if there is none.
std::optional<glm::vec3> nav_sample_position(const Engine& engine, glm::vec3 point, float max_distance);
/// The engine's NavigationWorld's raycast, or nothing if there is none.
std::optional<NavRaycastHit> nav_raycast(const Engine& engine, glm::vec3 from, glm::vec3 to);

}  // namespace rg
