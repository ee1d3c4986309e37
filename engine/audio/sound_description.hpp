#pragma once
/// Sound descriptions: small JSON files (".sound.json", comments allowed) from which the game
/// synthesizes its own sounds, so it ships no recorded audio.
///
///     {"sound": "GunShot",            // name, required, not empty
///      "length": 0.25,                // seconds, in (0, 30], required
///      "sample_rate": 48000,          // integer in [8000, 192000], default 48000
///      "seed": 7,                     // noise seed, integer in [0, 4294967295], default 1
///      "gain": 1.0,                   // applied to the sum of the layers, [0, 4], default 1
///      "loop_crossfade": 2.0,         // seconds, [0, length / 2], default 0: for a loop, see below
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
///         "envelope": {"attack": 0.001, "decay": 0.2, "sustain": 0, "release": 0},
///         "repeat": {"every": 0.5,    // seconds between hits, (0, 30], required in a repeat
///                    "count": 8},     // hits in all, integer [1, 4096], default: as many as
///                                     // start before the end of the sound (at most 4096)
///         "notes": [220, 0, 261.63]}]} // Hz, instead of freq: one per hit, cycling; 0 is a
///                                     // rest; 1 to 1024 of them, each in [0, sample_rate / 2]
///
/// Sweeps are geometric (equal musical steps per second), from the layer's start to its end.
/// The envelope is linear in each part: from 0 up to 1 over `attack`, down to `sustain` over
/// `decay`, held, then down to 0 over the last `release` seconds of the layer (all seconds >= 0,
/// sustain in [0, 1]). `sustain` defaults to 0 when a decay is given (a struck sound that dies
/// away) and to 1 otherwise; a layer without an envelope plays at full gain throughout. Noise
/// is white noise from a fixed generator seeded by `seed` and the layer's index, so a
/// description always gives the same samples. The sum is clamped to [-1, 1]. The clip is mono.
///
/// A `repeat` plays the layer again every `every` seconds from its `start`, each hit lasting
/// `duration` with its own envelope (and sweep): a drum, a pulse, or with `notes` a tune at a
/// tempo. Hits past the end of the sound are cut off. With `loop_crossfade` the layers are
/// rendered that many seconds past `length` and the overhang is crossfaded onto the start
/// (fading in the start as the overhang fades out), so the clip loops without a step at its
/// seam; meant for steady beds (wind, hum), since the start's own attack is faded under.
/// In a loop, a layer without a `duration` and a repeat without a `count` run on through that
/// overhang.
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
