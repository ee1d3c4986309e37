// Registers every game behaviour type with the engine's type registry. Each subsystem folder
// contributes one register function; this file calls them in layer order.

#include "game/register_game_types.hpp"

namespace game {

void register_game_types(rg::TypeRegistry& types) {
    (void)types;  // the subsystems add their register calls here as they arrive
}

}  // namespace game
