#pragma once
/// DrawList: everything the renderer draws in one frame, gathered from the world with no GL,
/// so the grouping rules are tested headless.
///
/// Meshes: every enabled MeshRenderer on an active object becomes one instance (its object's
/// world matrix and its material) in the batch of its (mesh or shape, detail, mirrored,
/// two-sided, blend, texture, tiled): a batch is one instanced draw call, however many zombies share it. Opaque
/// batches come first; alpha and additive batches follow, ordered far to near by their
/// farthest instance, and each batch's instances are sorted far to near. Shadow casters are
/// opaque instances with cast_shadows, grouped by (mesh or shape, detail, mirrored). Renderers
/// with a shape (MeshShape) batch by its id: equal parameters, one batch; shapes have one level
/// of detail (0), and open lathes are two-sided.
///  - Detail: spheres, capsules and cylinders get the level of detail of their size on screen
///    (mesh_detail.hpp) when the view gives `pixels_per_metre`; as shadow casters, of their
///    size in the shadow map (`shadow_texels_per_metre`). Without those, full detail.
///  - Mirrored: placements with a negative determinant (a negative scale), whose triangles
///    turn the other way on screen; the renderer swaps its front face for them.
///  - Two-sided: drawn with back faces too: the open sheets (plane, quad, seen from behind as
///    before) and materials that can be seen through (blended, or with an alpha cut-off).
///    Closed solids otherwise show their outside only.
///  - Tiled: materials whose tiling or offset differ from [1, 1] and [0, 0] or whose texture
///    space is metres (Material::tiled), and every generated shape (in metres already): their
///    texture repeats; the primitives' others are clamped at their edges as they always were.
/// Renderers are taken in hierarchy order (which orders batches and ties).
///
/// Adjustments made here, not in the data: every active, enabled RenderAdjuster (the
/// Highlighter and BreakableGlass, for instance) changes the renderers of its object and below
/// it (a tint and its glow, a glass look, a matrix of its own) and adds meshes of its own (a
/// pane's shards), drawn before any renderer; see render_adjuster.hpp.
///  - Particles: each system draws ceil(count × particle density) of its particles, taken
///    evenly, as camera-facing squares batched by (blend, texture).
///  - Trails become camera-facing ribbons, two triangles per segment, all in one list.
///  - Lens flares (LensFlare components and Lights naming a flare) in front of the camera and
///    near the screen become a glow and three ghosts along the line through the screen centre.
/// Lights: the brightest enabled directional light is the sun; up to `max_point_lights` point
/// and spot lights nearest the camera (by distance minus range) are kept. Particle systems,
/// trails, flares and lights are taken in hierarchy order too.
///
/// Gathering never searches the scene: a DrawListGatherer keeps the sets of what it draws
/// (component_set.hpp), so a gather costs what is drawn, not what the world holds.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render_data/mesh_renderer.hpp"

