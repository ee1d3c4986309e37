#pragma once

namespace rg {
class TypeRegistry;
}

namespace game {

/// Registers the menus' and the HUD's behaviours under their class names.
void register_ui_types(rg::TypeRegistry& types);

}  // namespace game
