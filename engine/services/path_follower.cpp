/*
 * Moves an object along the children of a route, one leg at a time. place_on puts the rig on the
 * starting waypoint and queues its arrival; update raises that event, then travel spends the
 * frame's distance and turn rotates the rig toward its goal. Listeners may restart the ride from
 * inside an arrival, so update and travel compare ride_generation_ with the value they saved and
 * give up when it differs. Waypoints are looked up afresh for each leg, since the route can change
 * during a ride.
 */
#include "engine/services/path_follower.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/services/rotate_towards.hpp"
#include "engine/time/time.hpp"

namespace rg {

namespace {

// Arrivals closer than this count as reached, so rounding never leaves a sliver of a leg.
constexpr float arrival_slack = 1e-5f;

glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }

}  // namespace

int PathFollower::waypoint_count() const {
    Transform* r = route.get();
    return r ? static_cast<int>(r->child_count()) : 0;
}

Transform* PathFollower::waypoint(int index) const {
    if (index < 0 || index >= waypoint_count()) return nullptr;
    return &route->child(static_cast<std::size_t>(index));
}

// Needs at least one waypoint: on an empty route `last` is -1, and std::clamp with its low bound
// above its high one is undefined. Both callers check the count first.
int PathFollower::clamped_index(int index) const {
    int last = waypoint_count() - 1;
    if (index >= 0 && index <= last) return index;
    engine().log().warning("PathFollower on \"" + game_object().name() + "\": start waypoint " +
                           std::to_string(index) + " is not on the route (0 to " + std::to_string(last) +
                           "); starting from the nearest end");
    return std::clamp(index, 0, last);
}

void PathFollower::start_from(int index) {
    start_waypoint = index;
    if (waypoint_count() == 0) return;  // the first update reports the missing route
    place_on(clamped_index(index));
}

void PathFollower::place_on(int index) {
    ride_begun_ = true;
    ++ride_generation_;
    finished_ = false;
    current_ = index;
    pending_arrival_ = index;
    transform().set_position(waypoint(index)->position());
}

void PathFollower::raise_arrival(int index) {
    current_ = index;
    // Set before the listeners run, so they already see is_finished(), and a restart from the last
    // arrival can clear it again without being overwritten.
    if (index == waypoint_count() - 1) finished_ = true;
    // A copy, so a listener may add or remove listeners while they are being called.
    auto listeners = listeners_;
    for (auto& listener : listeners) listener(index);
}

void PathFollower::update() {
    if (!ride_begun_) {
        if (waypoint_count() == 0) {
            if (!warned_)
                engine().log().warning("PathFollower on \"" + game_object().name() +
                                       "\": no route, or a route without waypoints; the rig stays put");
            warned_ = true;
            return;
        }
        place_on(clamped_index(start_waypoint));
    }
    if (waypoint_count() == 0) return;  // the route was destroyed mid-ride
    // Read after place_on, so the ride's own first placement is not mistaken for a restart by a
    // listener.
    unsigned generation = ride_generation_;
    if (pending_arrival_ >= 0) {
        // Emptied before the event is raised: a listener that calls start_from queues a new
        // arrival here, which clearing afterwards would lose.
        int index = std::exchange(pending_arrival_, -1);
        raise_arrival(index);
        if (generation != ride_generation_) return;
    }
    if (paused_ || finished_) return;
    float dt = engine().time().delta_time();
    if (dt <= 0.0f) return;
    travel(std::max(speed, 0.0f) * dt);
    if (generation == ride_generation_ && !paused_) turn(dt);
}

void PathFollower::travel(float distance) {
    unsigned generation = ride_generation_;
    while (!finished_ && !paused_ && generation == ride_generation_) {
        Transform* from = waypoint(current_);
        Transform* to = waypoint(current_ + 1);
        if (!from || !to) return;  // the route lost waypoints mid-ride
        glm::vec3 a = from->position();
        glm::vec3 b = to->position();
        glm::vec3 here = transform().position();
        bool on_foot = mode == RideMode::on_foot;
        float left = glm::length(on_foot ? flat(b - here) : b - here);
        // A waypoint within reach is snapped to and the remainder goes into the next leg: with 5 m
        // to spend and 3 m left, the rig lands on `b` and 2 m carry over. Passing this test also
        // means `left` is above zero, so the division below is sound.
        if (distance + arrival_slack < left) {
            glm::vec3 step = (on_foot ? flat(b - here) : b - here) / left * distance;
            glm::vec3 next = here + step;
            if (on_foot) {
                // Height follows the leg: the share of its ground length already walked.
                float leg = glm::length(flat(b - a));
                // With a 10 m leg, 4 m left and 1 m to walk, `done` is 1 - 3/10 = 0.7, so the
                // height is 70% of the way from `a` to `b`. Taking it from the leg rather than
                // adding to the current height keeps errors from building up.
                float done = leg > 0.0f ? std::clamp(1.0f - (left - distance) / leg, 0.0f, 1.0f) : 1.0f;
                next.y = a.y + (b.y - a.y) * done;
            }
            transform().set_position(next);
            return;
        }
        transform().set_position(b);
        distance = std::max(distance - left, 0.0f);
        // Advances current_, so the next pass works on the following leg; the loop condition then
        // catches a finish, pause or restart that came from this arrival.
        raise_arrival(current_ + 1);
    }
}

void PathFollower::turn(float dt) {
    if (turn_speed <= 0.0f) return;
    Transform* to = waypoint(current_ + 1);
    // After the last arrival there is no next waypoint, so a finished ride keeps its rotation.
    if (!to) return;
    glm::vec3 facing;
    if (face_travel_direction) {
        Transform* from = waypoint(current_);
        // Measured between waypoints rather than from the rig, so the goal stays steady along the
        // leg instead of swinging as the rig nears its end.
        facing = to->position() - (from ? from->position() : transform().position());
    } else {
        facing = to->forward();
    }
    if (mode == RideMode::on_foot) facing = flat(facing);
    glm::quat goal;
    if (!look_rotation(facing, goal)) return;
    transform().set_rotation(rotate_towards(transform().rotation(), goal, turn_speed * dt));
}

void PathFollower::describe(TypeBuilder<PathFollower>& t) {
    t.field("route", &PathFollower::route).doc("the route object; its direct children are the waypoints");
    t.field("speed", &PathFollower::speed).units("metres per second").min(0);
    t.field("turn_speed", &PathFollower::turn_speed).units("degrees per second").min(0);
    t.field("face_travel_direction", &PathFollower::face_travel_direction);
    t.field("mode", &PathFollower::mode);
    t.field("start_waypoint", &PathFollower::start_waypoint).min(0);
    t.method("Pause", &PathFollower::pause);
    t.method("Resume", &PathFollower::resume);
    t.method("StartFrom", &PathFollower::start_from);
}

}  // namespace rg
