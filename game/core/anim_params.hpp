#pragma once
// Every animator parameter the game's code sets, as the animator controllers under
// content/ name them. Exact case; the kind (trigger, bool, float) is the controller's.

#include <array>
#include <string_view>

namespace game::anim_params {

/// Trigger: a zombie starts walking.
inline constexpr std::string_view Walk = "Walk";
/// Trigger: a zombie takes a jump link.
inline constexpr std::string_view Jump = "Jump";
/// Trigger: a zombie attacks.
inline constexpr std::string_view Attack = "Attack";
/// Trigger: killed by a shot to the head.
inline constexpr std::string_view Headshot = "Headshot";
/// Trigger: killed by a shot (also the President's and a civilian's death).
inline constexpr std::string_view Shot = "Shot";
/// Trigger: hit and still standing.
inline constexpr std::string_view TakeHit = "Take Hit";
/// Trigger: killed by a grenade.
inline constexpr std::string_view KilledGrenade = "KilledGrenade";
/// Bool: the newer zombie is dead (holds it in its death states).
inline constexpr std::string_view Killed = "Killed";
/// Float, metres per second: the newer zombie's agent speed.
inline constexpr std::string_view AgentSpeed = "AgentSpeed";
/// Float, metres per second: the older zombie's agent speed.
inline constexpr std::string_view Speed = "Speed";
/// Trigger: the President runs.
inline constexpr std::string_view Run = "Run";
/// Trigger: a figure of the farewell scene waves.
inline constexpr std::string_view Wave = "Wave";
/// Trigger: the key-driven rifle (Gun, weapons) fires a shot.
inline constexpr std::string_view GunFire = "Fire";

/// Bools of every animated weapon's controller (Gun_Controller, weapons), one per state flag of
/// the same name: true raises the action, false lets the controller leave it. "PutAway" is in
/// every weapon's controller but no code writes it.
namespace weapon {
inline constexpr std::string_view Idle = "Idle";
inline constexpr std::string_view Move = "Move";
inline constexpr std::string_view Reload = "Reload";
inline constexpr std::string_view Fire = "Fire";
inline constexpr std::string_view EmptyReload = "EmptyReload";
inline constexpr std::string_view FastMove = "FastMove";
inline constexpr std::string_view ZoomIdle = "ZoomIdle";
inline constexpr std::string_view ZoomMove = "ZoomMove";
inline constexpr std::string_view ZoomFire = "ZoomFire";
inline constexpr std::string_view MeleeAttack = "MeleeAttack";
inline constexpr std::string_view Crouch = "Crouch";
inline constexpr std::string_view ZoomCrouch = "ZoomCrouch";
inline constexpr std::string_view Jump = "Jump";
inline constexpr std::string_view Select = "Select";
inline constexpr std::string_view PutAway = "PutAway";
inline constexpr std::string_view DryFire = "DryFire";
inline constexpr std::string_view AltToAndFrom = "AltToAndFrom";
inline constexpr std::string_view AltFire = "AltFire";
inline constexpr std::string_view AltZoomFire = "AltZoomFire";
inline constexpr std::string_view ReloadLoop = "ReloadLoop";
inline constexpr std::string_view EndReload = "EndReload";
inline constexpr std::string_view AlternateTo = "AlternateTo";
inline constexpr std::string_view AlternateFrom = "AlternateFrom";
inline constexpr std::string_view GrenadeThrow = "GrenadeThrow";
/// Every one of the above, in the order of the state flags.
inline constexpr std::array<std::string_view, 24> all{
    Idle,        Move,       Reload,    Fire,        EmptyReload,   FastMove,
    ZoomIdle,    ZoomMove,   ZoomFire,  MeleeAttack, Crouch,        ZoomCrouch,
    Jump,        Select,     PutAway,   DryFire,     AltToAndFrom,  AltFire,
    AltZoomFire, ReloadLoop, EndReload, AlternateTo, AlternateFrom, GrenadeThrow};
}  // namespace weapon

/// States of layer 0 of every animated weapon's controller that the weapon's parameter rows
/// are gated on (a row is skipped while its state plays).
namespace weapon_states {
inline constexpr std::string_view Reload = "Reload";
inline constexpr std::string_view EmptyReload = "EmptyReload";
inline constexpr std::string_view ZoomFire = "ZoomFire";
inline constexpr std::string_view AltZoomFire = "AltZoomFire";
inline constexpr std::string_view Fire = "Fire";
}  // namespace weapon_states

}  // namespace game::anim_params
