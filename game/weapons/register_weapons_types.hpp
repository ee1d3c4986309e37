#pragma once
// Registers the behaviour types of game/weapons with the engine's type registry.

namespace rg {
class TypeRegistry;
}

namespace game {

void register_weapons_types(rg::TypeRegistry& types);

}  // namespace game
