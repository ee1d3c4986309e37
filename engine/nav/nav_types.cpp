/*
 * Adds the agent and jump-link components to the reflection registry by name.
 */
#include "engine/nav/navigation.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg {

void register_nav_types(TypeRegistry& types) {
    types.add<NavMeshAgent>("NavMeshAgent");
    types.add<NavJumpLink>("NavJumpLink");
}

}  // namespace rg
