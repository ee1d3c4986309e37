#pragma once
// Every game behaviour type, registered with the engine's type registry so content files can
// place them; and the game's set-up of an engine.

namespace rg {
class Engine;
class TypeRegistry;
}  // namespace rg

namespace game {

/// Registers every game type. Called once per engine, after the engine's own types.
void register_game_types(rg::TypeRegistry& types);

/// Sets an engine up for the game: installs the game's layer table (core/layers.hpp) and
/// registers every game type. Called once per engine, after install_engine_services and
/// before any content is loaded (the game, the content check, whole-game tests).
void install_game(rg::Engine& engine);

}  // namespace game
