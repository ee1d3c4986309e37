#pragma once
// Registers the behaviour types of game/enemies with the engine's type registry.

namespace rg {
class TypeRegistry;
}

namespace game {

void register_enemies_types(rg::TypeRegistry& types);

}  // namespace game
