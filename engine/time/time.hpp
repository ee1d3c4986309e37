#pragma once
/// Game time: what behaviours read about the current frame.
///
/// The engine advances it; behaviours only read it (and set `time_scale`). Scaled time is game
/// time: it stops at time scale 0, and so do fixed steps and scaled waits. Unscaled time and
/// the wall clock go on. Every value is driven by the frame times the engine is given, so tests
/// and headless runs step time exactly; the wall clock comes from an injectable function.

#include <cstdint>
#include <functional>

namespace rg {

class Time {
public:
    /// Seconds since some fixed moment, for the few rules that use the real clock.
    using WallClock = std::function<double()>;

    /// Length of one fixed step in scaled seconds [Limit: > 0]; physics runs at this rate.
    static constexpr double fixed_step = 0.02;
    /// Longest scaled frame time the engine accepts; a longer hitch is clipped to this, so a
    /// stall does not run dozens of fixed steps in one frame.
    static constexpr double max_frame_time = 1.0 / 3.0;
    /// Slack when comparing game times: sums of frame times drift by rounding, and a wait
    /// of 0.5 s must end on the 30th frame of 1/60 s, not the 31st.
    static constexpr double epsilon = 1e-9;

    Time();

    /// Scaled seconds of the current frame (0 while time scale is 0). Inside `fixed_update`
    /// this reads the fixed step, as a behaviour's physics code expects.
    float delta_time() const { return static_cast<float>(in_fixed_step_ ? fixed_step : delta_); }
    /// Real seconds of the current frame, regardless of the time scale.
    float unscaled_delta_time() const { return static_cast<float>(unscaled_delta_); }
    /// Scaled seconds since the engine started (game time).
    double time() const { return in_fixed_step_ ? fixed_time_ : time_; }
    /// Unscaled seconds since the engine started.
    double unscaled_time() const { return unscaled_time_; }
    /// Scaled seconds since the active scene was loaded.
    double time_since_scene_load() const { return time_ - scene_load_time_; }
    /// Game time at which the current fixed step began.
    double fixed_time() const { return fixed_time_; }
    float fixed_delta_time() const { return static_cast<float>(fixed_step); }
    /// Frames begun since the engine started; the first frame is 1.
    std::uint64_t frame_count() const { return frame_count_; }

    /// Multiplier of scaled time [Limit: >= 0]; negative values are taken as 0.
    float time_scale() const { return time_scale_; }
    void set_time_scale(float scale) { time_scale_ = scale > 0.0f ? scale : 0.0f; }

    /// Real time of the wall clock, in seconds.
    double wall_clock() const { return clock_(); }
    void set_wall_clock(WallClock clock);

    // --- driven by the engine's frame loop ---
    /// Begins a frame of `unscaled_seconds` real time; returns the scaled time it adds.
    double begin_frame(double unscaled_seconds);
    /// Fixed-step bookkeeping: how many fixed steps are due now, and entering/leaving one.
    int fixed_steps_due();
    void enter_fixed_step();
    void leave_fixed_step();
    bool in_fixed_step() const { return in_fixed_step_; }
    void mark_scene_loaded() { scene_load_time_ = time_; }

private:
    double delta_ = 0.0;
    double unscaled_delta_ = 0.0;
    double time_ = 0.0;
    double unscaled_time_ = 0.0;
    double fixed_time_ = 0.0;
    double fixed_accumulator_ = 0.0;
    double scene_load_time_ = 0.0;
    std::uint64_t frame_count_ = 0;
    float time_scale_ = 1.0f;
    bool in_fixed_step_ = false;
    WallClock clock_;
};

}  // namespace rg
