#pragma once
// Registers the behaviour types of game/waves with the engine's type registry.

namespace rg {
class TypeRegistry;
}

namespace game {

void register_waves_types(rg::TypeRegistry& types);

}  // namespace game
