#pragma once
// Every game behaviour type, registered with the engine's type registry so content files can
// place them. Called once per engine, after the engine's own types.

namespace rg {
class TypeRegistry;
}

namespace game {

void register_game_types(rg::TypeRegistry& types);

}  // namespace game
