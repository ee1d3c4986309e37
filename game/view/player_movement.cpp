// PlayerMovement's frame: walking and running, the jump, the crouch. Its sounds are in
// player_movement_sounds.cpp.

#include <glm/common.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "engine/view/camera.hpp"
#include "game/view/player_movement.hpp"

namespace game {

namespace {

// These heights only decide when the easing in update stops; its end points come from the camera's
// position at start. With a start height of 0 and cameraMaxPosY of -2 the two agree.
constexpr float kCrouchedHeight = -2.0f;  // absolute local camera heights the crouch moves between
constexpr float kStandingHeight = 0.0f;

// Running asks for a held key as well as the axis values, so an axis that is nonzero without one
// of these keys gives walking speed only.
bool direction_key_held(const rg::Input& input) {
    using rg::Key;
    for (Key k : {Key::w, Key::a, Key::s, Key::d, Key::up, Key::left, Key::down, Key::right})
        if (input.key(k)) return true;
    return false;
}

}  // namespace

// The camera must be at its standing position when this runs, because that position becomes one
// end of the crouch. Without a CharacterController the flags and the crouch view still work, since
// update skips only the moves.
void PlayerMovement::start() {
    controller_ = game_object().get<rg::CharacterController>();
    if (!controller_)
        engine().log().error("PlayerMovement on \"" + game_object().name() + "\" has no CharacterController: the player cannot move");
    if (rg::Camera* camera = cam.get()) {
        cameraStartPos = camera->transform().local_position();
        // cameraMaxPosY is negative, so a start height of 0 gives a crouched height of -2.
        cameraEndPos = cameraStartPos + glm::vec3(0.0f, 1.0f, 0.0f) * cameraMaxPosY;
    }
    mainSound = game_object().get<rg::AudioSource>();
}

// The flags are read for walking before the input below changes them, so a new crouch, zoom or
// jump affects walking speed from the next frame. The camera part comes last because it returns
// early when there is no camera.
void PlayerMovement::update() {
    const rg::Input& input = engine().input();
    const float dt = engine().time().delta_time();
    rg::CharacterController* mover = controller_.get();

    // Movement: walking (or crouching) first, then running on top of it.
    if (mover) {
        const float h = input.axis("Horizontal");
        const float v = input.axis("Vertical");
        const float speed = isCrouching ? crouchSpeed : walkSpeed;
        mover->simple_move(transform().right() * h * speed);
        mover->simple_move(transform().forward() * v * speed);
        // The run moves come on top of the walk above: walkSpeed 3 and runSpeed 4 make 7 m/s along
        // one axis. Crouching, jumping or zooming drops only this extra part.
        if (direction_key_held(input) && input.key(rg::Key::left_shift) && !isCrouching && !Jumping && !isZooming) {
            mover->simple_move(transform().right() * h * runSpeed);
            mover->simple_move(transform().forward() * v * runSpeed);
        }
    }
    // The flag follows the button from press to release; while set it blocks running and new
    // jumps.
    if (input.mouse_button_down(rg::MouseButton::right)) isZooming = true;
    if (input.mouse_button_up(rg::MouseButton::right)) isZooming = false;

    // Jump: set on the press, kept while space is held, so a held key jumps again on landing.
    if (input.key_down(rg::Key::space) && !isCrouching && !isZooming) Jumping = true;
    else if (input.key_up(rg::Key::space)) Jumping = false;
    if (mover) {
        if (mover->is_grounded()) {
            // Rotating a zero vector gives zero, so this clears the fall speed gathered in the
            // air. Otherwise it would build up from one landing to the next.
            moveDirection = transform().transform_direction(glm::vec3(0.0f)) * jumpSpeed;
            // A jumpSpeed of 10 leaves the ground at 20 m/s, and a gravity of 20 brings that to
            // zero after about one second.
            if (Jumping) moveDirection.y = jumpSpeed * 2.0f;
        }
        // Gravity also applies on the ground, so a standing player is pushed down a little each
        // frame: 0.4 m/s for a 0.02 s frame.
        moveDirection.y -= gravity * dt;
        // move is given a displacement, hence the second factor of dt, whereas simple_move above
        // is given a speed.
        mover->move(moveDirection * dt);
    }

    // Crouch: the camera eases down to cameraEndPos and back up to cameraStartPos.
    if (input.key_down(rg::Key::c)) isCrouching = !isCrouching;
    rg::Camera* camera = cam.get();
    // The crouch toggle has already taken effect here, so the speeds change even without a camera.
    if (!camera) return;
    rg::Transform& view = camera->transform();
    // Runs until the camera is down. Each branch resets the other's timer, so the opposite
    // transition begins at its own first end.
    if (isCrouching && view.local_position().y > kCrouchedHeight) {
        currentLerpTime2 = 0.0f;
        // The fraction is taken before dt is added: with lerpTime 0.2 and 0.05 s frames it runs 0,
        // 0.25, 0.5, 0.75, 1. The clamp below makes a late frame land exactly on the end position.
        const float t = currentLerpTime1 / lerpTime;
        currentLerpTime1 += dt;
        view.set_local_position(glm::mix(cameraStartPos, cameraEndPos, glm::clamp(t, 0.0f, 1.0f)));
    }
    if (!isCrouching && view.local_position().y < kStandingHeight) {
        currentLerpTime1 = 0.0f;
        const float t = currentLerpTime2 / lerpTime;
        currentLerpTime2 += dt;
        view.set_local_position(glm::mix(cameraEndPos, cameraStartPos, glm::clamp(t, 0.0f, 1.0f)));
    }
}

// The three sound methods are registered beside the fields because the weapon's clips trigger
// them; update never calls them.
void PlayerMovement::describe(rg::TypeBuilder<PlayerMovement>& t) {
    t.field("walkSpeed", &PlayerMovement::walkSpeed).units("m/s");
    t.field("runSpeed", &PlayerMovement::runSpeed).units("m/s").doc("added to walkSpeed while running");
    t.field("crouchSpeed", &PlayerMovement::crouchSpeed).units("m/s");
    t.field("cam", &PlayerMovement::cam).doc("the player's camera, lowered while crouching");
    t.field("jumpSpeed", &PlayerMovement::jumpSpeed).units("m/s").doc("half the upward speed of a jump");
    t.field("gravity", &PlayerMovement::gravity).units("m/s^2");
    t.field("isCrouching", &PlayerMovement::isCrouching);
    t.field("Jumping", &PlayerMovement::Jumping);
    t.field("isZooming", &PlayerMovement::isZooming);
    t.field("concreteSurface", &PlayerMovement::concreteSurface).doc("footsteps on ground tagged \"Concrete\"");
    t.field("metalSurface", &PlayerMovement::metalSurface).doc("footsteps on ground tagged \"Metal\"");
    t.field("jumpSound", &PlayerMovement::jumpSound);
    t.field("crouchSound", &PlayerMovement::crouchSound);
    t.field("moveDirection", &PlayerMovement::moveDirection);
    t.method("Footsteps", &PlayerMovement::Footsteps);
    t.method("JumpAudio", &PlayerMovement::JumpAudio);
    t.method("CrouchAudio", &PlayerMovement::CrouchAudio);
}

}  // namespace game
