#pragma once
// The game's layers: the names its content files use for an object's "layer" and the pairs
// kept apart in physics. Installed in the engine at start-up by game::install_game
// (register_game_types.hpp); the engine itself knows only 0 "Default". Keep an index stable
// once content uses it; add a layer here when a system starts to rely on one.

#include <array>
#include <string_view>
#include <utility>

#include "engine/scene/layers.hpp"

namespace game::layers {

/// Zombies' bodies: ray casts and triggers pick enemies by it.
inline constexpr rg::LayerName Enemy{8, "Enemy"};
/// Bullet-proof glass: bullets show the glass impact on it.
inline constexpr rg::LayerName Glass{10, "Glass"};

/// Every named layer of the game besides the engine's "Default".
inline constexpr std::array<rg::LayerName, 2> names{{Enemy, Glass}};

/// Pairs of layers whose colliders never touch nor set off each other's triggers.
///   "Enemy" with "Enemy": zombies pass through one another. Nothing reacts to one zombie
///   touching another, and the navigation crowd keeps them apart.
inline constexpr std::array<std::pair<int, int>, 1> apart{{{Enemy.index, Enemy.index}}};

/// The table game::install_game installs.
inline rg::LayerTable table() { return rg::LayerTable(names, apart); }

}  // namespace game::layers
