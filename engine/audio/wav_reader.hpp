#pragma once
/// Reading WAV files into clips.
///
/// Accepted: RIFF/WAVE with a "fmt " chunk before the "data" chunk; integer PCM of 8 (unsigned),
/// 16, 24 or 32 bits, or 32-bit IEEE float; WAVE_FORMAT_EXTENSIBLE carrying either of those;
/// mono or stereo; 8000 to 192000 frames per second. Other chunks are skipped (chunks are padded
/// to an even size, as RIFF requires). A trailing partial frame is dropped. Float samples are
/// clamped to [-1, 1], and NaN or infinite ones read as 0.
///
/// Anything else is refused with one message "<file>: <reason>", for example
/// "sounds/shot.wav: data chunk runs past the end of the file". Safe for any bytes; never throws.

#include <string_view>

#include "engine/audio/audio_clip.hpp"

namespace rg {

/// Longest clip a WAV file may hold, in frames (ten minutes at 48 kHz).
inline constexpr std::size_t max_wav_frames = 10u * 60u * 48000u;

/// Decodes the bytes of a WAV file; `file` names it in the clip and in messages.
AudioClipResult read_wav(std::string_view bytes, std::string_view file);

}  // namespace rg
