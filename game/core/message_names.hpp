#pragma once
// By-name messages and routines of core's behaviours, and the messages lower folders send to
// objects whose receivers sit higher (the sender's folder may not include the receiver's, so
// the name is declared here, below both). Each with who sends it and who handles it.

#include "engine/object/message_name.hpp"

namespace game {

namespace msg {
/// Delayed call (`invoke(msg::ReloadLevel, 1.0)`): restart the level. Handled by GameManager,
/// and by the President, the civilians and Air Force One (waves), which call it on themselves.
inline constexpr rg::MessageName<> ReloadLevel{"ReloadLevel"};
/// Sent by a zombie killed while breaching to "#GameManager"; no receiver today (the kill
/// route is the EnemyKilled event), kept because levels may add one.
inline constexpr rg::MessageName<> KilledBreachingEnemy{"KilledBreachingEnemy"};
/// Sent by a dying zombie (enemies) to the node that asked to hear of it; handled by
/// AppearIFTT (waves), which releases its children.
inline constexpr rg::MessageName<> ObjectDeactivated{"ObjectDeactivated"};
/// Sent by a zombie killed while attacking (enemies) to its breach countdown (waves' GUICountDown
/// object); nothing handles it today, so the countdown goes with the zombie.
inline constexpr rg::MessageName<> Stop{"Stop"};
}  // namespace msg

namespace routine {
/// GameWin: the farewell's lines, then the farewell itself.
inline constexpr rg::RoutineName<> LineRoutine{"LineRoutine"};
inline constexpr rg::RoutineName<> FarewellRoutine{"FarewellRoutine"};
/// PooledObject: returns the object to its pool after its life span.
inline constexpr rg::RoutineName<> ReturnAfterLifeSpan{"ReturnAfterLifeSpan"};
/// GameManager: the first-run help screen, the checkpoint notice, the reload sequence.
inline constexpr rg::RoutineName<> HelpRoutine{"HelpRoutine"};
inline constexpr rg::RoutineName<> CheckpointRoutine{"CheckpointRoutine"};
inline constexpr rg::RoutineName<> ReloadRoutine{"ReloadRoutine"};
}  // namespace routine

}  // namespace game
