/*
 * Toggles a light at random intervals from one endless routine, which start() launches only if
 * own_light() found a Light.
 */
#include "game/effects/light_flickering.hpp"

#include "engine/core/engine.hpp"
#include "engine/random/random.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/light.hpp"
#include "game/effects/light_lookup.hpp"

namespace game {

void LightFlickering::start() {
    light_ = own_light(*this, "LightFlickering");
    if (light_) start_routine(Flicker());
}

rg::Routine LightFlickering::Flicker() {
    for (;;) {
        co_await wait(engine().random().range(minWaitTime, maxWaitTime));
        // The light can disappear during the wait, so the reference is tested after every resume;
        // once it is gone the routine ends for good.
        if (!light_) co_return;
        light_->set_enabled(!light_->enabled());
    }
}

void LightFlickering::describe(rg::TypeBuilder<LightFlickering>& t) {
    t.field("minWaitTime", &LightFlickering::minWaitTime).units("seconds").min(0);
    t.field("maxWaitTime", &LightFlickering::maxWaitTime).units("seconds").min(0);
}

}  // namespace game
