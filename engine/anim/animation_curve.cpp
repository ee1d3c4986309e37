/*
 * Evaluates keyframed curves as cubic Hermite segments. The constructor and add_key() both keep
 * keys_ in ascending time order, and evaluate() depends on that: it maps the time into the key
 * span with wrap_time(), finds the segment by binary search, then blends the segment's two values
 * and two slopes.
 */
#include "engine/anim/animation_curve.hpp"

#include <algorithm>
#include <cmath>

namespace rg {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::linear(float t0, float v0, float t1, float v1) {
    // From (0, 1) to (2, 5) the slope is 2 at both keys, which makes the cubic a straight line.
    // Equal times would divide by zero, so they get slope 0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::constant(float value) { return AnimationCurve({{0.0f, value, 0.0f, 0.0f}}); }

AnimationCurve AnimationCurve::ease_in_out(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

std::size_t AnimationCurve::add_key(const Keyframe& key) {
    // upper_bound places the new key after existing keys of the same time, the same tie order as
    // the constructor's stable sort.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<std::size_t>(index);
}

// Needs at least one key; evaluate() returns early for an empty curve.
float AnimationCurve::wrap_time(float t) const {
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    const float span = end - start;
    const bool before = t < start;
    if (!before && t <= end) return t;
    const WrapMode mode = before ? pre_wrap : post_wrap;
    // A zero span cannot repeat, and fmod by 0 would give NaN, so it clamps whatever the mode.
    if (mode == WrapMode::clamp || !(span > 0.0f)) return before ? start : end;
    if (mode == WrapMode::loop) {
        // fmod keeps the sign of its first argument, hence the shift: with keys from 0 to 2, t =
        // -0.5 gives -0.5, then 1.5.
        float r = std::fmod(t - start, span);
        if (r < 0.0f) r += span;
        return start + r;
    }
    // Ping-pong: one period is forwards then backwards over the key span.
    float r = std::fmod(t - start, 2.0f * span);
    if (r < 0.0f) r += 2.0f * span;
    // With keys from 0 to 2, t = 3 gives r = 3, which is 1 into the way back, so it reads time 1.
    return r <= span ? start + r : end - (r - span);
}

float AnimationCurve::evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (keys_.size() == 1 || !std::isfinite(t)) return keys_.front().value;
    t = wrap_time(t);
    // First key strictly after t; the segment is the one before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), t, [](float x, const Keyframe& k) { return x < k.time; });
    if (next == keys_.begin()) return keys_.front().value;
    if (next == keys_.end()) return keys_.back().value;
    const Keyframe& a = *(next - 1);
    const Keyframe& b = *next;
    const float dt = b.time - a.time;
    if (!(dt > 0.0f)) return b.value;
    if (!std::isfinite(a.out_tangent) || !std::isfinite(b.in_tangent)) return a.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per time unit while s runs from 0 to 1, so dt scales them to the
    // segment.
    return h00 * a.value + h10 * dt * a.out_tangent + h01 * b.value + h11 * dt * b.in_tangent;
}

}  // namespace rg
