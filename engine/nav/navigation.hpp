#pragma once
/// Navigation: baked navigation meshes, agents that walk them in a crowd, and mesh queries.
/// See nav_build_input.hpp (what a mesh is baked from), navigation_world.hpp (the system that
/// holds the mesh and the crowd) and nav_mesh_agent.hpp (the component).

#include "engine/nav/nav_build_input.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/nav/navigation_world.hpp"

namespace rg {

class TypeRegistry;

/// Registers NavMeshAgent (with its fields) under the name "NavMeshAgent".
void register_nav_types(TypeRegistry& types);

}  // namespace rg
