#include "game/weapons/register_weapons_types.hpp"

#include "engine/reflect/type_registry.hpp"

namespace game {

void register_weapons_types(rg::TypeRegistry& types) {
    (void)types;
}

}  // namespace game
