#pragma once
// Every key the game keeps in the preference store (engine().prefs()), with its fallback when
// absent. Keys are case-sensitive; numbered keys put the number in plain decimal straight after
// the fixed text ("checkpoint2", "CompletedLevel_3").

#include <string>
#include <string_view>

namespace game::pref_keys {

/// float: look sensitivity.
inline constexpr std::string_view Sensitivity = "Sensitivity";
inline constexpr float SensitivityDefault = 25.0f;

/// int: engine quality level index 0 to 2; when absent the front-end menu picks one from memory.
inline constexpr std::string_view QualitySetting = "QualitySetting";

/// int: 1 = fire button on the left, 0 = on the right.
inline constexpr std::string_view LeftHandMode = "LeftHandMode";
inline constexpr int LeftHandModeDefault = 1;

/// int, always 1: the first-run help screen was shown (only its presence matters).
inline constexpr std::string_view ShownHelp = "ShownHelp";
inline constexpr int ShownHelpValue = 1;

/// int: carousel index of the weapon selected last; absent: the carousel's own first selection.
inline constexpr std::string_view lastGunIndex = "lastGunIndex";

/// int: 1-based wave number of the mission's latest checkpoint wave; absent: start at wave 1.
inline std::string checkpoint(int level) { return "checkpoint" + std::to_string(level); }

/// int: score of the mission's latest completion; absent: never completed.
inline std::string CompletedLevel(int level) { return "CompletedLevel_" + std::to_string(level); }

}  // namespace game::pref_keys
