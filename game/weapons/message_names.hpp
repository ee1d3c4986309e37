#pragma once
// By-name messages and routines of weapons' behaviours, with who sends or starts each.

#include "engine/object/message_name.hpp"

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
}  // namespace routine

}  // namespace game
