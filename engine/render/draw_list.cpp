/*
 * Turns the world's drawable components into the flat lists and batches of one frame. A gather
 * empties the output, asks the adjusters for their changes and extra meshes, then adds renderers,
 * particles, trails, flares and lights. Adjusters must come before renderers, because the table of
 * looks they fill is what the renderer pass reads. Meshes go through one routing step that picks
 * the opaque or transparent batches and, for opaque ones, the shadow batches too. A batch is found
 * by linear search over its key, so batches stand in order of first use until the transparent ones
 * are sorted by distance.
 */
#include "engine/render/draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/component_set.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/render/scene_lighting.hpp"
#include "engine/render/face_winding.hpp"
#include "engine/render/mesh_detail.hpp"
#include "engine/render/primitive_mesh_data.hpp"
#include "engine/render_data/lens_flare.hpp"
#include "engine/render_data/light.hpp"
#include "engine/render_data/particle_system.hpp"
#include "engine/render_data/render_adjuster.hpp"
#include "engine/render_data/trail_renderer.hpp"

namespace rg {

namespace {

// Share of a tint's colour added as emission when the tint's alpha is 1; a lower alpha scales it
// down.
constexpr float glow_of_highlight = 0.35f;

glm::vec4 to_vec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

/// What a renderer draws: a primitive, or a generated shape by its id (0: none).
struct MeshSource {
    // Has no effect on the drawing or the batching when `shape` is not 0.
    PrimitiveMesh mesh = PrimitiveMesh::box;
    std::uint32_t shape = 0;
    // Open sources are drawn two-sided, since their back faces can be seen.
    bool closed = true;
};

MeshSource source_of(const MeshRenderer& r) {
    if (r.shape.kind == ShapeKind::none) return {r.mesh, 0, is_closed_mesh(r.mesh)};
    return {r.mesh, r.shape.id(), r.shape.closed()};
}

// For meshes added by adjusters, which name a primitive and have no generated shape.
MeshSource source_of(PrimitiveMesh mesh) { return {mesh, 0, is_closed_mesh(mesh)}; }

// Adds one instance to the batch that matches on everything a single draw call must share, making
// that batch if there is none. What may differ between instances (matrix, colour, emission,
// cut-off, shadow flag, tiling) travels in the instance instead.
void add_mesh(DrawList& out, std::vector<MeshBatch>& batches, const MeshSource& source, const Material& m,
              const glm::mat4& model, bool receive_shadows, const ViewInfo& view) {
    PrimitiveMesh mesh = source.mesh;
    int detail = source.shape ? 0 : mesh_detail_on_screen(mesh, model, view.view_projection, view.pixels_per_metre);
    bool mirrored = mirrors(model);
    // A cut-off above 0 makes even an opaque solid two-sided, because its far inner wall shows
    // through the holes.
    bool two_sided = !source.closed || m.blend != BlendMode::opaque || m.cutoff > 0.0f;
    bool tiled = m.tiled() || source.shape != 0;
    // For generated shapes `mesh` is left out of the comparison: two renderers with the same shape
    // id share a batch even if their unused `mesh` values differ.
    auto it = std::find_if(batches.begin(), batches.end(), [&](const MeshBatch& b) {
        return b.shape == source.shape && (source.shape || b.mesh == mesh) && b.detail == detail &&
               b.mirrored == mirrored && b.two_sided == two_sided && b.blend == m.blend && b.texture == m.texture &&
               b.tiled == tiled;
    });
    if (it == batches.end()) {
        batches.push_back(MeshBatch{mesh, m.blend, m.texture, {}, 0.0f, detail, mirrored, two_sided, tiled, source.shape});
        // Adding to the vector may move its storage, which invalidates the old iterator, so it is
        // taken again.
        it = batches.end() - 1;
    }
    MeshInstance instance;
    instance.model = model;
    instance.colour = to_vec4(m.colour);
    instance.emissive_cutoff = {m.emissive.r, m.emissive.g, m.emissive.b, m.cutoff};
    instance.flags.x = receive_shadows ? 1.0f : 0.0f;
    instance.flags.y = m.texture_space == TextureSpace::metres ? 1.0f : 0.0f;
    instance.uv_transform = {m.tiling.x, m.tiling.y, m.offset.x, m.offset.y};
    it->instances.push_back(instance);
    // Measured to the origin of the object (the matrix's translation column), not to its nearest
    // or farthest point. The sorting of transparent instances uses the same measure.
    float distance = glm::length(glm::vec3(model[3]) - view.position);
    it->farthest = std::max(it->farthest, distance);
    (void)out;
}

// Works like add_mesh with a shorter key: texture, blend and colour play no part in this batch.
// Detail is chosen for the shadow map's resolution, so one object may have a different level here
// than on screen.
void add_shadow_caster(DrawList& out, const MeshSource& source, const glm::mat4& model, const ViewInfo& view) {
    PrimitiveMesh mesh = source.mesh;
    int detail = source.shape ? 0 : mesh_detail_in_map(mesh, model, view.shadow_texels_per_metre);
    bool mirrored = mirrors(model);
    auto it = std::find_if(out.shadow_casters.begin(), out.shadow_casters.end(), [&](const ShadowBatch& b) {
        return b.shape == source.shape && (source.shape || b.mesh == mesh) && b.detail == detail &&
               b.mirrored == mirrored;
    });
    if (it == out.shadow_casters.end()) {
        out.shadow_casters.push_back(ShadowBatch{mesh, {}, detail, mirrored, source.shape, source.closed});
        it = out.shadow_casters.end() - 1;
    }
    it->models.push_back(model);
}

// Only opaque materials can cast shadows; for blended ones `cast_shadows` is ignored. An opaque
// material with an alpha cut-off still counts as opaque here.
void add_renderer_draw(DrawList& out, const MeshSource& source, const Material& material, const glm::mat4& model,
                       bool cast_shadows, bool receive_shadows, const ViewInfo& view) {
    if (material.blend == BlendMode::opaque) {
        add_mesh(out, out.opaque, source, material, model, receive_shadows, view);
        if (cast_shadows) add_shadow_caster(out, source, model, view);
    } else {
        add_mesh(out, out.transparent, source, material, model, receive_shadows, view);
    }
}

/// Calls `f(T&)` for each member of `set` that is not being destroyed, counting the visits.
template <class T, class F>
void for_each_live(const ComponentSet<T>& set, std::size_t& visits, F&& f) {
    set.for_each([&](T& component) {
        // Skipped before the count, so components on their way out do not show in the visit total.
        if (component.destroy_pending()) return;
        ++visits;
        f(component);
    });
}

void gather_particles(const ComponentSet<ParticleSystem>& systems, const ViewInfo& view, DrawList& out,
                      std::size_t& visits) {
    float density = std::clamp(view.particle_density, 0.0f, 1.0f);
    for_each_live(systems, visits, [&](ParticleSystem& system) {
        const ParticleSystem* ps = &system;
        if (ps->particle_count() == 0) return;
        auto particles = ps->particles();
        // With 10 particles at density 0.4, `shown` is 4 and the loop below picks indices 0, 2, 5
        // and 7, so the sample spans the whole list rather than its start. At density 0 the result
        // is 0 and the system adds no batch.
        auto total = particles.size();
        // The small allowance keeps 10 × 0.4 at 4 despite float rounding.
        auto shown = static_cast<std::size_t>(std::ceil(static_cast<double>(total) * density - 1e-4));
        if (shown == 0) return;
        // Particles have just two ways to blend: whatever is not additive is drawn as alpha.
        BlendMode blend = ps->blend == BlendMode::additive ? BlendMode::additive : BlendMode::alpha;
        auto it = std::find_if(out.particles.begin(), out.particles.end(),
                               [&](const ParticleBatch& b) { return b.blend == blend && b.texture == ps->texture; });
        if (it == out.particles.end()) {
            out.particles.push_back(ParticleBatch{blend, ps->texture, {}});
            it = out.particles.end() - 1;
        }
        glm::mat4 to_world = ps->simulation_to_world();
        for (std::size_t k = 0; k < shown; ++k) {
            const Particle& p = particles[k * total / shown];
            glm::vec3 world_position = glm::vec3(to_world * glm::vec4(p.position, 1.0f));
            it->particles.push_back({glm::vec4(world_position, p.size), to_vec4(p.colour)});
        }
    });
}

// Builds each ribbon as a strip of quads, working out a left and a right vertex at every point and
// joining each pair to the one before. A trail of n points gives 6 × (n - 1) vertices, so 3 points
// give 12; fewer than 2 points give none.
void gather_trails(const ComponentSet<TrailRenderer>& trails, const ViewInfo& view, DrawList& out,
                   std::size_t& visits) {
    for_each_live(trails, visits, [&](TrailRenderer& drawn) {
        const TrailRenderer* trail = &drawn;
        auto points = trail->points();
        if (points.size() < 2) return;
        auto edge = [&](std::size_t i, TrailVertex& left, TrailVertex& right) {
            glm::vec3 p = points[i].position;
            // The direction runs from the previous point to the next, which smooths the bends; at
            // either end the missing neighbour is replaced by the point itself.
            glm::vec3 along = points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
            glm::vec3 side = glm::cross(along, view.position - p);
            float length = glm::length(side);
            // The cross product vanishes when the trail runs straight at the camera or the
            // neighbouring points coincide. World up stands in then, as dividing by that length
            // would give NaN positions.
            side = length > 1e-6f ? side / length : glm::vec3(0.0f, 1.0f, 0.0f);
            float half = 0.5f * trail->width_at(points[i].age);
            glm::vec4 colour = to_vec4(trail->colour_at(points[i].age));
            left = {p - side * half, colour};
            right = {p + side * half, colour};
        };
        TrailVertex l0, r0, l1, r1;
        edge(0, l0, r0);
        for (std::size_t i = 1; i < points.size(); ++i) {
            edge(i, l1, r1);
            for (const TrailVertex& v : {l0, r0, r1, l0, r1, l1}) out.trail_triangles.push_back(v);
            // The next segment starts from these same two vertices, so the ribbon has no gaps at
            // its joints.
            l0 = l1;
            r0 = r1;
        }
    });
}

// Projects the light and adds four sprites, a glow and three ghosts, or nothing when it is dark,
// behind the camera or well off screen. Nothing here tests whether geometry hides the light.
void add_flare(DrawList& out, const ViewInfo& view, glm::vec3 world, Color colour, float brightness) {
    if (brightness <= 0.0f) return;
    glm::vec4 clip = view.view_projection * glm::vec4(world, 1.0f);
    // Must come before the division: a point behind a perspective camera has a negative w and
    // would land mirrored on the screen.
    if (clip.w <= 1e-4f) return;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    // The margin beyond 1 keeps the glow of a light just past the edge, whose sprite still reaches
    // into view.
    if (std::fabs(ndc.x) > 1.2f || std::fabs(ndc.y) > 1.2f) return;
    glm::vec4 c = to_vec4(colour) * std::min(brightness, 4.0f);
    // Size stops growing at brightness 2 (0.7), while colour goes on growing up to 4.
    out.flares.push_back({ndc, 0.35f * std::min(brightness, 2.0f), c * 0.6f});
    // Ghosts along the line from the light through the screen centre.
    const float steps[3] = {0.4f, -0.3f, -0.9f};
    const float sizes[3] = {0.08f, 0.05f, 0.12f};
    for (int i = 0; i < 3; ++i) out.flares.push_back({ndc * steps[i], sizes[i], c * 0.15f});
}

void gather_flares(const ComponentSet<LensFlare>& flares, const ViewInfo& view, DrawList& out, std::size_t& visits) {
    for_each_live(flares, visits, [&](LensFlare& flare) {
        if (!flare.flare.empty()) add_flare(out, view, flare.transform().position(), flare.colour, flare.brightness);
    });
}

glm::vec3 light_colour(const Light& light) {
    // A negative intensity counts as 0, so a light cannot take light away.
    float i = std::max(light.intensity, 0.0f);
    return glm::vec3(light.colour.r, light.colour.g, light.colour.b) * i;
}

// Splits the lights in one pass: the strongest directional one becomes the sun, while point and
// spot lights are collected, ranked and cut to the limit. Flares are added along the way, so a
// light that loses its place can still show one.
void gather_lights(const ComponentSet<Light>& lights, const ViewInfo& view, DrawList& out, std::size_t& visits) {
    // Below any possible strength, so even a black directional light becomes the sun if it is the
    // only one. The strict comparison below keeps the first of equals.
    float brightest = -1.0f;
    struct Candidate {
        LocalLight light;
        float score;
    };
    std::vector<Candidate> local;
    for_each_live(lights, visits, [&](Light& lit) {
        const Light* light = &lit;
        glm::vec3 colour = light_colour(*light);
        if (light->type == LightType::directional) {
            float strength = std::max({colour.x, colour.y, colour.z});
            if (strength > brightest) {
                brightest = strength;
                out.sun = {true, light->transform().forward(), colour, light->shadows};
            }
            if (!light->flare.empty())
                add_flare(out, view, view.position - light->transform().forward() * 1000.0f, light->colour,
                          light->flare_brightness);
            return;
        }
        LocalLight l;
        l.position = light->transform().position();
        l.range = std::max(light->range, 0.0f);
        l.colour = colour;
        l.direction = light->transform().forward();
        if (light->type == LightType::spot) {
            // The angle is the full cone in degrees. For 90, the half-angle is 45 degrees, giving
            // an outer cosine of about 0.707 and, at 36 degrees, an inner one of about 0.809.
            float half = 0.5f * std::clamp(light->spot_angle, 1.0f, 179.0f) * 3.14159265f / 180.0f;
            l.cos_outer = std::cos(half);
            l.cos_inner = std::cos(half * 0.8f);
        }
        // A light that reaches nowhere is dropped before it can take one of the limited places;
        // its flare goes with it.
        if (l.range <= 0.0f) return;
        // Distance to the edge of the light's reach, negative when the camera is inside it. A
        // light 30 away with range 25 scores 5 and beats one 12 away with range 2, which scores
        // 10.
        local.push_back({l, glm::length(l.position - view.position) - l.range});
        if (!light->flare.empty()) add_flare(out, view, l.position, light->colour, light->flare_brightness);
    });
    // Stable, so lights with equal scores keep the order they were visited in and the choice does
    // not flicker between them.
    std::stable_sort(local.begin(), local.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    for (std::size_t i = 0; i < local.size() && i < static_cast<std::size_t>(max_point_lights); ++i)
        out.lights.push_back(local[i].light);
}

}  // namespace

struct DrawListGatherer::Sets {
    explicit Sets(World& world)
        : renderers(world), adjusters(world), particles(world), trails(world), flares(world), lights(world),
          lightings(world) {}
    ComponentSet<MeshRenderer> renderers;
    ComponentSet<RenderAdjuster> adjusters;
    ComponentSet<ParticleSystem> particles;
    ComponentSet<TrailRenderer> trails;
    ComponentSet<LensFlare> flares;
    ComponentSet<Light> lights;
    ComponentSet<SceneLighting> lightings;
};

/// This frame's adjustments of single renderers, kept between frames for their storage.
struct DrawListGatherer::Adjusted {
    // What the adjusters want of one renderer. An empty optional or a glass of none leaves that
    // aspect as the renderer has it.
    struct Look {
        std::optional<Color> tint;
        GlassLook glass = GlassLook::none;
        std::optional<glm::mat4> model;
    };
    // Keyed by address, so it is emptied at the start of every gather and its entries mean nothing
    // after that gather.
    std::unordered_map<const MeshRenderer*, Look> looks;
    RenderAdjustment asked;  // what the adjuster being asked fills in
};

DrawListGatherer::DrawListGatherer(Engine& engine)
    : engine_(engine), sets_(std::make_unique<Sets>(engine.world())), adjusted_(std::make_unique<Adjusted>()) {}

// Defined here because the unique_ptr members can only be destroyed where Sets and Adjusted are
// complete types.
DrawListGatherer::~DrawListGatherer() = default;

void DrawListGatherer::gather(const ViewInfo& view, DrawList& out) {
    out = DrawList{};
    visits_ = 0;
    gather_meshes(view, out);
    gather_particles(sets_->particles, view, out, visits_);
    gather_trails(sets_->trails, view, out, visits_);
    gather_flares(sets_->flares, view, out, visits_);
    gather_lights(sets_->lights, view, out, visits_);
}

// The reference may point into a SceneLighting component, so it must not be kept beyond that
// component's life.
const RenderSettings& DrawListGatherer::render_settings() const {
    const SceneLighting* first = nullptr;
    sets_->lightings.for_each([&](const SceneLighting& lighting) {
        if (!first && !lighting.destroy_pending()) first = &lighting;
    });
    return first ? first->settings : engine_.shared<RenderSettings>();
}

// Asks every adjuster in turn, draws the meshes it adds at once, and records its other wishes per
// renderer for gather_meshes to apply.
void DrawListGatherer::gather_adjustments(const ViewInfo& view, DrawList& out) {
    auto& looks = adjusted_->looks;
    looks.clear();
    RenderAdjustment& asked = adjusted_->asked;
    for_each_live(sets_->adjusters, visits_, [&](RenderAdjuster& adjuster) {
        // One request object serves all adjusters, so each field is reset first; otherwise one
        // adjuster's tint or shards would carry over to the next.
        asked.tint.reset();
        asked.glass = GlassLook::none;
        asked.own_model.reset();
        asked.meshes.clear();
        adjuster.adjust_rendering(asked);
        for (const AdjusterMesh& m : asked.meshes)
            add_renderer_draw(out, source_of(m.mesh), m.material, m.model, m.cast_shadows, m.receive_shadows, view);
        if (!asked.tint && asked.glass == GlassLook::none && !asked.own_model) return;
        // The adjuster's own subtree only: a pickup or a pane is a handful of objects.
        GameObject& own_object = adjuster.game_object();
        for (MeshRenderer* r : own_object.get_all_in_children<MeshRenderer>()) {
            ++visits_;
            Adjusted::Look& look = looks[r];
            // Only what was asked for is written, so nested adjusters combine: one may give the
            // tint and another the glass. Where both set the same thing, the one visited later
            // wins.
            if (asked.tint) look.tint = asked.tint;
            if (asked.glass != GlassLook::none) look.glass = asked.glass;
            // The matrix replaces only the adjuster's own object; renderers on objects below keep
            // their own placement.
            if (asked.own_model && &r->game_object() == &own_object) look.model = asked.own_model;
        }
    });
}

void DrawListGatherer::gather_meshes(const ViewInfo& view, DrawList& out) {
    gather_adjustments(view, out);
    const auto& looks = adjusted_->looks;
    for_each_live(sets_->renderers, visits_, [&](MeshRenderer& renderer) {
        const MeshRenderer* r = &renderer;
        const glm::mat4& model = r->transform().local_to_world();
        bool cast = r->cast_shadows;
        // With no adjustments at all, the common path avoids a hash lookup for every renderer.
        auto adjusted = looks.empty() ? looks.end() : looks.find(r);
        if (adjusted == looks.end()) {
            add_renderer_draw(out, source_of(*r), r->material, model, cast, r->receive_shadows, view);
            return;
        }
        const Adjusted::Look& look = adjusted->second;
        // Leaves before anything is added, so a hidden renderer casts no shadow either.
        if (look.glass == GlassLook::hidden) return;
        Material m = as_glass(r->material, look.glass);
        if (look.glass != GlassLook::none) cast = false;
        const glm::mat4& drawn = look.model ? *look.model : model;
        if (look.tint) {
            const Color& t = *look.tint;
            // The material keeps its own alpha; the tint's alpha sets only the strength of the
            // glow. A tint of (1, 0.5, 0) with alpha 1 adds 0.35, 0.175 and 0 to the emission.
            m.colour = {m.colour.r * t.r, m.colour.g * t.g, m.colour.b * t.b, m.colour.a};
            float glow = glow_of_highlight * t.a;
            m.emissive = {m.emissive.r + t.r * glow, m.emissive.g + t.g * glow, m.emissive.b + t.b * glow, 1.0f};
        }
        add_renderer_draw(out, source_of(*r), m, drawn, cast, r->receive_shadows, view);
    });
    // Blended surfaces must be drawn from far to near to cover each other properly, so instances
    // are sorted inside each batch first and then the batches among themselves. This has to wait
    // until all renderers are in.
    for (MeshBatch& batch : out.transparent) {
        auto distance = [&](const MeshInstance& i) { return glm::length(glm::vec3(i.model[3]) - view.position); };
        std::sort(batch.instances.begin(), batch.instances.end(),
                  [&](const MeshInstance& a, const MeshInstance& b) { return distance(a) > distance(b); });
    }
    std::stable_sort(out.transparent.begin(), out.transparent.end(),
                     [](const MeshBatch& a, const MeshBatch& b) { return a.farthest > b.farthest; });
}

void build_draw_list(Engine& engine, const ViewInfo& view, DrawList& out) { DrawListGatherer(engine).gather(view, out); }

}  // namespace rg
