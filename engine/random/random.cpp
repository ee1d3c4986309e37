/*
 * Produces repeatable random numbers from one 64-bit state that next_u32 advances a step at a
 * time. The other draws build on next_u32, so they all share a single sequence. The integer range
 * and the shape methods redraw rejected values and so use a varying number of steps, while an
 * empty integer range uses none.
 */
#include "engine/random/random.hpp"

#include <cmath>

namespace rg {

void Random::reseed(std::uint64_t seed) {
    seed_ = seed;
    state_ = 0;
    // The increment must be odd for the generator to pass through every 64-bit state; seed 5 gives
    // 11.
    inc_ = (seed << 1u) | 1u;
    next_u32();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    next_u32();
}

std::uint32_t Random::next_u32() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask turns a left shift of 32 into 0 when rot is 0, since shifting by the full width is
    // undefined.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Lemire's nearly divisionless method: unbiased for any span.
    auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
    std::uint64_t m = std::uint64_t(next_u32()) * span;
    auto low = static_cast<std::uint32_t>(m);
    if (low < span) {
        // This is 2^32 mod span, the number of low values to reject so that each result is equally
        // likely; span 6 gives 4.
        std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = std::uint64_t(next_u32()) * span;
            low = static_cast<std::uint32_t>(m);
        }
    }
    return static_cast<int>(lo + static_cast<std::int64_t>(m >> 32u));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
    return static_cast<float>(next_u32() >> 8u) / 16777215.0f;
}

float Random::range(float lo, float hi) {
    float t = value();
    float v = lo + (hi - lo) * t;
    // Guard the ends against rounding so the bounds hold exactly.
    float mn = lo < hi ? lo : hi, mx = lo < hi ? hi : lo;
    return v < mn ? mn : (v > mx ? mx : v);
}

glm::vec3 Random::inside_unit_sphere() {
    for (;;) {
        glm::vec3 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec3 Random::on_unit_sphere() {
    for (;;) {
        glm::vec3 p = inside_unit_sphere();
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Points very near the centre are redrawn, as dividing by a tiny length would lose the
        // direction.
        if (len > 1e-4f) return p / len;
    }
}

glm::vec2 Random::inside_unit_circle() {
    for (;;) {
        glm::vec2 p(range(-1.0f, 1.0f), range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

}  // namespace rg
