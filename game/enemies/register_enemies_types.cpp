#include "game/enemies/register_enemies_types.hpp"

#include "engine/reflect/type_registry.hpp"

namespace game {

void register_enemies_types(rg::TypeRegistry& types) {
    (void)types;
}

}  // namespace game
