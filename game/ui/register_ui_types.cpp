#include "game/ui/register_ui_types.hpp"

#include "engine/reflect/type_registry.hpp"
#include "game/ui/gui_manager.hpp"
#include "game/ui/help_controller.hpp"

namespace game {

void register_ui_types(rg::TypeRegistry& types) {
    types.add<GUIManager>("GUIManager");
    types.add<HelpController>("HelpController");
}

}  // namespace game
