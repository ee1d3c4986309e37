/*
 * Builds a fresh snapshot of the world on each call of look_around, keeping nothing between
 * frames. The camera's pose comes first, because the goals, the zombie distances and the final ray
 * are all measured from it. The goals are gathered before the zombie loop, which compares each
 * zombie's heading with them. The HUD counters are read from the text of their labels.
 */
#include "app/autopilot/sight.hpp"

#include "app/autopilot/rig_frame.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/ui/text.hpp"
#include "engine/view/camera.hpp"
#include "game/core/tags.hpp"
#include "game/enemies/zombie_base.hpp"

namespace rg::app {

namespace {

// A whole number shown on a label that is on screen; -1 for anything else.
int shown_number(rg::Engine& engine, const char* tag) {
    rg::GameObject* label = engine.world().find_with_tag(tag);
    const rg::Text* text = label && label->active_in_hierarchy() ? label->get<rg::Text>() : nullptr;
    if (!text || text->text.empty()) return -1;
    int value = 0;
    const char* end = text->text.data() + text->text.size();
    auto [ptr, ec] = std::from_chars(text->text.data(), end, value);
    // The whole text has to be one number: "12" gives 12, while "12/30" stops at the slash and
    // gives -1, as does a value too large for an int.
    return ec == std::errc() && ptr == end ? value : -1;
}

bool on_screen(const glm::vec3& viewport) {
    // The depth test is needed because a point behind the camera can also project into the 0 to 1
    // range.
    return viewport.z > 0.0f && viewport.x >= 0.0f && viewport.x <= 1.0f && viewport.y >= 0.0f && viewport.y <= 1.0f;
}

void angles_of(const glm::vec3& d, float& yaw, float& pitch) {
    yaw = glm::degrees(std::atan2(d.x, d.z));
    // Height against distance along the ground: a direction of (0, 1, 1) gives yaw 0 and pitch 45.
    pitch = glm::degrees(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
}

}  // namespace

void direction_angles(const glm::vec3& eye, const glm::vec3& point, float& yaw, float& pitch) {
    angles_of(point - eye, yaw, pitch);
}

View look_around(rg::Engine& engine) {
    View view;
    rg::Camera* camera = rg::Camera::main(engine);
    // The default View has `has_camera` false, on which Autopilot lets go of its buttons.
    if (!camera) return view;
    view.has_camera = true;
    const rg::Transform& eye = camera->transform();
    view.eye = eye.position();
    angles_of(eye.forward(), view.yaw, view.pitch);
    view.rig_yaw = rig_yaw(engine);
    // What the zombies go for, as far as the player can see: himself, and the people on screen.
    std::vector<glm::vec3> goals{view.eye};
    // A person is tested for being on screen at 1 m above the origin, but the goal stored is the
    // origin itself.
    for (const rg::GameObject* person : engine.world().find_all_with_tag(game::tags::VIP))
        if (person->active_in_hierarchy() &&
            on_screen(camera->world_to_viewport_point(person->transform().position() + glm::vec3(0.0f, 1.0f, 0.0f))))
            goals.push_back(person->transform().position());
    for (game::ZombieBase* z : engine.world().find_objects_of_type<game::ZombieBase>()) {
        if (!z->alive) continue;
        const glm::vec3 feet = z->transform().position();
        const glm::vec3 chest = feet + glm::vec3(0.0f, 2.3f, 0.0f);
        if (!on_screen(camera->world_to_viewport_point(chest))) continue;
        SeenZombie seen;
        seen.object = rg::Ref<rg::GameObject>(&z->game_object());
        seen.feet = feet;
        seen.distance = glm::distance(feet, view.eye);
        seen.countdown = z->countdown && z->countdown->active_in_hierarchy();
        // Its goal is what it faces: the nearest of those within 45 degrees of its heading; one
        // facing none of them is taken as coming for the player.
        const glm::vec3 heading = z->transform().forward();
        // Negative means no faced goal found yet, which no real distance can be.
        seen.to_goal = -1.0f;
        for (const glm::vec3& goal : goals) {
            glm::vec3 to = goal - feet;
            to.y = 0.0f;
            const float metres = glm::length(to);
            // The first test avoids dividing by zero when the zombie stands on the goal. 0.7071 is
            // the cosine of 45 degrees: with a level heading, a goal 10 m ahead and 5 m aside
            // gives 0.89 and is faced, one 5 m ahead and 10 m aside gives 0.45 and is not.
            const bool faced = metres < 1e-3f || glm::dot(heading, to / metres) > 0.7071f;
            if (faced && (seen.to_goal < 0.0f || metres < seen.to_goal)) seen.to_goal = metres;
        }
        // This fallback runs straight to the eye, height included, while the distances above are
        // along the ground.
        if (seen.to_goal < 0.0f) seen.to_goal = seen.distance;
        view.zombies.push_back(seen);
    }
    view.ammo = shown_number(engine, ammo_label_tag);
    view.grenades = shown_number(engine, grenade_label_tag);
    if (auto* physics = engine.system<rg::PhysicsWorld>()) {
        if (auto hit = physics->raycast(view.eye, eye.forward(), 200.0f)) {
            // Climbs through the parents because the collider hit may belong to a child of the
            // tagged object.
            for (const rg::GameObject* o = &hit->collider->game_object(); o; o = o->parent())
                if (o->tag() == game::tags::VIP) view.friend_in_sights = true;
        }
    }
    return view;
}

}  // namespace rg::app
