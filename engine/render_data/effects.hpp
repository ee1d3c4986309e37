#pragma once
/// Render data for effects: particle systems, trails, lights and lens flares. These are the
/// values the game changes and the renderer reads; nothing here draws.
///
/// Set-up on an engine (the game and every test do this once, after PhysicsWorld if any):
///     register_effects_types(engine.types());
///     engine.add_system<ParticleSystemRunner>(engine);

#include "engine/render_data/lens_flare.hpp"
#include "engine/render_data/light.hpp"
#include "engine/render_data/mesh_renderer.hpp"
#include "engine/render_data/particle_system.hpp"
#include "engine/render_data/particle_system_runner.hpp"
#include "engine/render_data/particle_values.hpp"
#include "engine/render_data/trail_renderer.hpp"

namespace rg {

class TypeRegistry;

/// Registers "MeshRenderer", "ParticleSystem", "TrailRenderer", "Light" and "LensFlare" with their fields, for
/// content files and cloning. Call once per engine.
void register_effects_types(TypeRegistry& types);

}  // namespace rg
