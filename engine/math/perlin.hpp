#pragma once
/// Perlin noise: smooth, repeatable pseudo-random values over a plane, for things that should
/// drift rather than jump (a hovering aircraft's bob, a sign's flutter).

namespace rg {

/// Two-dimensional gradient noise at (x, y), in [0, 1].
///
/// - Smooth: continuous with continuous first derivatives; neighbouring inputs give
///   neighbouring values, so stepping x by a frame's time traces a gentle wave.
/// - Every whole-number point (the lattice) reads exactly 0.5; values wander above and below
///   between them, their average over a long stretch near 0.5.
/// - Fixed: the same input always gives the same value, on every machine and in every run (no
///   seed, no state); the pattern repeats every 256 units along either axis.
/// - Non-finite inputs read 0.5.
/// Pure function, safe from any thread.
float perlin_noise(float x, float y);

}  // namespace rg
