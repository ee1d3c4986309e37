#pragma once
// Routines of waves' behaviours started by name.

#include "engine/object/message_name.hpp"

namespace game::routine {

/// PresidentController: the run to the aircraft, and boarding it.
inline constexpr rg::RoutineName<> EscapeRun{"EscapeRun"};
inline constexpr rg::RoutineName<> BoardPlane{"BoardPlane"};
/// DelayedWaveStart: lets the wave's children go one by one.
inline constexpr rg::RoutineName<> ReleaseChildren{"ReleaseChildren"};
/// EnemyWaveManager: the story and survival sequences, the fire pause between waves, the end
/// of a mission, the weapon progress, the announcement's hiding.
inline constexpr rg::RoutineName<> StorySequence{"StorySequence"};
inline constexpr rg::RoutineName<> PauseFire{"PauseFire"};
inline constexpr rg::RoutineName<> CompleteMission{"CompleteMission"};
inline constexpr rg::RoutineName<> ShowNextWeaponProgress{"ShowNextWeaponProgress"};
inline constexpr rg::RoutineName<> HideWaveText{"HideWaveText"};
inline constexpr rg::RoutineName<> SurvivalAnnouncement{"SurvivalAnnouncement"};
inline constexpr rg::RoutineName<> SpawnSurvivalWave{"SpawnSurvivalWave"};
/// AppearIFTT: the children's appearance after the set delay.
inline constexpr rg::RoutineName<> AppearAfterDelay{"AppearAfterDelay"};
/// Story: the briefing, and one message of it.
inline constexpr rg::RoutineName<> Briefing{"Briefing"};
inline constexpr rg::RoutineName<> ShowMessage{"ShowMessage"};

}  // namespace game::routine
