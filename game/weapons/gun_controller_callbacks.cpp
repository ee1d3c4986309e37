// Gun_Controller: the callbacks the weapon's clips call at set frames (the shot is in
// gun_controller_shot.cpp). They refill the clip, show the shell, the projectile and the
// grenade for a moment, play the sounds and return the flags to rest.

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "game/view/player_movement.hpp"
#include "game/weapons/grenade_slot.hpp"
#include "game/weapons/gun_controller.hpp"

namespace game {

namespace {
/// The animator layer the alternate fire mode plays on.
constexpr int alternateLayer = 1;
}  // namespace

// The callback returns at once and ShowFor does the timed hiding, so the clip is not held up for
// the 0.05 seconds the shell stays shown.
void Gun_Controller::AddSingleFireEffects() { start_routine(ShowFor(ShellEjecting, shellShowTime)); }
void Gun_Controller::AddProjectile() { start_routine(ShowFor(Projectile, projectileShowTime)); }
// The grenade is taken from the counter in the routine, at this clip event, and not when the
// GrenadeThrow flag starts the animation. A throw clip cut off before this event costs no grenade.
void Gun_Controller::ThrowGrenade() { start_routine(ThrowGrenadeRoutine()); }
void Gun_Controller::HitTargetWhenZoomed() { start_routine(WaitZoomedHit()); }

// Sets the count to full capacity whatever was left: 7 of 30 rounds become 30. AmmoReserve is not
// reduced.
void Gun_Controller::AddAmmo() {
    engine().log().info("AddAmmo");
    clip = AmmoQuantity;
}

// Loads one round per call and ends the reload loop on the round that fills the clip. With a
// capacity of 8 and 6 rounds left, the first call gives 7 and the loop goes on; the second gives 8
// and raises EndReload. The test is for equality, so the loop must begin with fewer rounds than
// AmmoQuantity.
void Gun_Controller::AddShotgunAmmo() {
    engine().log().info("AddShotgunAmmo");
    ++clip;
    if (clip == AmmoQuantity) {
        // The EndReload row is written later and would mask a ReloadLoop left set, but only until
        // EndReloadToIdle; then the loop would be requested again.
        flags.ReloadLoop = false;
        flags.EndReload = true;
    }
}

void Gun_Controller::PlayReloadLoop() {
    flags.EmptyReload = flags.Reload = false;
    flags.ReloadLoop = true;
}

// Ends both kinds of reload but adds no rounds: the clip must call AddAmmo at an earlier frame, or
// the weapon comes to rest with its old count.
void Gun_Controller::ReloadToIdle() {
    flags.EmptyReload = flags.Reload = false;
    rest();
}

void Gun_Controller::EndReloadToIdle() {
    flags.EndReload = false;
    rest();
}

void Gun_Controller::DryFireToIdle() {
    flags.DryFire = false;
    rest();
}

void Gun_Controller::GrenadeThrowToIdle() {
    // The parameter row already lowers this flag when it starts a throw, so a flag still set here
    // is a request not yet started, and it is dropped.
    flags.GrenadeThrow = false;
    rest();
}

void Gun_Controller::MeleeAttackToIdle() {
    flags.MeleeAttack = false;
    rest();
}

void Gun_Controller::CrouchToIdle() {
    flags.Crouch = flags.ZoomCrouch = false;
    rest();
}

// Sets Idle directly instead of calling rest(), so the weapon returns to the hip even with the aim
// button held. AltZoomFireToIdle likewise goes straight to the aiming rest.
void Gun_Controller::AltFireToIdle() {
    flags.Fire = flags.AltFire = false;
    flags.Idle = true;
}

void Gun_Controller::AltZoomFireToIdle() {
    flags.ZoomIdle = true;
    // The AltZoomFire row comes after the ZoomIdle row and clears that parameter, so a flag left
    // set could undo the return to rest.
    flags.AltZoomFire = false;
}

void Gun_Controller::JumpToIdle() {
    flags.Idle = true;
    flags.Jump = false;
}

void Gun_Controller::DisableSelectAnim() {
    flags.PutAway = flags.Select = false;
    flags.Idle = true;
}

// ModeSwitchDelay also lowers AlternateTo, after 0.2 seconds, so the flag may already be down
// here. The layer weight is changed only by this event. Without an animator the flags still return
// to rest.
void Gun_Controller::AltToChangeLayerWeight() {
    if (animator) animator->set_layer_weight(alternateLayer, 1.0f);
    flags.AlternateTo = false;
    rest();
}

void Gun_Controller::AltFromChangeLayerWeight() {
    if (animator) animator->set_layer_weight(alternateLayer, 0.0f);
    // ModeSwitchDelay does not touch AlternateFrom; this event lowers it.
    flags.AlternateFrom = false;
    rest();
}

void Gun_Controller::PlayFootsteps() {
    if (Player) Player->Footsteps();
}
void Gun_Controller::PlayJumpSound() {
    if (Player) Player->JumpAudio();
}
void Gun_Controller::PlayCrouchSound() {
    if (Player) Player->CrouchAudio();
}

void Gun_Controller::PlayReloadPart1Sound() { play_source(ReloadPart1Sound); }
void Gun_Controller::PlayReloadPart2Sound() { play_source(ReloadPart2Sound); }
void Gun_Controller::PlayReloadPart3Sound() { play_source(ReloadPart3Sound); }
void Gun_Controller::PlayReloadPart4Sound() { play_source(ReloadPart4Sound); }
void Gun_Controller::PlayReloadPart5Sound() { play_source(ReloadPart5Sound); }
void Gun_Controller::PlayReloadPart6Sound() { play_source(ReloadPart6Sound); }
void Gun_Controller::PlayReloadPart7Sound() { play_source(ReloadPart7Sound); }
void Gun_Controller::PlayReloadPart8Sound() { play_source(ReloadPart8Sound); }
void Gun_Controller::PlayCockSound() { play_source(CockSound); }
void Gun_Controller::PlayMeleeSound() { play_source(MeleeSound); }
void Gun_Controller::PlayPutawaySound() { play_source(PutawaySound); }
void Gun_Controller::PlayRetrieveSound() { play_source(RetrieveSound); }
void Gun_Controller::PlaySwitchSound() { play_source(SwitchSound); }
void Gun_Controller::PlayBoltPart1Sound() { play_source(BoltPart1Sound); }
void Gun_Controller::PlayBoltPart2Sound() { play_source(BoltPart2Sound); }
void Gun_Controller::PlayFlapPart1Sound() { play_source(FlapPart1Sound); }
void Gun_Controller::PlayFlapPart2Sound() { play_source(FlapPart2Sound); }
void Gun_Controller::PlaySlideSound() { play_source(SlideSound); }
void Gun_Controller::PlayRemovingSafetyPin() { play_source(RemovingSafetyPin); }
// Sound only: the grenade count falls in ThrowGrenade, which is a separate clip event.
void Gun_Controller::PlayThrow() { play_source(Throw); }

}  // namespace game
