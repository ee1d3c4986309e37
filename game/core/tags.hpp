#pragma once
// Every tag the game's code looks objects up by or compares against (content sets them in each
// object's "tag"). Exact case.

#include <string_view>

namespace game::tags {

/// Zombies of both kinds: the wave clean-ups and the health multiplier find them by it.
inline constexpr std::string_view Enemy = "Enemy";
/// The player's rig: zombies attack it, the level manager finds the carousel on it.
inline constexpr std::string_view Player = "Player";
/// The President and the civilians: zombies attack them, the escape triggers find him by it.
inline constexpr std::string_view VIP = "VIP";
/// Air Force One: zombies that reach it attack.
inline constexpr std::string_view AF1 = "AF1";
/// The player's projectiles and flames: what hits a zombie or a civilian as a weapon.
inline constexpr std::string_view Weapon = "Weapon";
/// A glass barrier's trigger volume: zombies stop at it and break it.
inline constexpr std::string_view Barrier = "Barrier";
/// The one pane every barrier of a level breaks.
inline constexpr std::string_view BreakableGlass = "BreakableGlass";
/// A volume that restarts the level when a zombie enters it.
inline constexpr std::string_view RestartObject = "RestartObject";
/// The clone of the current wave: the kill counts against the first EnemyWave beneath it.
inline constexpr std::string_view ActiveWave = "ActiveWave";
/// "#GameManager", the object holding the level manager and the wave director.
inline constexpr std::string_view GameManager = "GameManager";
/// The full-screen fade the level manager plays on a reload.
inline constexpr std::string_view FadeSequence = "Fade Sequence";
/// Objects shown only on touch devices (the on-screen controls).
inline constexpr std::string_view MobileOnly = "MobileOnly";

}  // namespace game::tags
