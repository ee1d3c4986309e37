#pragma once

namespace rg {
class TypeRegistry;
}

namespace game {

/// Registers the light effects, effect lifetimes and small motions under their class names.
void register_effects_types(rg::TypeRegistry& types);

}  // namespace game
