/*
 * Drives a flare from two timers and a counter, all advanced in update(). Until t1 passes
 * delayBetweenPulses nothing else moves; then t2 times single pulses and pulseCount decides when
 * the burst is over and the wait begins again.
 */
#include "game/effects/strobe_light.hpp"

#include "engine/core/engine.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/lens_flare.hpp"
#include "engine/time/time.hpp"

namespace game {

void StrobeLight::show_flare(bool on) {
    if (strobeFlare) strobeFlare->set_enabled(on);
}

void StrobeLight::update() {
    const float dt = engine().time().delta_time();
    t1 += dt;
    if (t1 <= delayBetweenPulses) return;
    t2 += dt;
    // The frame that reaches the pulse's end is the dark one. With 0.3 s pulses and 0.2 s frames,
    // the flare shows at t2 = 0.2 and hides at 0.4; the overshoot is dropped.
    if (t2 < delayPulse) {
        show_flare(true);
    } else {
        show_flare(false);
        t2 = 0.0f;
        ++pulseCount;
    }
    // With pulses at 0 this holds at once and hides the flare again within the same call.
    if (pulseCount >= pulses) {
        show_flare(false);
        t1 = 0.0f;
        pulseCount = 0;
    }
}

void StrobeLight::describe(rg::TypeBuilder<StrobeLight>& t) {
    t.field("pulses", &StrobeLight::pulses).min(0);
    t.field("delayPulse", &StrobeLight::delayPulse).units("seconds").min(0);
    t.field("delayBetweenPulses", &StrobeLight::delayBetweenPulses).units("seconds").min(0);
    t.field("strobeFlare", &StrobeLight::strobeFlare);
    t.field("t1", &StrobeLight::t1).units("seconds");
    t.field("t2", &StrobeLight::t2).units("seconds");
    t.field("pulseCount", &StrobeLight::pulseCount);
}

}  // namespace game
