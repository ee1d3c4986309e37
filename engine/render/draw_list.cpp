#include "engine/render/draw_list.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/render/face_winding.hpp"
#include "engine/render/mesh_detail.hpp"
#include "engine/render/primitive_mesh_data.hpp"
#include "engine/render_data/lens_flare.hpp"
#include "engine/render_data/light.hpp"
#include "engine/render_data/particle_system.hpp"
#include "engine/render_data/trail_renderer.hpp"
#include "engine/services/breakable_glass.hpp"
#include "engine/services/highlighter.hpp"

namespace rg {

namespace {

constexpr float glow_of_highlight = 0.35f;
constexpr float intact_glass_alpha = 0.35f;
constexpr float cracked_glass_alpha = 0.6f;
constexpr float shard_glass_alpha = 0.5f;
constexpr const char* cracks_texture = "builtin:cracks";
constexpr Color glass_tint{0.75f, 0.88f, 0.95f, 0.45f};

glm::vec4 to_vec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

/// A renderer that is part of a breakable pane.
struct GlassLook {
    GlassState state = GlassState::intact;
    /// For the pane's own renderers: the pane's box in the world, drawn instead of the object's
    /// transform, so the glass is seen where it stops rays.
    bool fitted = false;
    glm::mat4 box_model{1.0f};
};

struct Adjustments {
    std::unordered_map<const MeshRenderer*, Color> tints;
    std::unordered_map<const MeshRenderer*, GlassLook> glass;
};

Adjustments gather_adjustments(World& world, DrawList& out, const ViewInfo& view);

void add_mesh(DrawList& out, std::vector<MeshBatch>& batches, PrimitiveMesh mesh, const Material& m,
              const glm::mat4& model, bool receive_shadows, const ViewInfo& view) {
    int detail = mesh_detail_on_screen(mesh, model, view.view_projection, view.pixels_per_metre);
    bool mirrored = mirrors(model);
    bool two_sided = !is_closed_mesh(mesh) || m.blend != BlendMode::opaque || m.cutoff > 0.0f;
    auto it = std::find_if(batches.begin(), batches.end(), [&](const MeshBatch& b) {
        return b.mesh == mesh && b.detail == detail && b.mirrored == mirrored && b.two_sided == two_sided &&
               b.blend == m.blend && b.texture == m.texture;
    });
    if (it == batches.end()) {
        batches.push_back(MeshBatch{mesh, m.blend, m.texture, {}, 0.0f, detail, mirrored, two_sided});
        it = batches.end() - 1;
    }
    MeshInstance instance;
    instance.model = model;
    instance.colour = to_vec4(m.colour);
    instance.emissive_cutoff = {m.emissive.r, m.emissive.g, m.emissive.b, m.cutoff};
    instance.flags.x = receive_shadows ? 1.0f : 0.0f;
    it->instances.push_back(instance);
    float distance = glm::length(glm::vec3(model[3]) - view.position);
    it->farthest = std::max(it->farthest, distance);
    (void)out;
}

void add_shadow_caster(DrawList& out, PrimitiveMesh mesh, const glm::mat4& model, const ViewInfo& view) {
    int detail = mesh_detail_in_map(mesh, model, view.shadow_texels_per_metre);
    bool mirrored = mirrors(model);
    auto it = std::find_if(out.shadow_casters.begin(), out.shadow_casters.end(), [&](const ShadowBatch& b) {
        return b.mesh == mesh && b.detail == detail && b.mirrored == mirrored;
    });
    if (it == out.shadow_casters.end()) {
        out.shadow_casters.push_back(ShadowBatch{mesh, {}, detail, mirrored});
        it = out.shadow_casters.end() - 1;
    }
    it->models.push_back(model);
}

void add_renderer_draw(DrawList& out, PrimitiveMesh mesh, const Material& material, const glm::mat4& model,
                       bool cast_shadows, bool receive_shadows, const ViewInfo& view) {
    if (material.blend == BlendMode::opaque) {
        add_mesh(out, out.opaque, mesh, material, model, receive_shadows, view);
        if (cast_shadows) add_shadow_caster(out, mesh, model, view);
    } else {
        add_mesh(out, out.transparent, mesh, material, model, receive_shadows, view);
    }
}

void apply_glass(Material& m, GlassState state) {
    m.blend = BlendMode::alpha;
    if (state == GlassState::cracked) {
        m.texture = cracks_texture;
        m.colour.a = std::max(m.colour.a < 1.0f ? m.colour.a : intact_glass_alpha, cracked_glass_alpha);
    } else {
        m.colour.a = std::min(m.colour.a, intact_glass_alpha);
    }
}

Material glass_material() {
    Material m;
    m.colour = {glass_tint.r, glass_tint.g, glass_tint.b, glass_tint.a};
    m.blend = BlendMode::alpha;
    return m;
}

/// The world matrix of a unit box stretched over the pane's box.
glm::mat4 pane_box_model(const BreakableGlass& glass) {
    BreakableGlass::Box box = glass.pane_box();
    glm::mat4 model = glass.transform().local_to_world();
    model[3] = model * glm::vec4(box.centre, 1.0f);
    model[0] *= box.size.x;
    model[1] *= box.size.y;
    model[2] *= box.size.z;
    return model;
}

/// Shards as spawned by BreakableGlass: scene roots named "<pane> Shard <n>", each a thin piece
/// of the glass's shard_size(), tinted as the pane's own renderer (or plain glass).
void add_shards(World& world, const BreakableGlass& glass, const MeshRenderer* own, DrawList& out,
                const ViewInfo& view) {
    glm::vec3 size = glass.shard_size();
    if (size.x <= 0.0f || size.y <= 0.0f || size.z <= 0.0f) return;
    const std::string prefix = glass.game_object().name() + " Shard ";
    Material m = glass_material();
    if (own) m.colour = {own->material.colour.r, own->material.colour.g, own->material.colour.b, 1.0f};
    m.colour.a = shard_glass_alpha;
    for (std::size_t i = 0; i < world.root_count(); ++i) {
        GameObject& root = world.root(i);
        if (!root.active_in_hierarchy() || root.destroy_pending()) continue;
        if (root.name().compare(0, prefix.size(), prefix) != 0) continue;
        glm::mat4 model = root.transform().local_to_world();
        model[0] *= size.x;
        model[1] *= size.y;
        model[2] *= size.z;
        add_mesh(out, out.transparent, PrimitiveMesh::box, m, model, false, view);
    }
}

Adjustments gather_adjustments(World& world, DrawList& out, const ViewInfo& view) {
    Adjustments adjust;
    for (Highlighter* h : world.find_objects_of_type<Highlighter>()) {
        if (!h->is_flashing()) continue;
        Color tint = h->current_colour();
        for (MeshRenderer* r : h->game_object().get_all_in_children<MeshRenderer>()) adjust.tints[r] = tint;
    }
    for (BreakableGlass* g : world.find_objects_of_type<BreakableGlass>()) {
        if (!g->is_active_and_enabled()) continue;
        const MeshRenderer* own = g->game_object().get<MeshRenderer>();
        glm::mat4 box_model = pane_box_model(*g);
        for (MeshRenderer* r : g->game_object().get_all_in_children<MeshRenderer>()) {
            bool fitted = &r->game_object() == &g->game_object();
            adjust.glass[r] = GlassLook{g->state(), fitted, box_model};
        }
        if (g->state() == GlassState::shattered) {
            add_shards(world, *g, own, out, view);
        } else if (!own) {
            Material m = glass_material();
            apply_glass(m, g->state());
            add_mesh(out, out.transparent, PrimitiveMesh::box, m, box_model, false, view);
        }
    }
    return adjust;
}

void gather_meshes(World& world, const ViewInfo& view, DrawList& out) {
    Adjustments adjust = gather_adjustments(world, out, view);
    for (MeshRenderer* r : world.find_objects_of_type<MeshRenderer>()) {
        if (!r->is_active_and_enabled()) continue;
        const glm::mat4& model = r->transform().local_to_world();
        bool cast = r->cast_shadows;
        auto glass = adjust.glass.find(r);
        auto tint = adjust.tints.find(r);
        if (glass == adjust.glass.end() && tint == adjust.tints.end()) {
            add_renderer_draw(out, r->mesh, r->material, model, cast, r->receive_shadows, view);
            continue;
        }
        Material m = r->material;
        glm::mat4 drawn = model;
        if (glass != adjust.glass.end()) {
            const GlassLook& look = glass->second;
            if (look.state == GlassState::shattered) continue;
            apply_glass(m, look.state);
            if (look.fitted) drawn = look.box_model;
            cast = false;
        }
        if (tint != adjust.tints.end()) {
            const Color& t = tint->second;
            m.colour = {m.colour.r * t.r, m.colour.g * t.g, m.colour.b * t.b, m.colour.a};
            float glow = glow_of_highlight * t.a;
            m.emissive = {m.emissive.r + t.r * glow, m.emissive.g + t.g * glow, m.emissive.b + t.b * glow, 1.0f};
        }
        add_renderer_draw(out, r->mesh, m, drawn, cast, r->receive_shadows, view);
    }
    for (MeshBatch& batch : out.transparent) {
        auto distance = [&](const MeshInstance& i) { return glm::length(glm::vec3(i.model[3]) - view.position); };
        std::sort(batch.instances.begin(), batch.instances.end(),
                  [&](const MeshInstance& a, const MeshInstance& b) { return distance(a) > distance(b); });
    }
    std::stable_sort(out.transparent.begin(), out.transparent.end(),
                     [](const MeshBatch& a, const MeshBatch& b) { return a.farthest > b.farthest; });
}

void gather_particles(World& world, const ViewInfo& view, DrawList& out) {
    float density = std::clamp(view.particle_density, 0.0f, 1.0f);
    for (ParticleSystem* ps : world.find_objects_of_type<ParticleSystem>()) {
        if (!ps->is_active_and_enabled() || ps->particle_count() == 0) continue;
        auto particles = ps->particles();
        auto total = particles.size();
        // The small allowance keeps 10 × 0.4 at 4 despite float rounding.
        auto shown = static_cast<std::size_t>(std::ceil(static_cast<double>(total) * density - 1e-4));
        if (shown == 0) continue;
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
    }
}

void gather_trails(World& world, const ViewInfo& view, DrawList& out) {
    for (TrailRenderer* trail : world.find_objects_of_type<TrailRenderer>()) {
        if (!trail->is_active_and_enabled()) continue;
        auto points = trail->points();
        if (points.size() < 2) continue;
        auto edge = [&](std::size_t i, TrailVertex& left, TrailVertex& right) {
            glm::vec3 p = points[i].position;
            glm::vec3 along = points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
            glm::vec3 side = glm::cross(along, view.position - p);
            float length = glm::length(side);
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
            l0 = l1;
            r0 = r1;
        }
    }
}

void add_flare(DrawList& out, const ViewInfo& view, glm::vec3 world, Color colour, float brightness) {
    if (brightness <= 0.0f) return;
    glm::vec4 clip = view.view_projection * glm::vec4(world, 1.0f);
    if (clip.w <= 1e-4f) return;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    if (std::fabs(ndc.x) > 1.2f || std::fabs(ndc.y) > 1.2f) return;
    glm::vec4 c = to_vec4(colour) * std::min(brightness, 4.0f);
    out.flares.push_back({ndc, 0.35f * std::min(brightness, 2.0f), c * 0.6f});
    // Ghosts along the line from the light through the screen centre.
    const float steps[3] = {0.4f, -0.3f, -0.9f};
    const float sizes[3] = {0.08f, 0.05f, 0.12f};
    for (int i = 0; i < 3; ++i) out.flares.push_back({ndc * steps[i], sizes[i], c * 0.15f});
}

void gather_flares(World& world, const ViewInfo& view, DrawList& out) {
    for (LensFlare* flare : world.find_objects_of_type<LensFlare>())
        if (flare->is_active_and_enabled() && !flare->flare.empty())
            add_flare(out, view, flare->transform().position(), flare->colour, flare->brightness);
}

glm::vec3 light_colour(const Light& light) {
    float i = std::max(light.intensity, 0.0f);
    return glm::vec3(light.colour.r, light.colour.g, light.colour.b) * i;
}

void gather_lights(World& world, const ViewInfo& view, DrawList& out) {
    float brightest = -1.0f;
    struct Candidate {
        LocalLight light;
        float score;
    };
    std::vector<Candidate> local;
    for (Light* light : world.find_objects_of_type<Light>()) {
        if (!light->is_active_and_enabled()) continue;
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
            continue;
        }
        LocalLight l;
        l.position = light->transform().position();
        l.range = std::max(light->range, 0.0f);
        l.colour = colour;
        l.direction = light->transform().forward();
        if (light->type == LightType::spot) {
            float half = 0.5f * std::clamp(light->spot_angle, 1.0f, 179.0f) * 3.14159265f / 180.0f;
            l.cos_outer = std::cos(half);
            l.cos_inner = std::cos(half * 0.8f);
        }
        if (l.range <= 0.0f) continue;
        local.push_back({l, glm::length(l.position - view.position) - l.range});
        if (!light->flare.empty()) add_flare(out, view, l.position, light->colour, light->flare_brightness);
    }
    std::stable_sort(local.begin(), local.end(), [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
    for (std::size_t i = 0; i < local.size() && i < static_cast<std::size_t>(max_point_lights); ++i)
        out.lights.push_back(local[i].light);
}

}  // namespace

void build_draw_list(Engine& engine, const ViewInfo& view, DrawList& out) {
    out = DrawList{};
    World& world = engine.world();
    gather_meshes(world, view, out);
    gather_particles(world, view, out);
    gather_trails(world, view, out);
    gather_flares(world, view, out);
    gather_lights(world, view, out);
}

}  // namespace rg
