#pragma once
// Subscribing a trigger to the level manager's waypoint-change event.

#include <functional>

namespace rg {
class Engine;
}

namespace game {

/// Subscribes `on_waypoint` (called with the index reached) through the GameManager on the object
/// tagged "GameManager"; a scene without one subscribes nothing. Returns whether it subscribed.
bool subscribe_to_waypoint_change(rg::Engine& engine, std::function<void(int)> on_waypoint);

}  // namespace game
