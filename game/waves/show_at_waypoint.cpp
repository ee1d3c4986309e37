/*
 * Switches a list of objects off in start and on when the reported waypoint equals waypointIndex.
 * Other indices are ignored, and nothing here switches the objects off again afterwards.
 */
#include "game/waves/show_at_waypoint.hpp"

#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/waves/waypoint_subscription.hpp"

namespace game {

void ShowAtWaypoint::set_all_active(bool active) {
    // Empty references are skipped, so the list may have gaps.
    for (auto& object : objects)
        if (object) object->set_active(active);
}

void ShowAtWaypoint::start() {
    subscribe_to_waypoint_change(*this, [this](int index) { Waypoint_Change(index); });
    set_all_active(false);
}

void ShowAtWaypoint::Waypoint_Change(int index) {
    if (index == waypointIndex) set_all_active(true);
}

void ShowAtWaypoint::describe(rg::TypeBuilder<ShowAtWaypoint>& t) {
    t.field("waypointIndex", &ShowAtWaypoint::waypointIndex).min(0);
    t.field("objects", &ShowAtWaypoint::objects);
}

}  // namespace game
