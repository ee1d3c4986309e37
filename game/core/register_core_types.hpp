#pragma once
// Registers the behaviour types of game/core with the engine's type registry.

namespace rg {
class TypeRegistry;
}

namespace game {

void register_core_types(rg::TypeRegistry& types);

}  // namespace game
