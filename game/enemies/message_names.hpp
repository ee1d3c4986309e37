#pragma once
// By-name messages and routines that enemies' behaviours handle, with who sends each.

#include <glm/vec3.hpp>

#include "engine/object/message_name.hpp"

namespace game {

namespace msg {
/// Sent by AppearIFTT (waves) to each zombie it holds back: tell `node` when you die
/// (ZombieBase answers with msg::ObjectDeactivated).
inline constexpr rg::MessageName<rg::GameObject*> NotifyMeOnDisable{"NotifyMeOnDisable"};
/// Delayed call of ZombieBase on itself: restart the level unless the zombie has died meanwhile.
inline constexpr rg::MessageName<> ReloadLevelIfAlive{"ReloadLevelIfAlive"};
/// Sent by Grenade2 (weapons) upwards from every collider on the "Enemy" layer in its reach:
/// an explosion death (Enemy::Kill).
inline constexpr rg::MessageName<> Kill{"Kill"};
/// Sent by Grenade (weapons) to the object of every rigid body with a collider in its kill
/// reach: the grenade death (Enemy::KillGrenade).
inline constexpr rg::MessageName<> KillGrenade{"KillGrenade"};
/// Sent by a firing weapon (weapons) to the projectile it launches: where it left the weapon
/// (world, metres). Handled by WeaponDamage; a projectile without one ignores it.
inline constexpr rg::MessageName<glm::vec3> SetExitPoint{"SetExitPoint"};
}  // namespace msg

namespace routine {
/// CriticalObjectExplosion: the explosion, then the level's reload.
inline constexpr rg::RoutineName<> DelayedExplode{"DelayedExplode"};
inline constexpr rg::RoutineName<> DelayedReload{"DelayedReload"};
/// ZombieBase: the first steps after spawning; breaking and cracking a barrier; the removal
/// of the body after death.
inline constexpr rg::RoutineName<> StartMovement{"StartMovement"};
inline constexpr rg::RoutineName<> BreakBarrier{"BreakBarrier"};
inline constexpr rg::RoutineName<> CrackBarrier{"CrackBarrier"};
inline constexpr rg::RoutineName<> DelayedDestory{"DelayedDestory"};
/// ZombieAIv2: the restart after reaching the player or a civilian.
inline constexpr rg::RoutineName<> VIPAttackRestart{"VIPAttackRestart"};
/// ZombieAI: the flames going out.
inline constexpr rg::RoutineName<> SlowFlameOff{"SlowFlameOff"};
/// AgentLinkMover: crossing the navigation mesh's jump links.
inline constexpr rg::RoutineName<> LinkLoop{"LinkLoop"};
}  // namespace routine

}  // namespace game
