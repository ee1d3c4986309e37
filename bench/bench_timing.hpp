#pragma once
// Timing helpers shared by the benchmarks: the same-run ratios are medians of batches of the
// engine frame and its baselines, run in turns so machine noise hits every side alike.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

namespace rg_bench {

using Clock = std::chrono::steady_clock;

/// Nanoseconds `frames` calls of `frame` take in all.
template <class Frame>
double nanoseconds_for(Frame& frame, std::int64_t frames) {
    const auto begin = Clock::now();
    for (std::int64_t i = 0; i < frames; ++i) frame();
    return std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// The `fraction` quantile (0.99 for p99) by nearest rank: the smallest value that at least
/// that fraction of `values` do not exceed. `values` must not be empty.
inline double percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    const auto n = static_cast<double>(values.size());
    const auto rank = static_cast<std::size_t>(std::max(1.0, std::ceil(fraction * n)));
    return values[std::min(rank, values.size()) - 1];
}

/// Median nanoseconds per call of each frame function, from batches run in turns. About
/// `frames` calls of each in all, so the check costs about what the timed loop did.
template <class... Frames>
std::array<double, sizeof...(Frames)> median_frame_ns_in_turns(std::int64_t frames, Frames&... frame) {
    constexpr int batches = 15;
    const std::int64_t per_batch = std::max<std::int64_t>(1, frames / batches);
    std::array<std::vector<double>, sizeof...(Frames)> samples;
    for (int b = 0; b < batches; ++b) {
        std::size_t k = 0;
        ((samples[k++].push_back(nanoseconds_for(frame, per_batch) / static_cast<double>(per_batch))), ...);
    }
    std::array<double, sizeof...(Frames)> out{};
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = median(samples[k]);
    return out;
}

}  // namespace rg_bench
