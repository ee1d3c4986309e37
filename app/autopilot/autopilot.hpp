#pragma once
// The autopilot: a player that plays through the player's own controls. Each frame it looks
// (sight.hpp), picks a target by threat (a zombie with a breach countdown over its head first,
// then the nearest), waits its reaction time, turns towards the aim point at its turn rate
// (aim.hpp), fires while on target and not over a friend, aims down the sights at range, and
// reloads between waves and when the HUD shows the clip low, and throws a grenade at a group. With nothing in view it sweeps the view to find the next.
// The help pages of a first start it reads through first (help_closer.hpp).

#include <cstdint>
#include <memory>

#include "app/autopilot/aim.hpp"
#include "app/autopilot/help_closer.hpp"
#include "app/autopilot/player_controls.hpp"
#include "app/autopilot/sight.hpp"
#include "app/autopilot/skill.hpp"
#include "engine/object/ref.hpp"
#include "engine/random/random.hpp"

namespace rg {
class Engine;
}

namespace rg::app {

class Autopilot {
public:
    /// `skill` [Limit: 0 to 1]; `seed` gives its own aim errors (the game's random source is
    /// not touched, so the game plays as it would under a person's hand).
    Autopilot(double skill, std::uint64_t seed);

    /// One frame: sees `engine` (read only) and works `controls`. Call once per frame, in the
    /// input feed, after the devices' events; `dt` is the frame's step in seconds.
    void drive(rg::Engine& engine, PlayerControls& controls, double dt);

private:
    void set(PlayerControls& controls, int which, bool held);
    const SeenZombie* choose(const View& view);
    /// Holds the grenade button to charge the throw, then lets go, when a group is ahead.
    void grenade_at_group(const View& view, const SeenZombie& target, PlayerControls& controls, double dt);

    Skill skill_;
    rg::Random random_;
    LookAim aim_;
    HelpCloser help_;
    rg::Ref<rg::GameObject> target_;
    double on_target_for_ = 0.0;  ///< seconds since the current target was taken
    double idle_for_ = 0.0;       ///< seconds with nothing in view
    double burst_ = 0.0;          ///< seconds into the current burst
    float error_yaw_ = 0.0f, error_pitch_ = 0.0f;
    float sweep_ = 1.0f;
    bool reloaded_ = false;
    int fullest_clip_ = 0;          ///< the most rounds the HUD has shown: the clip's size
    double since_reload_ = 10.0;    ///< seconds since it last asked for a reload
    double grenade_held_ = -1.0;    ///< seconds the grenade button is held; < 0 when not
    bool held_[4] = {};
};

}  // namespace rg::app
