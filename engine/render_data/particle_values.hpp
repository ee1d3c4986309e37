#pragma once
/// Small value types the particle system is configured with, and how content files write them.
///
///   FloatRange      a number, or [min, max] for a value drawn uniformly between the two
///   ParticleBurst   {"time": 0.5, "count": 20, "cycles": 1, "interval": 0.1}
///   ColorGradient   [{"time": 0, "color": "#ffffff"}, {"time": 1, "color": [1, 0, 0, 0]}]
///
/// The codecs are in particle_values_codec.hpp.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/math/color.hpp"

namespace rg {

class Random;

/// A value drawn uniformly in [min, max] (both included); min == max is a constant.
struct FloatRange {
    float min = 0.0f;
    float max = 0.0f;

    static constexpr FloatRange constant(float v) { return {v, v}; }
    /// Draws one value; draws nothing from `random` when the range is a constant, so adding a
    /// constant setting does not shift the rest of the sequence.
    float draw(Random& random) const;
    friend bool operator==(const FloatRange&, const FloatRange&) = default;
};

/// A burst: `count` particles at `time` seconds into each cycle of the system, fired `cycles`
/// times `interval` seconds apart (cycles 0 means every `interval` until the cycle ends).
struct ParticleBurst {
    float time = 0.0f;     ///< seconds from the start of the system's cycle [Limit: >= 0]
    int count = 10;        ///< particles per firing [Limit: >= 0]
    int cycles = 1;        ///< firings per system cycle; 0 = repeat until the cycle ends
    float interval = 0.1f; ///< seconds between firings [Limit: > 0 when cycles != 1]
    friend bool operator==(const ParticleBurst&, const ParticleBurst&) = default;
};

struct ColorKey {
    float time = 0.0f;  ///< 0 (birth) to 1 (death)
    Color color;
    friend bool operator==(const ColorKey&, const ColorKey&) = default;
};

/// Colour over a particle's normalised age: linear between keys, held beyond the ends.
/// No keys reads white (no change).
struct ColorGradient {
    std::vector<ColorKey> keys;  ///< in time order (content files must write them so)

    Color evaluate(float t) const;
    friend bool operator==(const ColorGradient&, const ColorGradient&) = default;
};

/// Channel-wise product, for tinting a start colour by a gradient.
constexpr Color multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

enum class SimulationSpace { local, world };
enum class EmitterShape { point, sphere, cone, box };

constexpr std::array<std::pair<std::string_view, SimulationSpace>, 2> enum_entries(SimulationSpace) {
    return {{{"local", SimulationSpace::local}, {"world", SimulationSpace::world}}};
}
constexpr std::array<std::pair<std::string_view, EmitterShape>, 4> enum_entries(EmitterShape) {
    return {{{"point", EmitterShape::point},
             {"sphere", EmitterShape::sphere},
             {"cone", EmitterShape::cone},
             {"box", EmitterShape::box}}};
}

}  // namespace rg
