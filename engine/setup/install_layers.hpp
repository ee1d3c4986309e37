#pragma once
/// Installing a game's layer table (engine/scene/layers.hpp) in an engine.

namespace rg {

class Engine;
class LayerTable;

/// Makes `table` the engine's layer table: the names content files are read with from now on
/// (`engine.shared<LayerTable>()`), and the physics world's collision matrix, reset to every
/// pair colliding but the table's pairs kept apart (pairs changed by `set_layers_collide`
/// before are forgotten). Called once at start-up, before content is loaded: the game's
/// set-up does it (game::install_game); a physics world added later reads the table itself.
void install_layers(Engine& engine, LayerTable table);

}  // namespace rg
