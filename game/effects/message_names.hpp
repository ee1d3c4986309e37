#pragma once
// By-name messages and routines of effects' behaviours.

#include "engine/object/message_name.hpp"

namespace game {

namespace msg {
/// SelfDestory: destroy this object after the given seconds. Sent by scene content (a clip
/// event, a level script) that wants a spent object gone.
inline constexpr rg::MessageName<float> SetDelfDestruct{"SetDelfDestruct"};
}  // namespace msg

namespace routine {
/// DeplayedParticleKill: the wait before the particle system stops.
inline constexpr rg::RoutineName<> KillParticleSystem{"KillParticleSystem"};
/// DeplayedParticleKill: the wait for the last particles, then the object's removal. Same text
/// as the zombie's body removal (enemies' routine::DelayedDestory).
inline constexpr rg::RoutineName<> ParticleDelayedDestory{"DelayedDestory"};
}  // namespace routine

}  // namespace game