namespace rg {

class Engine;

inline constexpr int max_point_lights = 8;

struct MeshInstance {
    glm::mat4 model{1.0f};
    glm::vec4 colour{1.0f};
    glm::vec4 emissive_cutoff{0.0f};  ///< rgb emissive, w alpha cut-off
    glm::vec4 flags{1.0f, 0.0f, 0.0f, 0.0f};  ///< x: receives shadows (0 or 1); y: texture in metres (0 or 1)
    glm::vec4 uv_transform{1.0f, 1.0f, 0.0f, 0.0f};  ///< xy: the material's tiling, zw: its offset
};

struct MeshBatch {
    PrimitiveMesh mesh = PrimitiveMesh::box;  ///< drawn when `shape` is 0
    BlendMode blend = BlendMode::opaque;
    std::string texture;
    std::vector<MeshInstance> instances;
    float farthest = 0.0f;  ///< metres from the camera of the farthest instance
    int detail = 0;          ///< level of detail of `mesh`, 0 (full) to mesh_detail_levels - 1
    bool mirrored = false;   ///< the instances' placements mirror (negative determinant)
    bool two_sided = false;  ///< back faces are drawn too
    bool tiled = false;      ///< the texture repeats (materials with tiling or offset)
    std::uint32_t shape = 0;  ///< MeshShape::id of a generated shape, drawn instead of `mesh`; 0 none
};

struct ShadowBatch {
    PrimitiveMesh mesh = PrimitiveMesh::box;  ///< cast when `shape` is 0
    std::vector<glm::mat4> models;
    int detail = 0;         ///< level of detail of `mesh` in the shadow map
    bool mirrored = false;  ///< the placements mirror (negative determinant)
    std::uint32_t shape = 0;  ///< MeshShape::id of a generated shape; 0 none
    bool closed = true;       ///< the mesh has no open edge (culled on the side turned away)
};

struct ParticleInstance {
    glm::vec4 position_size{0.0f};  ///< world position, size in metres
    glm::vec4 colour{1.0f};
};

struct ParticleBatch {
    BlendMode blend = BlendMode::alpha;
    std::string texture;
    std::vector<ParticleInstance> particles;
};

struct TrailVertex {
    glm::vec3 position{0.0f};
    glm::vec4 colour{1.0f};
};

struct FlareSprite {
    glm::vec2 ndc{0.0f};        ///< centre, -1 to 1 across the screen
    float size = 0.1f;          ///< fraction of the screen height
    glm::vec4 colour{1.0f};     ///< additive
};

struct SunLight {
    bool on = false;
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  ///< the way the light travels, unit
    glm::vec3 colour{1.0f};                  ///< colour × intensity
    bool shadows = false;
};

struct LocalLight {
    glm::vec3 position{0.0f};
    float range = 10.0f;
    glm::vec3 colour{1.0f};  ///< colour × intensity
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    /// Cosines of the cone's outer and inner half-angles; -2 for a point light.
    float cos_outer = -2.0f;
    float cos_inner = -2.0f;
};

struct ViewInfo {
    glm::vec3 position{0.0f};
    glm::mat4 view_projection{1.0f};
    float particle_density = 1.0f;  ///< [0, 1]
    /// Pixels of the scene target that one metre one metre in front of the camera covers
    /// (pixels_per_metre_at_one_metre); 0 draws every mesh at full detail.
    float pixels_per_metre = 0.0f;
    /// Shadow-map texels per metre; 0 casts every shadow at full detail.
    float shadow_texels_per_metre = 0.0f;
};

struct DrawList {
    std::vector<MeshBatch> opaque;
    std::vector<MeshBatch> transparent;
    std::vector<ShadowBatch> shadow_casters;
    std::vector<ParticleBatch> particles;
    std::vector<TrailVertex> trail_triangles;
    std::vector<FlareSprite> flares;
    SunLight sun;
    std::vector<LocalLight> lights;
};

struct RenderSettings;

/// Follows the world's renderers, render adjusters, particle systems, trails, lens flares,
/// lights and SceneLighting components as they become active and enabled and stop being so,
/// and gathers a frame's DrawList from them. The render system makes one when a GL context is
/// attached and keeps it until it is detached (or the engine goes); it must not outlive the
/// engine's world. Making one takes in what the world holds then (one walk of the scene).
class DrawListGatherer {
public:
    explicit DrawListGatherer(Engine& engine);
    ~DrawListGatherer();
    DrawListGatherer(const DrawListGatherer&) = delete;
    DrawListGatherer& operator=(const DrawListGatherer&) = delete;

    /// Replaces `out` with this frame's draws as seen from `view`. Called once per camera drawn
    /// in a rendered frame (render-texture cameras first, then the main camera), after
    /// late_update; it keeps no state between calls. Components being destroyed this frame are
    /// skipped.
    void gather(const ViewInfo& view, DrawList& out);
    /// This frame's scene settings: those of the first active, enabled SceneLighting in
    /// hierarchy order, else the class-wide `engine.shared<RenderSettings>()`.
    const RenderSettings& render_settings() const;
    /// Components the last `gather` looked at: the members of its sets and the renderers under
    /// each adjuster. Objects that draw nothing never count, however many the world holds.
    std::size_t last_visit_count() const { return visits_; }

private:
    struct Sets;
    struct Adjusted;
    void gather_meshes(const ViewInfo& view, DrawList& out);
    void gather_adjustments(const ViewInfo& view, DrawList& out);

    Engine& engine_;
    std::unique_ptr<Sets> sets_;
    std::unique_ptr<Adjusted> adjusted_;
    std::size_t visits_ = 0;
};

/// Gathers one DrawList from scratch with a gatherer made for the call (so one walk of the
/// scene): for tools and tests. Each frame the renderer uses its own DrawListGatherer.
void build_draw_list(Engine& engine, const ViewInfo& view, DrawList& out);

}  // namespace rg
