// Gun_Controller: its timed routines. Each dies with the weapon's deactivation, so a weapon
// put away mid-shot leaves its flash or shell as they were when the carousel hid it.

#include "engine/audio/audio_source.hpp"
#include "engine/object/game_object.hpp"
#include "game/weapons/grenade_slot.hpp"
#include "game/weapons/gun_controller.hpp"

namespace game {

rg::Routine Gun_Controller::FireSoundStop() {
    co_await wait(fireSoundStopDelay);
    if (FireSound) FireSound->stop();
}

rg::Routine Gun_Controller::ModeSwitchDelay() {
    co_await wait(modeSwitchDelay);
    flags.AltToAndFrom = false;
    flags.AlternateTo = false;
}

rg::Routine Gun_Controller::ShowFor(rg::Ref<rg::GameObject> object, double seconds) {
    set_shown(object, true);
    co_await wait(seconds);
    set_shown(object, false);
}

rg::Routine Gun_Controller::HideMuzzleAfter(double seconds) {
    co_await wait(seconds);
    set_shown(muzzleEffects, false);
}

rg::Routine Gun_Controller::ThrowGrenadeRoutine() {
    set_shown(Grenade, true);
    if (grendateSlot) --grendateSlot->grenadeQuantity;
    co_await wait(grenadeShowTime);
    set_shown(Grenade, false);
}

rg::Routine Gun_Controller::WaitZoomedHit() { co_await wait(zoomedHitWait); }

}  // namespace game
