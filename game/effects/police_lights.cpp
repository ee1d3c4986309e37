/*
 * Steps two lights through an endless cycle of four equal waits. A single routine drives both, so
 * they cannot drift against each other.
 */
#include "game/effects/police_lights.hpp"

#include "engine/core/engine.hpp"
#include "engine/random/random.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/light.hpp"

namespace game {
namespace {

// An unset light is skipped while the waits still run, so a bar with one light keeps its rhythm.
void switch_light(rg::Ref<rg::Light>& light, bool on) {
    if (light) light->set_enabled(on);
}

}  // namespace

void PoliceLights::start() { start_routine(Flash()); }

rg::Routine PoliceLights::Flash() {
    // This wait stands before the loop: it shifts the phase once and leaves the cycle length
    // alone.
    co_await wait(engine().random().range(0.01f, 0.1f));
    for (;;) {
        switch_light(light1, true);
        co_await wait(flickerSpeed);
        switch_light(light1, false);
        co_await wait(flickerSpeed);
        switch_light(light2, true);
        co_await wait(flickerSpeed);
        switch_light(light2, false);
        co_await wait(flickerSpeed);
    }
}

void PoliceLights::describe(rg::TypeBuilder<PoliceLights>& t) {
    t.field("flickerSpeed", &PoliceLights::flickerSpeed).units("seconds").min(0);
    t.field("light1", &PoliceLights::light1);
    t.field("light2", &PoliceLights::light2);
}

}  // namespace game
