/*
 * Advances the scaled, unscaled and fixed clocks from the frame lengths passed in. begin_frame
 * banks scaled time, fixed_steps_due withdraws whole steps from it, and entering a step moves the
 * fixed clock on.
 */
#include "engine/time/time.hpp"

#include <algorithm>
#include <chrono>

namespace rg {

namespace {
double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Time::Time() : clock_(steady_seconds) {}

void Time::set_wall_clock(WallClock clock) { clock_ = clock ? std::move(clock) : WallClock(steady_seconds); }

double Time::begin_frame(double unscaled_seconds) {
    unscaled_seconds = std::max(0.0, unscaled_seconds);
    ++frame_count_;
    unscaled_delta_ = unscaled_seconds;
    unscaled_time_ += unscaled_seconds;
    // The clip comes after scaling: 0.2 s at scale 2 adds 1/3 s, not 0.4 s, while unscaled time
    // keeps the full 0.2 s.
    delta_ = std::min(unscaled_seconds * static_cast<double>(time_scale_), max_frame_time);
    time_ += delta_;
    fixed_accumulator_ += delta_;
    return delta_;
}

int Time::fixed_steps_due() {
    // A small tolerance keeps 0.02 s frames from drifting into an extra or missing step
    // through rounding of the accumulated sum.
    int steps = 0;
    // A banked 0.05 s gives two steps and leaves 0.01 s for later frames.
    while (fixed_accumulator_ + epsilon >= fixed_step) {
        fixed_accumulator_ -= fixed_step;
        ++steps;
    }
    // The tolerance can overdraw the bank by a hair; this drops the debt.
    if (fixed_accumulator_ < 0.0) fixed_accumulator_ = 0.0;
    return steps;
}

void Time::enter_fixed_step() {
    in_fixed_step_ = true;
    fixed_time_ += fixed_step;
}

void Time::leave_fixed_step() { in_fixed_step_ = false; }

}  // namespace rg
