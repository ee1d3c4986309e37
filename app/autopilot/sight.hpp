#pragma once
// What the autopilot sees: the main camera's view direction and the zombies on screen, as a
// player sees them (no zombie out of view, nothing of their plans beyond a breach countdown
// hanging over a head).

#include <vector>

#include <glm/vec3.hpp>

#include "engine/object/ref.hpp"

namespace rg {
class Engine;
class GameObject;
}  // namespace rg

namespace rg::app {

struct SeenZombie {
    rg::Ref<rg::GameObject> object;
    /// Feet (the object's origin), world metres.
    glm::vec3 feet{0.0f};
    float distance = 0.0f;
    /// A breach countdown shows over its head.
    bool countdown = false;
    /// Metres from its feet to what it goes for, as the player can tell: of the player himself and
    /// the President and civilians on screen, the nearest it faces (within 45 degrees); the
    /// player when it faces none of them.
    float to_goal = 0.0f;
};

struct View {
    bool has_camera = false;
    glm::vec3 eye{0.0f};
    /// Degrees: yaw about world up from +z towards +x; pitch up from the horizon.
    float yaw = 0.0f, pitch = 0.0f;
    /// Degrees, as yaw: the facing of the body the player rides (rig_frame.hpp).
    float rig_yaw = 0.0f;
    std::vector<SeenZombie> zombies;
    /// The centre of the screen rests on the President or a civilian.
    bool friend_in_sights = false;
    /// Rounds in the clip and grenades left, as the HUD shows them; -1 when not shown.
    int ammo = -1;
    int grenades = -1;
};

/// The HUD's counters, by the tags of their labels.
inline constexpr const char* ammo_label_tag = "Weapon Ammo";
inline constexpr const char* grenade_label_tag = "Grenade Ammo";

/// Looks through the main camera now.
View look_around(rg::Engine& engine);

/// Yaw and pitch (degrees, as in View) of the direction from `eye` to `point`.
void direction_angles(const glm::vec3& eye, const glm::vec3& point, float& yaw, float& pitch);

}  // namespace rg::app
