/*
 * Takes the first active look behaviour in the world, the helicopter's kind before the one on
 * foot, and turns its forward vector into a yaw.
 */
#include "app/autopilot/rig_frame.hpp"

#include <cmath>

#include <glm/trigonometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/world.hpp"
#include "game/view/mouse_look_parent.hpp"

namespace rg::app {

namespace {

template <class Look>
const rg::Transform* active_look(rg::Engine& engine) {
    for (Look* look : engine.world().find_objects_of_type<Look>())
        if (look->is_active_and_enabled()) return &look->transform();
    return nullptr;
}

}  // namespace

float rig_yaw(rg::Engine& engine) {
    const rg::Transform* rig = active_look<game::MouseLookParentHelicopter>(engine);
    if (!rig) rig = active_look<game::MouseLookParent>(engine);
    if (!rig) return 0.0f;
    const glm::vec3 ahead = rig->forward();
    // Facing +z gives 0 and facing +x gives 90; the vector's height plays no part.
    return glm::degrees(std::atan2(ahead.x, ahead.z));
}

}  // namespace rg::app
