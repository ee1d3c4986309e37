#pragma once
// Registers the behaviour types of game/view with the engine's type registry.

namespace rg {
class TypeRegistry;
}

namespace game {

void register_view_types(rg::TypeRegistry& types);

}  // namespace game
