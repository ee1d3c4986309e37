#pragma once
/// AnimationCurve: a float over time made of keyframes joined by cubic Hermite segments.
///
/// Each key has a time (seconds, or any unit the user picks), a value and two slopes: the
/// in-tangent (slope arriving from the previous key) and the out-tangent (slope leaving towards
/// the next key), both in value units per time unit. A non-finite tangent makes its segment a
/// step that holds the earlier key's value. Outside the keys, the wrap modes decide: clamp holds
/// the end value, loop repeats the key span, ping-pong plays it forwards then backwards.
/// An empty curve reads 0 everywhere; a one-key curve reads that key's value everywhere.

#include <cstddef>
#include <vector>

namespace rg {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float in_tangent = 0.0f;
    float out_tangent = 0.0f;
    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

enum class WrapMode { clamp, loop, ping_pong };

class AnimationCurve {
public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time (equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// A straight line from (t0, v0) to (t1, v1), clamped outside.
    static AnimationCurve linear(float t0, float v0, float t1, float v1);
    /// The same value at every time.
    static AnimationCurve constant(float value);
    /// Flat at both ends, smooth in between (zero tangents).
    static AnimationCurve ease_in_out(float t0, float v0, float t1, float v1);

    /// The value at time `t`; non-finite `t` reads as the first key's value.
    float evaluate(float t) const;

    /// Inserts a key at its place by time; returns its index.
    std::size_t add_key(const Keyframe& key);
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    /// Time of the first and last key (0 for an empty curve).
    float start_time() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float end_time() const { return keys_.empty() ? 0.0f : keys_.back().time; }

    WrapMode pre_wrap = WrapMode::clamp;   ///< before the first key
    WrapMode post_wrap = WrapMode::clamp;  ///< after the last key

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    float wrap_time(float t) const;
    std::vector<Keyframe> keys_;
};

}  // namespace rg
