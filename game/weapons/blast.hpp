#pragma once
// The part of a blast that explosive projectiles and grenades share: what it breaks and what
// it pushes. Sends nothing to enemies; each caller says whom it kills.

#include <glm/vec3.hpp>

namespace rg {
class Engine;
}

namespace game {

/// Calls Destroy of the DestructibleObject on every collider's object within `reach` metres
/// of `centre` (once per prop), then gives every rigid body with a collider within `reach` an explosion force
/// of `force` newtons centred there, reaching `reach` (a body is pushed once per collider in
/// reach, as the overlap lists them). Without a physics world it does nothing.
void break_and_push(rg::Engine& engine, const glm::vec3& centre, float reach, float force);

}  // namespace game
