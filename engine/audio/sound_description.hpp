#pragma once
/// Sound descriptions: small JSON files (".sound.json", comments allowed) from which the game
/// synthesizes its own sounds, so it ships no recorded audio.
///
///     {"sound": "GunShot",            // name, required, not empty
///      "length": 0.25,                // seconds, in (0, 30], required
///      "sample_rate": 48000,          // integer in [8000, 192000], default 48000
///      "seed": 7,                     // noise seed, integer in [0, 4294967295], default 1
///      "gain": 1.0,                   // applied to the sum of the layers, [0, 4], default 1
///      "layers": [                    // one to 16 layers, summed
///        {"wave": "noise",            // sine, square, saw, triangle or noise (required)
///         "freq": [120, 40],          // Hz: a number, or [start, end] for a sweep; required for
///                                     // every wave but noise (which takes none); each in
///                                     // (0, sample_rate / 2]
///         "gain": 0.8,                // [0, 4], default 1
///         "start": 0.0,               // seconds into the sound the layer begins, [0, length)
///         "duration": 0.2,            // seconds the layer lasts, > 0, default: to the end
///         "duty": 0.5,                // square only: fraction of the cycle that is high, (0, 1)
///         "lowpass": 2000,            // Hz, optional one-pole low-pass on the layer, > 0
///         "envelope": {"attack": 0.001, "decay": 0.2, "sustain": 0, "release": 0}}]}
///
/// Sweeps are geometric (equal musical steps per second), from the layer's start to its end.
/// The envelope is linear in each part: from 0 up to 1 over `attack`, down to `sustain` over
/// `decay`, held, then down to 0 over the last `release` seconds of the layer (all seconds >= 0,
/// sustain in [0, 1]). `sustain` defaults to 0 when a decay is given (a struck sound that dies
/// away) and to 1 otherwise; a layer without an envelope plays at full gain throughout. Noise
/// is white noise from a fixed generator seeded by `seed` and the layer's index, so a
/// description always gives the same samples. The sum is clamped to [-1, 1]. The clip is mono.
///
/// Unknown members are refused so typos show at once. A bad description is refused with one
/// message "<file>: <JSON pointer>: <reason>" ("/" for the whole document), or
/// "<file>: line L, column C: ..." for a syntax error. Safe for any bytes; never throws.

#include <string_view>

#include "engine/audio/audio_clip.hpp"

namespace rg {

/// Builds the clip that the description `text` describes; `file` names it in messages.
AudioClipResult synthesize_sound(std::string_view text, std::string_view file);

}  // namespace rg
