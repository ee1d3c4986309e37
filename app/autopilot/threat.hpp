#pragma once
/// The autopilot's choice of target among the zombies in view, by threat: a zombie with a running
/// breach countdown over its head first; among equals, the one nearest its goal (the player or
/// the President or a civilian in view, whichever it is closest to); then the nearest to the
/// player. The current target is kept while it is in view unless another is in a worse class
/// (a countdown starts over someone else's head), so the aim does not flick between equals.

#include "app/autopilot/sight.hpp"

namespace rg {
class GameObject;
}

namespace rg::app {

/// The zombie to shoot in `view`, or nullptr when none is in view; `current` is the target of the
/// last frame (may be null or out of view).
const SeenZombie* choose_target(const View& view, const GameObject* current);

}  // namespace rg::app
