/*
 * Adds the three service components to the type registry, each under its class name.
 */
#include "engine/services/services.hpp"

#include "engine/reflect/type_registry.hpp"

namespace rg {

void register_services_types(TypeRegistry& types) {
    types.add<PathFollower>("PathFollower");
    types.add<Highlighter>("Highlighter");
    types.add<BreakableGlass>("BreakableGlass");
}

}  // namespace rg
