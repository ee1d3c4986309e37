#pragma once
// The blood shown where a player's projectile hits a civilian.

#include <glm/vec3.hpp>

namespace rg {
class Engine;
class Collider;
}  // namespace rg

namespace game {

/// True when the collider belongs to a player projectile (tag "Weapon").
bool is_player_projectile(const rg::Collider& collider);

/// Takes a BloodFX object from the pools, places it at `hit_point`, turns it to face the main
/// camera and moves it 0.1 m towards it. Nothing happens without pools or a free object.
void place_blood_facing_camera(rg::Engine& engine, const glm::vec3& hit_point);

}  // namespace game
