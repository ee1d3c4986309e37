#pragma once
// Every asset the game's code loads by a fixed name (not named by any field): templates and
// scenes, as `Assets::resolve` and the scene manager take them. Types that load one declare it
// with `t.requires_asset(...)` so the content check proves it is there.

#include <string_view>

namespace game::asset_names {

/// Template: the breach countdown a zombie shows over its head while it attacks.
inline constexpr std::string_view CountdownTemplate = "Prefabs/Countdown";
/// Mixer: the game's master mixer; the key-driven rifle (Gun) plays through its "GunFX" group.
inline constexpr std::string_view MasterAudioMixer = "sounds/MasterAudioMixer";
/// Group of MasterAudioMixer that every rifle sound goes through.
inline constexpr std::string_view GunFXGroup = "GunFX";
/// Scene: the farewell after the last mission.
inline constexpr std::string_view GameWinScene = "Game Win";

}  // namespace game::asset_names
