#pragma once
// StrobeLight: a beacon that stays dark for `delayBetweenPulses` seconds, then fires `pulses`
// flare pulses of `delayPulse` seconds each (one frame dark between them), and starts over.
// The flare is a LensFlare shown by enabling it; the beacon's Light beside it keeps shining.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class LensFlare;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class StrobeLight : public rg::Behaviour {
public:
    // --- set in the level editor ---
    /// Pulses in a burst [Limit: >= 0].
    int pulses = 3;
    /// Seconds one pulse lasts [Limit: >= 0].
    float delayPulse = 0.3f;
    /// Seconds of darkness between bursts [Limit: >= 0].
    float delayBetweenPulses = 2.0f;
    /// Shown during a pulse; optional.
    rg::Ref<rg::LensFlare> strobeFlare;

    // --- set by the code ---
    float t1 = 0.0f;  ///< seconds since the burst ended
    float t2 = 0.0f;  ///< seconds into the current pulse
    int pulseCount = 0;

    void update() override;

    static void describe(rg::TypeBuilder<StrobeLight>& t);

private:
    void show_flare(bool on);
};

}  // namespace game
