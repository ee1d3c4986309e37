/*
 * Describes the effect components to the type registry. register_effects_types adds the component
 * types under string names, and their describe functions pair public field and method names with
 * member pointers, attaching units, limits and notes. Checks inside a compound value, such as the
 * key order of a gradient, are left to the field codecs.
 */
#include "engine/anim/anim_files.hpp"
#include "engine/anim/animation_curve_codec.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/effects.hpp"
#include "engine/render_data/mesh_shape_codec.hpp"
#include "engine/render_data/particle_values_codec.hpp"

namespace rg {

// Public names and member names differ in places: "color" outside, `colour` inside. Renaming a
// member needs only its pointer updated here, but changing a string changes the name the field is
// known by.
void ParticleSystem::describe(TypeBuilder<ParticleSystem>& t) {
    t.field("duration", &ParticleSystem::duration).units("seconds").min(0.02);
    t.field("looping", &ParticleSystem::looping);
    t.field("play_on_awake", &ParticleSystem::play_on_awake);
    t.field("start_delay", &ParticleSystem::start_delay).units("seconds").min(0);
    t.field("max_particles", &ParticleSystem::max_particles).min(0);
    // The start ranges take either form, and the FloatRange codec refuses a pair whose min is
    // above its max.
    t.field("start_lifetime", &ParticleSystem::start_lifetime).units("seconds").doc("a number or [min, max]");
    t.field("start_speed", &ParticleSystem::start_speed).units("metres per second").doc("a number or [min, max]");
    t.field("start_size", &ParticleSystem::start_size).units("metres").doc("a number or [min, max]");
    t.field("start_color", &ParticleSystem::start_colour);
    // A multiplier, so by the note 0.5 means 4.905 m/s² downwards; no limit is set, so a negative
    // value is not ruled out here.
    t.field("gravity_modifier", &ParticleSystem::gravity_modifier).doc("times 9.81 m/s² downwards");
    t.field("simulation_space", &ParticleSystem::simulation_space);
    t.field("rate_over_time", &ParticleSystem::rate_over_time).units("particles per second").min(0);
    // Limits within a burst are checked by its codec, which names the failing member, for instance
    // "count: must not be negative".
    t.field("bursts", &ParticleSystem::bursts);
    t.field("shape", &ParticleSystem::shape);
    t.field("shape_radius", &ParticleSystem::shape_radius).units("metres").min(0);
    t.field("cone_angle", &ParticleSystem::cone_angle).units("degrees").range(0, 90);
    t.field("box_size", &ParticleSystem::box_size).units("metres");
    t.field("color_over_lifetime", &ParticleSystem::colour_over_lifetime).doc("keys over normalised age 0 to 1");
    t.field("size_over_lifetime", &ParticleSystem::size_over_lifetime).doc("multiplier over normalised age 0 to 1");
    t.field("collision_enabled", &ParticleSystem::collision_enabled);
    // A bit mask: the value 5 has bits 0 and 2 set and so selects those two layers, while -1 has
    // every bit set.
    t.field("collides_with", &ParticleSystem::collides_with).doc("layer bits; -1 for every layer");
    t.field("collision_kill", &ParticleSystem::collision_kill).doc("false: particles bounce");
    t.field("bounce", &ParticleSystem::bounce).range(0, 1);
    t.field("collision_radius", &ParticleSystem::collision_radius).units("metres").min(0);
    t.field("blend", &ParticleSystem::blend).doc("alpha or additive");
    t.field("texture", &ParticleSystem::texture).doc("image asset, builtin:radial, builtin:vertical or empty");
    t.method("Play", &ParticleSystem::play);
    t.method("Stop", &ParticleSystem::stop);
    t.method("Clear", &ParticleSystem::clear);
    t.method("Emit", &ParticleSystem::emit);
}

void TrailRenderer::describe(TypeBuilder<TrailRenderer>& t) {
    // Strictly above zero: with a time of 0, record would drop each point on the next call and
    // age_fraction would give 1 for every age.
    t.field("time", &TrailRenderer::time).units("seconds").above(0);
    // At 0, an emitting trail gains a point on every record call, even while the object stands
    // still.
    t.field("min_vertex_distance", &TrailRenderer::min_vertex_distance).units("metres").min(0);
    t.field("width_start", &TrailRenderer::width_start).units("metres").min(0);
    t.field("width_end", &TrailRenderer::width_end).units("metres").min(0);
    t.field("color_start", &TrailRenderer::colour_start);
    t.field("color_end", &TrailRenderer::colour_end);
    t.field("emitting", &TrailRenderer::emitting);
    t.method("Clear", &TrailRenderer::clear);
}

void Light::describe(TypeBuilder<Light>& t) {
    t.field("light_type", &Light::type);
    t.field("color", &Light::colour);
    t.field("intensity", &Light::intensity).min(0);
    t.field("range", &Light::range).units("metres").min(0);
    // The extremes are kept out: at 180 degrees the half angle is 90, whose tangent is unbounded,
    // and at 0 the cone has no width.
    t.field("spot_angle", &Light::spot_angle).units("degrees").range(1, 179);
    t.field("shadows", &Light::shadows);
    t.field("flare", &Light::flare).doc("lens flare asset name, or empty");
    t.field("flare_brightness", &Light::flare_brightness).min(0);
}

void LensFlare::describe(TypeBuilder<LensFlare>& t) {
    t.field("brightness", &LensFlare::brightness).min(0);
    t.field("color", &LensFlare::colour);
    t.field("flare", &LensFlare::flare).doc("flare asset name");
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh);
    t.field("shape", &MeshRenderer::shape).doc("generated mesh drawn instead of `mesh`: rounded_box, extrusion or lathe");
    // Two member pointers are chained, first to the renderer's material and then into it, so
    // material settings appear as flat fields of the component instead of a nested object.
    t.field("color", &MeshRenderer::material, &Material::colour);
    t.field("emissive", &MeshRenderer::material, &Material::emissive);
    t.field("cutoff", &MeshRenderer::material, &Material::cutoff).range(0, 1).doc("alpha cut-off, 0 shows all");
    t.field("blend", &MeshRenderer::material, &Material::blend);
    t.field("texture", &MeshRenderer::material, &Material::texture).doc("image asset, builtin:radial, builtin:vertical, a builtin surface (builtin:brick, ...) or empty");
    // The range is symmetric, so negative repeats, which mirror the texture, are within it.
    t.field("tiling", &MeshRenderer::material, &Material::tiling)
        .range(-10000, 10000)
        .doc("texture repeats across u and v (see Material::tiling)");
    t.field("tiling_offset", &MeshRenderer::material, &Material::offset)
        .range(-10000, 10000)
        .doc("texture shift in repeats, after tiling");
    t.field("texture_space", &MeshRenderer::material, &Material::texture_space)
        .doc("mesh: the mesh's texture coordinates; metres: the object's axes in metres");
    t.field("cast_shadows", &MeshRenderer::cast_shadows);
    t.field("receive_shadows", &MeshRenderer::receive_shadows);
}

void register_effects_types(TypeRegistry& types) {
    types.add<MeshRenderer>("MeshRenderer");
    types.add<ParticleSystem>("ParticleSystem");
    types.add<TrailRenderer>("TrailRenderer");
    types.add<Light>("Light");
    types.add<LensFlare>("LensFlare");
}

}  // namespace rg
