#pragma once
/// The engine's one source of randomness, seedable so a run is a pure function of its seed.
///
/// Integer draws include the lower bound and exclude the upper one; float draws include both.
/// The generator is PCG32 with its own mapping to ranges, so the sequence for a seed is the same
/// with every compiler and standard library.

#include <cstdint>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace rg {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { reseed(seed); }

    /// Restarts the sequence; the same seed always gives the same sequence.
    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }
    /// Where the sequence stands (the generator's state and stream): equal for two generators
    /// exactly when their next numbers are equal. The state hash reads it.
    std::uint64_t state() const { return state_; }
    std::uint64_t stream() const { return inc_; }

    /// Uniform 32-bit value.
    std::uint32_t next_u32();
    /// Integer in [lo, hi); returns lo when hi <= lo.
    int range(int lo, int hi);
    /// Float in [lo, hi], both ends included; bounds may be given in either order.
    float range(float lo, float hi);
    /// Float in [0, 1], both ends included.
    float value();
    /// Point inside (or on) the unit sphere / circle; direction on the unit sphere.
    glm::vec3 inside_unit_sphere();
    glm::vec3 on_unit_sphere();
    glm::vec2 inside_unit_circle();

private:
    std::uint64_t seed_ = 0;
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace rg
