#include "game/waves/register_waves_types.hpp"

#include "engine/reflect/type_registry.hpp"

namespace game {

void register_waves_types(rg::TypeRegistry& types) {
    (void)types;
}

}  // namespace game
