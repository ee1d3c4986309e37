#pragma once
/// The audio module: clips (WAV files and synthesized sound descriptions), mixers with
/// groups, sources, the listener and the system that mixes them. Include this header to use
/// any of it.
///
/// Set-up on an engine (the game and every test do this once):
///     register_audio_types(engine.types());
///     engine.add_system<AudioSystem>(engine, AudioDeviceChoice::automatic, content_root);
/// Tests use AudioDeviceChoice::silent, which never initialises SDL.
///
/// Formats: WAV in wav_reader.hpp, sound descriptions in sound_description.hpp, mixers in
/// audio_mixer.hpp, and how components name clips and groups in audio_asset_fields.hpp.

#include "engine/audio/audio_asset_fields.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_library.hpp"
#include "engine/audio/audio_listener.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/audio/sound_description.hpp"
#include "engine/audio/spatial_gains.hpp"
#include "engine/audio/wav_reader.hpp"

namespace rg {

class TypeRegistry;

/// Registers the module's component types ("AudioSource", "AudioListener") with their fields.
void register_audio_types(TypeRegistry& types);

}  // namespace rg
