#pragma once
// The game's wall clock in a run of the program: the run's unscaled time. It keeps pace with
// the real clock in a window (frames are timed by it), and with it a headless run, a recording
// and its replay see the same times: the grenade's throw gap, timed by the wall clock, falls
// the same way in all of them however fast the frames really ran.

namespace rg {
class Engine;
}

namespace rg::app {

/// Sets `engine`'s wall clock to its unscaled time. Call once at set-up.
void use_run_time_as_wall_clock(rg::Engine& engine);

}  // namespace rg::app
