#include "game/core/register_core_types.hpp"

#include "engine/reflect/type_registry.hpp"

namespace game {

void register_core_types(rg::TypeRegistry& types) {
    (void)types;
}

}  // namespace game
