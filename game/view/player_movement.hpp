#pragma once
/// PlayerMovement: the keyboard-and-mouse walking controller of the player object (walk, run
/// with left shift, crouch with a camera drop, jump with gravity, the right-mouse zoom flag)
/// and the movement sounds, which the animated weapon's clips trigger through `Footsteps`,
/// `JumpAudio` and `CrouchAudio`. It moves the player through the CharacterController on the
/// same object; every sound plays on `mainSound`, the AudioSource on the same object.

#include <vector>

#include <glm/vec3.hpp>

#include "engine/audio/audio_asset_fields.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class AudioSource;
class Camera;
class CharacterController;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class PlayerMovement : public rg::Behaviour {
public:
    float walkSpeed = 0.0f;    ///< metres per second (scene)
    float runSpeed = 0.0f;     ///< added to walkSpeed while running (scene)
    float crouchSpeed = 0.0f;  ///< metres per second while crouching (scene)
    rg::Ref<rg::Camera> cam;   ///< the player's camera, lowered while crouching
    float jumpSpeed = 10.0f;   ///< half the upward speed of a jump
    float gravity = 20.0f;     ///< metres per second squared, downward
    bool isCrouching = false;
    bool Jumping = false;
    bool isZooming = false;
    std::vector<rg::AudioClipRef> concreteSurface;  ///< footsteps on ground tagged "Concrete"
    std::vector<rg::AudioClipRef> metalSurface;     ///< footsteps on ground tagged "Metal"
    rg::AudioClipRef jumpSound;
    rg::AudioClipRef crouchSound;
    rg::Ref<rg::AudioSource> mainSound;  ///< the AudioSource on the same object, from the level start
    glm::vec3 moveDirection{0.0f};       ///< carries the jump's vertical speed
    glm::vec3 cameraStartPos{0.0f};      ///< the camera's standing local position
    glm::vec3 cameraEndPos{0.0f};        ///< the camera's crouched local position
    float cameraMaxPosY = -2.0f;         ///< crouch drop of the camera along up (fixed)
    float lerpTime = 0.2f;               ///< seconds of the crouch and stand transitions (fixed)
    float currentLerpTime1 = 0.0f;
    float currentLerpTime2 = 0.0f;

    /// On the ground only: a ray straight down picks the clips by the tag of what it hits
    /// ("Concrete", "Metal"; any other tag plays nothing) and one of them, at random, plays.
    void Footsteps();
    void JumpAudio();
    void CrouchAudio();

    void start() override;
    void update() override;
    static void describe(rg::TypeBuilder<PlayerMovement>& t);

private:
    rg::Ref<rg::CharacterController> controller_;
    void play(const rg::AudioClipRef& clip);
};

}  // namespace game
