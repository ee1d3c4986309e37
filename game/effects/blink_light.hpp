#pragma once
// BlinkLight: a light that pulses from dark to bright and back (`blinkSpeed` seconds each way)
// and, near the top of each pulse, flashes: its range grows along `StrobeCurve` and the strobe
// flare shows. Sits on an object with a Light; the flare is a LensFlare at the lamp (usually on
// the same object, switched off), shown by enabling it.

#include "engine/anim/animation_curve.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class Light;
class LensFlare;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class BlinkLight : public rg::Behaviour {
public:
    // --- set in the level editor ---
    /// Seconds from dark to bright (half a cycle) [Limit: > 0].
    float blinkSpeed = 1.0f;
    /// Enlarge the light and show the flare near the top of each pulse.
    bool withStrobe = true;
    /// Phase (0 to 1) from which the strobe acts.
    float strobeT = 0.95f;
    /// Strobe range factor; at start it becomes the light's range times this factor (metres).
    float strobeMax = 1.2f;
    /// Intensity at curve value 0.
    float minIntensisty = 0.4f;
    /// Intensity added per unit of curve value.
    float multIntensisty = 1.0f;
    /// Shown (enabled) during the strobe, hidden otherwise; optional.
    rg::Ref<rg::LensFlare> strobeFlare;
    /// Intensity over the phase 0 to 1.
    rg::AnimationCurve lightCurve;
    /// Range over the strobe part, read at (phase - strobeT) * 10.
    rg::AnimationCurve StrobeCurve;

    // --- set by the code ---
    /// Position in the pulse, 0 to `blinkSpeed` seconds.
    float timer = 0.0f;
    /// The pulse is rising.
    bool forward = true;
    /// The light's range at start, metres.
    float rangeDefault = 0.0f;

    void start() override;
    void update() override;

    static void describe(rg::TypeBuilder<BlinkLight>& t);

private:
    rg::Ref<rg::Light> light_;
};

}  // namespace game
