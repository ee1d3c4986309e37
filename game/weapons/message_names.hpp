#pragma once
// By-name messages and routines of weapons' behaviours, with who sends or starts each.

#include "engine/object/message_name.hpp"

namespace rg {
class AudioSource;
}  // namespace rg

namespace game {

namespace msg {
/// Delayed call of BulletHit on itself, 0.1 s after it is made: switch its collider on.
inline constexpr rg::MessageName<> TurnOnCollider{"TurnOnCollider"};
}  // namespace msg

namespace routine {
/// Grenade and Grenade2: the spent grenade's removal after the given seconds (3 s for Grenade,
/// the blast sound's length for Grenade2). Same text as the zombie's body removal
/// (enemies' routine::DelayedDestory), which takes no argument.
inline constexpr rg::RoutineName<float> GrenadeDelayedDestory{"DelayedDestory"};
/// Grenade2: the fuse, then the detonation.
inline constexpr rg::RoutineName<> GrenadeExplode{"GrenadeExplode"};
/// The key-driven weapons (ClipWeapon): removes a temporary sound's source after its clip.
inline constexpr rg::RoutineName<rg::AudioSource*> DestoryAudioAfterPlay{"DestoryAudioAfterPlay"};
/// Gun and Launcher: the wait over the reload sound, then the refill.
inline constexpr rg::RoutineName<> ReloadAction{"ReloadAction"};
/// Rocket: the motor's burn, then gravity.
inline constexpr rg::RoutineName<> RocketMotor{"RocketMotor"};
/// Rocket: the spent rocket's removal after the given seconds (its blast sound's length).
inline constexpr rg::RoutineName<float> RocketDelayedDestory{"DelayedDestory"};
}  // namespace routine

}  // namespace game
