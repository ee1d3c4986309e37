/*
 * Derives a flashing tint from the clock alone: switching on stores a timestamp, and each query
 * works out the elapsed time afresh, so there is no phase to advance. is_flashing gates both the
 * colour and the renderer hook, which leaves the adjustment's tint untouched when nothing flashes.
 */
#include "engine/services/highlighter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"

namespace rg {

void Highlighter::awake() {
    if (flash_on_start) flash_on();
}

void Highlighter::flash_on() {
    switched_on_ = true;
    switched_on_at_ = engine().time().time();
}

double Highlighter::time_switched_on() const { return engine().time().time() - switched_on_at_; }

bool Highlighter::is_flashing() const {
    if (!switched_on_ || !is_active_and_enabled()) return false;
    // The epsilon keeps rounding in the summed frame times from holding back the first flash by a
    // frame.
    return time_switched_on() + Time::epsilon >= std::max(delay, 0.0f);
}

Color Highlighter::current_colour() const {
    if (!is_flashing()) return Color::clear();
    if (frequency <= 0.0f) return start_colour;
    double flashes = std::max(time_switched_on() - std::max(delay, 0.0f), 0.0) * frequency;
    // Slack so a time that lands on a flash boundary by rounding reads as that boundary.
    double phase = flashes + Time::epsilon - std::floor(flashes + Time::epsilon);
    // Triangle wave: at frequency 2, 0.125 s past the delay gives phase 0.25 and blend 0.5; 0.375
    // s gives phase 0.75 and blend 0.5 again, on the way back.
    double blend = phase < 0.5 ? 2.0 * phase : 2.0 - 2.0 * phase;
    return lerp(start_colour, end_colour, static_cast<float>(blend));
}

void Highlighter::adjust_rendering(RenderAdjustment& adjustment) const {
    if (is_flashing()) adjustment.tint = current_colour();
}

void Highlighter::describe(TypeBuilder<Highlighter>& t) {
    t.field("start_colour", &Highlighter::start_colour);
    t.field("end_colour", &Highlighter::end_colour);
    t.field("delay", &Highlighter::delay).units("seconds").min(0);
    t.field("frequency", &Highlighter::frequency).units("flashes per second").min(0);
    t.field("flash_on_start", &Highlighter::flash_on_start);
    t.method("FlashOn", &Highlighter::flash_on);
    t.method("FlashOff", &Highlighter::flash_off);
}

}  // namespace rg
