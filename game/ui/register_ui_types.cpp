/*
 * Enters the interface behaviours in a type registry, one call for each class.
 */
#include "game/ui/register_ui_types.hpp"

#include "engine/reflect/type_registry.hpp"
#include "game/ui/gui_manager.hpp"
#include "game/ui/help_controller.hpp"
#include "game/ui/interface_keys.hpp"
#include "game/ui/interface_motions.hpp"
#include "game/ui/main_menu.hpp"
#include "game/ui/menu_navigation.hpp"
#include "game/ui/reset_progress.hpp"
#include "game/ui/screen_space_canvas.hpp"
#include "game/ui/show_temp_message_ui.hpp"
#include "game/ui/world_space_canvas.hpp"

namespace game {

// `add` takes the class as a template argument, so a new behaviour needs its header included above
// as well as a line here. The name is a separate string, which does not follow when the class is
// renamed.
void register_ui_types(rg::TypeRegistry& types) {
    types.add<GUIManager>("GUIManager");
    types.add<HelpController>("HelpController");
    types.add<MainMenu>("MainMenu");
    types.add<MenuNavigation>("MenuNavigation");
    types.add<ResetProgress>("ResetProgress");
    types.add<ShowTempMessageUI>("ShowTempMessageUI");
    types.add<ScreenSpaceCanvas>("ScreenSpaceCanvas");
    types.add<WorldSpaceCanvas>("WorldSpaceCanvas");
    // The types from here to `FadeReset` come from `interface_motions.hpp`, the last four from
    // `interface_keys.hpp`.
    types.add<LoadingCircle>("LoadingCircle");
    types.add<TurnTable>("TurnTable");
    types.add<BlinkingText>("BlinkingText");
    types.add<PanelFadeIn>("PanelFadeIn");
    types.add<FadeReset>("FadeReset");
    types.add<ShowMenu>("ShowMenu");
    types.add<Exit>("Exit");
    types.add<DebusPauseControl>("DebusPauseControl");
    types.add<ControlsInfo>("ControlsInfo");
}

}  // namespace game
