/*
 * Drives a light's intensity, and optionally its range and a flare, from one timer that runs back
 * and forth between 0 and blinkSpeed. Each update moves the timer, turns it into a phase from 0 to
 * 1, reads the curves at that phase and reverses at either end.
 */
#include "game/effects/blink_light.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/animation_curve_codec.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/lens_flare.hpp"
#include "engine/render_data/light.hpp"
#include "engine/time/time.hpp"
#include "game/effects/light_lookup.hpp"

namespace game {

void BlinkLight::start() {
    light_ = own_light(*this, "BlinkLight");
    if (!light_) return;
    rangeDefault = light_->range;
    // Rewrites the field in place from factor to metres: a range of 10 and a factor of 1.2 give
    // 12. Running this twice would multiply by the range again.
    strobeMax = light_->range * strobeMax;
}

void BlinkLight::update() {
    // Written as a negated comparison so that NaN is turned away along with zero and negatives,
    // before the divisions below.
    if (!light_ || !(blinkSpeed > 0.0f)) return;
    // A hitch longer than a whole half-cycle moves the pulse by what is left over, so the
    // timer never overshoots by more than one half-cycle.
    const float step = std::fmod(engine().time().delta_time(), blinkSpeed);
    timer = forward ? std::min(timer + step, blinkSpeed) : std::max(timer - step, 0.0f);

    const float phase = timer / blinkSpeed;
    if (withStrobe) {
        if (phase >= strobeT) {
            // With strobeT 0.95 the peak phase 1 reads the curve at 0.5. If the curve gives 0.5
            // there, a range of 10 with strobeMax 12 becomes 16.
            light_->range = rangeDefault + StrobeCurve.evaluate((phase - strobeT) * 10.0f) * strobeMax;
            if (strobeFlare) strobeFlare->set_enabled(true);
        }
        // At exactly strobeT this wins: the flash starts just past it.
        if (phase <= strobeT) {
            light_->range = rangeDefault;
            if (strobeFlare) strobeFlare->set_enabled(false);
        }
    }
    light_->intensity = minIntensisty + lightCurve.evaluate(phase) * multIntensisty;

    // The clamping above makes the timer land exactly on an end, which is what this test relies
    // on.
    if (timer <= 0.0f || timer >= blinkSpeed) forward = !forward;
}

void BlinkLight::describe(rg::TypeBuilder<BlinkLight>& t) {
    t.field("blinkSpeed", &BlinkLight::blinkSpeed).units("seconds").above(0);
    t.field("withStrobe", &BlinkLight::withStrobe);
    t.field("strobeT", &BlinkLight::strobeT).range(0, 1);
    t.field("strobeMax", &BlinkLight::strobeMax);
    t.field("minIntensisty", &BlinkLight::minIntensisty);
    t.field("multIntensisty", &BlinkLight::multIntensisty);
    t.field("strobeFlare", &BlinkLight::strobeFlare);
    t.field("lightCurve", &BlinkLight::lightCurve);
    t.field("StrobeCurve", &BlinkLight::StrobeCurve);
    t.field("timer", &BlinkLight::timer).units("seconds").min(0);
    t.field("forward", &BlinkLight::forward);
}

}  // namespace game
