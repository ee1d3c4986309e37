/*
 * Finds the lowest-ranked zombie and the current target in one pass, then picks between them.
 */
#include "app/autopilot/threat.hpp"

#include <tuple>

namespace rg::app {

namespace {

/// Smaller is more dangerous.
auto threat_rank(const SeenZombie& z) { return std::make_tuple(z.countdown ? 0 : 1, z.to_goal, z.distance); }

}  // namespace

const SeenZombie* choose_target(const View& view, const GameObject* current) {
    const SeenZombie* best = nullptr;
    const SeenZombie* kept = nullptr;
    for (const SeenZombie& z : view.zombies) {
        if (current && z.object.get() == current) kept = &z;
        if (!best || threat_rank(z) < threat_rank(*best)) best = &z;
    }
    // If kept is set, so is best. They differ only when best has a countdown and kept has none.
    if (kept && kept->countdown == best->countdown) return kept;
    return best;
}

}  // namespace rg::app
