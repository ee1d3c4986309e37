#pragma once
// Subscribing a waypoint trigger to the WaypointReached level event, which the level manager
// publishes each time the player's ride reaches a new waypoint.

#include <functional>

namespace rg {
class Component;
}

namespace game {

/// Calls `on_waypoint` with the index of every waypoint reached from now on, for as long as
/// `subscriber` lives. A scene without a GameManager on the object tagged "GameManager" has no
/// waypoint changes to hear: nothing is subscribed then. Returns whether it subscribed.
bool subscribe_to_waypoint_change(rg::Component& subscriber, std::function<void(int)> on_waypoint);

}  // namespace game
