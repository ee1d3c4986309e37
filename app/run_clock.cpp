/*
 * The wall clock becomes a callback that reads the engine's unscaled time when asked.
 */
#include "app/run_clock.hpp"

#include "engine/core/engine.hpp"
#include "engine/time/time.hpp"

namespace rg::app {

void use_run_time_as_wall_clock(rg::Engine& engine) {
    rg::Engine* e = &engine;
    engine.time().set_wall_clock([e] { return e->time().unscaled_time(); });
}

}  // namespace rg::app
