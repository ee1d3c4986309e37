/*
 * Connects a game object to the crowd simulation: requests go out to the NavigationWorld, and the
 * simulated position and heading come back to the transform. The world pointer is found on
 * enabling or, failing that, on the first destination request, and the methods that use it cope
 * with its absence. No path finding or stepping happens here.
 */
#include "engine/nav/nav_mesh_agent.hpp"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/nav/navigation_world.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg {

void NavMeshAgent::describe(TypeBuilder<NavMeshAgent>& t) {
    t.field("speed", &NavMeshAgent::speed).units("metres per second").min(0);
    t.field("acceleration", &NavMeshAgent::acceleration).units("metres per second squared").above(0);
    t.field("angular_speed", &NavMeshAgent::angular_speed).units("degrees per second").min(0);
    t.field("stopping_distance", &NavMeshAgent::stopping_distance).units("metres").min(0);
    t.field("radius", &NavMeshAgent::radius).units("metres").min(0.05);
    t.field("height", &NavMeshAgent::height).units("metres").above(0);
    t.field("base_offset", &NavMeshAgent::base_offset).units("metres");
    t.field("auto_traverse_off_mesh_link", &NavMeshAgent::auto_traverse_off_mesh_link);
    t.field("update_position", &NavMeshAgent::update_position);
    t.field("update_rotation", &NavMeshAgent::update_rotation);
}

void NavMeshAgent::on_enable() {
    world_ = engine().system<NavigationWorld>();
    if (!world_) {
        // The flag stays set, so an agent switched on and off repeatedly warns once.
        if (!warned_no_world_)
            engine().log().warning("NavMeshAgent on '" + game_object().name() +
                                   "': the engine has no NavigationWorld; the agent stays put");
        warned_no_world_ = true;
        return;
    }
    world_->add_agent(*this);
}

// The world pointer is kept, so requests made while disabled still reach the world; enabling looks
// it up again.
void NavMeshAgent::on_disable() {
    if (world_) world_->remove_agent(*this);
}

bool NavMeshAgent::set_destination(glm::vec3 destination) {
    // The NavigationWorld may have been added after this agent was enabled.
    if (!world_ && is_active_and_enabled()) {
        // Joining comes before the request below, so the same call can already plan a path.
        world_ = engine().system<NavigationWorld>();
        if (world_) world_->add_agent(*this);
    }
    return world_ && world_->request_destination(*this, destination);
}

// The flags are cleared here as well, so the agent reports no path even without a world.
void NavMeshAgent::reset_path() {
    if (world_) world_->clear_destination(*this);
    has_destination_ = false;
    has_path_ = false;
}

std::optional<NavLink> NavMeshAgent::current_off_mesh_link() const {
    // While the agent is only approaching a link, none is reported.
    if (!on_off_mesh_link()) return std::nullopt;
    return link_;
}

void NavMeshAgent::complete_off_mesh_link() {
    if (world_) world_->complete_link(*this);
}

void NavMeshAgent::set_next_position(glm::vec3 position) {
    // If the world cannot slide the agent there, the position is stored as given.
    if (!world_ || !world_->move_agent_along_surface(*this, position)) next_position_ = position;
}

bool NavMeshAgent::warp(glm::vec3 position) {
    if (!world_ || !world_->place_agent(*this, position, true)) return false;
    // A zero time step writes the position but leaves the rotation alone.
    write_transform(0.0f);
    return true;
}

void NavMeshAgent::write_transform(float dt) {
    Transform& t = transform();
    if (update_position) t.set_position(next_position_ + glm::vec3(0.0f, base_offset, 0.0f));
    if (!update_rotation || dt <= 0.0f) return;
    const float planar_speed = std::hypot(velocity_.x, velocity_.z);
    // Near standstill the direction of the velocity means little, so the object keeps its facing.
    if (planar_speed < 0.1f) return;
    // Yaw only: agents stay upright. A yaw of 0 faces +Z.
    const glm::vec3 forward = t.forward();
    const float current = std::atan2(forward.x, forward.z);
    const float wanted = std::atan2(velocity_.x, velocity_.z);
    // Brings the difference into -180 to 180 degrees, so the turn takes the short way: from 170 to
    // -170 degrees the raw -340 becomes +20.
    float turn = std::remainder(wanted - current, 2.0f * glm::pi<float>());
    // At 360 degrees per second and a 1/60 s step the limit is 6 degrees, so a 20 degree turn
    // takes four steps.
    const float max_turn = glm::radians(angular_speed) * dt;
    turn = std::clamp(turn, -max_turn, max_turn);
    t.set_rotation(glm::angleAxis(current + turn, glm::vec3(0.0f, 1.0f, 0.0f)));
}

}  // namespace rg
