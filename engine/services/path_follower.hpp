#pragma once
/// PathFollower: carries its object (the player's rig) along a route of waypoints.
///
/// The route is an object whose direct children, in order, are the waypoints. The ride:
///  - starts at the first update after the component is added (or enabled): the rig is placed
///    on `start_waypoint`, `current_waypoint()` reads that index at once, and the arrival event
///    for it is raised in that same update; the rig's rotation is left as it was;
///  - then moves toward the next waypoint at `speed` metres per second of scaled game time
///    (so it halts at time scale 0 and while paused); a frame long enough to pass several
///    waypoints raises each one's arrival event, in route order, within that frame's update;
///  - ends on arrival at the last waypoint: its event is raised, then `is_finished()` holds.
/// Every waypoint's event is raised exactly once per ride (start_from begins a new ride).
///
/// Modes:
///  - on_foot: `speed` is ground speed (horizontal metres per second); the rig's height is the
///    waypoints' height, blended linearly along each leg (stairs and ramps), and the rig only
///    turns about the vertical axis (it stays upright).
///  - helicopter: `speed` is measured along the full 3-D leg, and turning follows climbs and
///    dives too (the rig pitches toward the direction it faces).
///
/// Facing: with `face_travel_direction` the rig turns toward the direction of the leg it is on;
/// otherwise toward the forward of the waypoint it is heading for. Turning is smooth, at most
/// `turn_speed` degrees per second of scaled time; 0 leaves the rotation alone.
///
/// Arrival listeners run inside the follower's update, never inside start_from (the event of a
/// restarted ride comes at its next update). A listener may pause, restart the ride or remove
/// listeners; after a pause or a restart the rest of that frame's travel is dropped.
///
/// Bad setup is a configuration fault: a missing route or one without waypoints logs one line
/// and the rig stays put; a start index out of range is clamped into the route, with one line.

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"
#include "engine/object/transform.hpp"

namespace rg {

template <class T>
class TypeBuilder;
class Transform;

enum class RideMode { on_foot, helicopter };

inline constexpr std::pair<std::string_view, RideMode> ride_mode_entries[] = {
    {"on_foot", RideMode::on_foot},
    {"helicopter", RideMode::helicopter},
};
/// For content files: "on_foot" or "helicopter".
inline const auto& enum_entries(RideMode) { return ride_mode_entries; }

class PathFollower : public Behaviour {
public:
    using ArrivalListener = std::function<void(int index)>;

    /// The route object; its direct children, in order, are the waypoints.
    Ref<Transform> route;
    /// Metres per second [Limit: >= 0] (ground speed on foot, 3-D speed by helicopter).
    float speed = 4.0f;
    /// Degrees per second [Limit: >= 0]; 0 never turns the rig.
    float turn_speed = 90.0f;
    /// Turn toward the leg being travelled (true) or toward the next waypoint's forward (false).
    bool face_travel_direction = true;
    RideMode mode = RideMode::on_foot;
    /// Waypoint the ride starts from (index into the route's children).
    int start_waypoint = 0;

    /// Index of the last waypoint reached; -1 before the ride has started.
    int current_waypoint() const { return current_; }
    /// Number of waypoints on the route (0 without a route).
    int waypoint_count() const;

    /// Halts the ride where it is (movement and turning); resume() goes on from there.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool is_paused() const { return paused_; }
    /// True once the last waypoint was reached.
    bool is_finished() const { return finished_; }

    /// Same as start_from (the name content bindings use).
    void set_start_waypoint(int index) { start_from(index); }
    /// Restarts the ride from waypoint `index` (clamped into the route): places the rig there
    /// now, sets current_waypoint() to it, clears finished; its arrival event is raised at the
    /// next update, followed by the events of the waypoints after it. Paused stays as it was.
    void start_from(int index);

    /// Listeners hear every arrival, in the order they were added.
    void add_listener(ArrivalListener listener) { listeners_.push_back(std::move(listener)); }
    void remove_all_listeners() { listeners_.clear(); }

    void update() override;

    static void describe(TypeBuilder<PathFollower>& t);

private:
    Transform* waypoint(int index) const;
    int clamped_index(int index) const;
    /// Places the rig on `index` and queues its arrival event.
    void place_on(int index);
    void raise_arrival(int index);
    /// Moves up to `distance` metres on toward the next waypoints, raising arrivals on the way;
    /// stops early when a listener pauses or restarts the ride.
    void travel(float distance);
    void turn(float dt);

    std::vector<ArrivalListener> listeners_;
    int current_ = -1;
    int pending_arrival_ = -1;  // waypoint whose event is due at the next update
    unsigned ride_generation_ = 0;  // bumped on every restart, so travel notices a restart
    bool ride_begun_ = false;
    bool paused_ = false;
    bool finished_ = false;
    bool warned_ = false;
};

}  // namespace rg
