#pragma once
/// Navigation: baked navigation meshes, agents that walk them in a crowd, and mesh queries.
/// See nav_build_input.hpp (what a mesh is baked from), navigation_world.hpp (the system that
/// holds the mesh and the crowd and bakes each scene), nav_scene_input.hpp and
/// nav_scene_settings.hpp (what a scene bake reads), nav_mesh_agent.hpp and nav_jump_link.hpp
/// (the components).

#include "engine/nav/nav_build_input.hpp"
#include "engine/nav/nav_jump_link.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/nav/nav_scene_input.hpp"
#include "engine/nav/nav_scene_settings.hpp"
#include "engine/nav/navigation_world.hpp"

namespace rg {

class TypeRegistry;

/// Registers NavMeshAgent and NavJumpLink (with their fields) under those names.
void register_nav_types(TypeRegistry& types);

}  // namespace rg
