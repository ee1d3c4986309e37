/*
 * Ties two component classes to the type names content files use.
 */
#include "engine/reflect/type_registry.hpp"
#include "engine/view/view.hpp"

namespace rg {

void register_view_types(TypeRegistry& types) {
    types.add<Camera>("Camera");
    types.add<OffscreenIndicator>("OffscreenIndicator");
}

}  // namespace rg
