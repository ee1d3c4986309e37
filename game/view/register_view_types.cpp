#include "game/view/register_view_types.hpp"

#include "engine/reflect/type_registry.hpp"

namespace game {

void register_view_types(rg::TypeRegistry& types) {
    (void)types;
}

}  // namespace game
