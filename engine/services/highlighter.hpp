#pragma once
/// Highlighter: makes an object flash between two colours, to point the player at it (a
/// pickup, a door to shoot open). Game code adds it at run time and destroys it (or calls
/// flash_off) when the hint has done its job.
///
/// Timing, in scaled game time (it freezes at time scale 0): flashing is switched on when the
/// component wakes (if `flash_on_start`) or by flash_on(); `delay` seconds later the tint
/// starts. From then on the tint ping-pongs: `start_colour` at the beginning of each flash,
/// `end_colour` half a flash later, back to `start_colour` at the end, blended linearly, with
/// `frequency` flashes per second. Before the delay, after flash_off, while the behaviour is
/// disabled or its object inactive, there is no tint (Color::clear()).
///
/// While flashing, the renderer tints every renderer of the object and below it by
/// `current_colour()` (see render_adjuster.hpp), read once per frame; nothing is computed per
/// update.

#include "engine/math/color.hpp"
#include "engine/render_data/render_adjuster.hpp"

namespace rg {

template <class T>
class TypeBuilder;

class Highlighter : public RenderAdjuster {
public:
    Color start_colour = Color::white();
    Color end_colour{1.0f, 0.85f, 0.2f, 1.0f};
    /// Seconds from switching on to the first flash [Limit: >= 0; less is taken as 0].
    float delay = 0.0f;
    /// Flashes per second [Limit: >= 0]; 0 holds `start_colour` while flashing.
    float frequency = 2.0f;
    /// Switch flashing on when the component wakes.
    bool flash_on_start = true;

    /// Switches flashing on now; the tint starts `delay` seconds from now. Calling it while
    /// flashing starts over (the delay runs again).
    void flash_on();
    /// Switches flashing off; the tint is gone from this frame on.
    void flash_off() { switched_on_ = false; }
    /// Switched on, the delay passed, and the behaviour active and enabled: a tint is applied.
    bool is_flashing() const;
    /// The tint to apply this frame, or Color::clear() for none.
    Color current_colour() const;

    void awake() override;
    /// While flashing: the tint `current_colour()`.
    void adjust_rendering(RenderAdjustment& adjustment) const override;

    static void describe(TypeBuilder<Highlighter>& t);

private:
    /// Scaled seconds since the flashing was switched on.
    double time_switched_on() const;

    double switched_on_at_ = 0.0;
    bool switched_on_ = false;
};

}  // namespace rg
