#pragma once
// Every animator parameter the game's code sets, as the animator controllers under
// content/ name them. Exact case; the kind (trigger, bool, float) is the controller's.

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

}  // namespace game::anim_params
