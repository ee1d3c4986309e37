/*
 * Small per-step rules, each applied to its own object's transform with no state shared between
 * them. The overridden hook sets the pace: physics steps for fixed_update(), frames for update()
 * and late_update(). The constant turns are not scaled by elapsed time.
 */
#include "game/effects/small_motions.hpp"

#include <glm/geometric.hpp>

#include "engine/core/engine.hpp"
#include "engine/math/perlin.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "engine/view/camera.hpp"

namespace game {

// At the default 10 degrees, 36 physics steps make a full turn.
void RotorSpin::fixed_update() { transform().rotate({0.0f, speed, 0.0f}); }

void RotorSpin::describe(rg::TypeBuilder<RotorSpin>& t) {
    t.field("speed", &RotorSpin::speed).units("degrees per physics step");
}

// Euler turns about Z are rolls about +Z; a turn about the back axis is the opposite roll.
void rotorVideo::fixed_update() { transform().rotate({0.0f, 0.0f, -speed}); }

void rotorVideo::describe(rg::TypeBuilder<rotorVideo>& t) {
    t.field("speed", &rotorVideo::speed).units("degrees per physics step");
}

void Turbelence::update() {
    // The second coordinate stays 0, so instances updated at the same game time read the same
    // noise and move alike.
    const float noise = rg::perlin_noise(static_cast<float>(engine().time().time()), 0.0f);
    glm::vec3 position = transform().position();
    // Subtracting 0.5 lets the step go both ways: noise of 0.7 raises the object by 0.2, 0.3
    // lowers it by 0.2.
    position.y += noise - 0.5f;
    transform().set_position(position);
}

void Turbelence::describe(rg::TypeBuilder<Turbelence>&) {}

// The turn follows the frame rate: 3 degrees a second at 60 frames per second, 6 at 120.
void wind_rot::update() { transform().rotate({0.0f, degreesPerFrame, 0.0f}); }

void wind_rot::describe(rg::TypeBuilder<wind_rot>&) {}

void FaceCamera::update() {
    const rg::Camera* camera = rg::Camera::main(engine());
    if (!camera) return;
    const glm::vec3 here = transform().position();
    // This points from the camera to the object, so the target below lies beyond the object and
    // its forward axis faces away from the camera.
    const glm::vec3 away = here - camera->transform().position();
    if (glm::dot(away, away) <= 1e-12f) return;  // at the camera: no line to follow
    transform().look_at(here + away);
}

void FaceCamera::describe(rg::TypeBuilder<FaceCamera>&) {}

void lookAt::update() {
    if (player) transform().look_at(player->position());
}

void lookAt::describe(rg::TypeBuilder<lookAt>& t) { t.field("player", &lookAt::player); }

void WorldOffsetApply::awake() { initalQ = transform().rotation(); }

// Running after the updates lets this override a turn the parent made in update() during the same
// frame.
void WorldOffsetApply::late_update() { transform().set_rotation(initalQ); }

void WorldOffsetApply::describe(rg::TypeBuilder<WorldOffsetApply>&) {}

}  // namespace game
