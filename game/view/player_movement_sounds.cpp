// The movement sounds of PlayerMovement, called by the animated weapon's clips.

#include <optional>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/random/random.hpp"
#include "game/core/tags.hpp"
#include "game/view/player_movement.hpp"

namespace game {

namespace {

// The ground under `self`: the nearest hit of a ray straight down that is not one of the
// player's own colliders (the ray starts inside the player's capsule).
const rg::Collider* ground_under(rg::PhysicsWorld& physics, const rg::GameObject& self, glm::vec3 from) {
    for (const rg::RaycastHit& hit : physics.raycast_all(from, glm::vec3(0.0f, -1.0f, 0.0f)))
        if (hit.collider && &hit.collider->game_object() != &self) return hit.collider;
    return nullptr;
}

}  // namespace

void PlayerMovement::Footsteps() {
    if (!controller_ || !controller_->is_grounded()) return;
    rg::PhysicsWorld* physics = engine().system<rg::PhysicsWorld>();
    if (!physics) return;
    const rg::Collider* ground = ground_under(*physics, game_object(), transform().position());
    if (!ground) return;
    const std::vector<rg::AudioClipRef>* clips = nullptr;
    if (ground->game_object().compare_tag(tags::Concrete)) clips = &concreteSurface;
    else if (ground->game_object().compare_tag(tags::Metal)) clips = &metalSurface;
    if (!clips || clips->empty()) return;
    play((*clips)[static_cast<std::size_t>(engine().random().range(0, static_cast<int>(clips->size())))]);
}

void PlayerMovement::JumpAudio() { play(jumpSound); }

void PlayerMovement::CrouchAudio() { play(crouchSound); }

void PlayerMovement::play(const rg::AudioClipRef& clip) {
    if (!mainSound || !clip.set()) return;
    mainSound->clip = clip;
    mainSound->play();
}

}  // namespace game
