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

/// Surfaces: the footstep sounds are chosen by them; a projectile explodes on touching them.
inline constexpr std::string_view Concrete = "Concrete";
inline constexpr std::string_view Metal = "Metal";
/// A target a projectile explodes on touching.
inline constexpr std::string_view Target = "Target";
/// Enemy drones: a non-player hit bullet is not removed by touching one.
inline constexpr std::string_view Enemy_Drone = "Enemy_Drone";
/// The HUD pieces the weapons write: the clip count, the weapon icon, the grenade count and
/// the throw-strength meter.
inline constexpr std::string_view WeaponAmmo = "Weapon Ammo";
inline constexpr std::string_view weaponicon = "weaponicon";
inline constexpr std::string_view GrenadeAmmo = "Grenade Ammo";
inline constexpr std::string_view GrenadeStrength = "Grenade Strength";
/// The launch point of the key-driven weapons.
inline constexpr std::string_view BulletSpawn = "Bullet Spawn";

}  // namespace game::tags
