#pragma once
// How well the autopilot plays: one number from 0 (a beginner) to 1 (a very good player) sets
// how fast it reacts, how fast it turns, how well it aims and where on the body.

namespace rg::app {

struct Skill {
    /// Seconds from a new target coming into view to the first turn towards it.
    double reaction;
    /// Highest turn rate, degrees per second.
    float turn_rate;
    /// Spread of the aim error, degrees (drawn again for each target and now and then).
    float aim_error;
    /// Height of the aim point over the zombie's origin, metres (the head line is 3.3): the belly
    /// for a beginner, never higher than the chest (2.8) below skill 0.88, the head from there.
    float aim_height;
    /// Angle off the aim point within which it pulls the trigger, degrees.
    float fire_cone;

    /// [Limit: 0 to 1]; values outside are clamped.
    static Skill at(double s);
};

}  // namespace rg::app
