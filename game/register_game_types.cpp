// Registers every game behaviour type with the engine's type registry. Each subsystem folder
// contributes one register function; this file calls them in the order of the folder stack
// (tools/check_game_stack.sh), lowest first, so a type's base is registered before it.

#include "game/register_game_types.hpp"

#include "engine/core/engine.hpp"
#include "engine/setup/install_layers.hpp"
#include "game/core/layers.hpp"
#include "game/core/register_core_types.hpp"
#include "game/effects/register_effects_types.hpp"
#include "game/enemies/register_enemies_types.hpp"
#include "game/ui/register_ui_types.hpp"
#include "game/view/register_view_types.hpp"
#include "game/waves/register_waves_types.hpp"
#include "game/weapons/register_weapons_types.hpp"

namespace game {

void register_game_types(rg::TypeRegistry& types) {
    register_core_types(types);
    register_enemies_types(types);
    register_view_types(types);
    register_weapons_types(types);
    register_waves_types(types);
    register_ui_types(types);
    register_effects_types(types);
}

void install_game(rg::Engine& engine) {
    rg::install_layers(engine, layers::table());
    register_game_types(engine.types());
}

}  // namespace game
