// Gun_Controller: the parameter rows. Each set flag copies itself to the weapon's animator as a
// row of bool parameters, in a fixed order, so a later row overrides an earlier one for the
// parameters they share. A gated row is skipped while layer 0 already plays the state it
// names, so a held trigger does not restart the state it is in.

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/time/time.hpp"
#include "game/weapons/gun_controller.hpp"

namespace game {

bool Gun_Controller::state_is(std::string_view name) const {
    return animator && animator->current_state_name(0) == name;
}

void Gun_Controller::set_params(std::initializer_list<std::string_view> on,
                                std::initializer_list<std::string_view> off) {
    rg::Animator* a = animator.get();
    if (!a) return;
    for (std::string_view name : on) a->set_bool(name, true);
    for (std::string_view name : off) a->set_bool(name, false);
}

void Gun_Controller::write_rest_row() {
    set_params({"Idle"}, {"AltToAndFrom", "AlternateTo", "AlternateFrom", "Move", "ZoomMove", "DryFire", "FastMove",
                          "Reload", "ReloadLoop", "EndReload", "Fire", "AltFire", "EmptyReload", "ZoomIdle",
                          "MeleeAttack", "Crouch", "ZoomCrouch", "Jump", "GrenadeThrow", "Select"});
}

void Gun_Controller::write_parameter_rows() {
    const GunStateFlags& f = flags;
    if (f.Reload && !state_is("Reload"))
        set_params({"Reload"}, {"Move", "FastMove", "Idle", "Fire", "ZoomFire", "AltFire", "AltZoomFire", "EndReload",
                                "ReloadLoop", "EmptyReload", "MeleeAttack", "Crouch", "ZoomCrouch", "Jump",
                                "GrenadeThrow", "ZoomIdle", "ZoomMove"});
    if (f.Fire)
        set_params({"Fire"}, {"ZoomFire", "ZoomMove", "ZoomIdle", "Move", "Idle", "Select", "FastMove", "Reload",
                              "EmptyReload", "MeleeAttack", "Crouch", "ZoomCrouch", "Jump", "GrenadeThrow"});
    if (f.EmptyReload && !state_is("EmptyReload")) {
        set_params({"EmptyReload"}, {"Move", "Idle", "FastMove", "EndReload", "ReloadLoop", "ZoomMove", "ZoomIdle",
                                     "Fire", "AltFire", "ZoomFire", "AltZoomFire", "Reload", "MeleeAttack", "Crouch",
                                     "ZoomCrouch", "Jump", "GrenadeThrow"});
        if (hasSniperScope) HideCollimator();
    }
    if (f.ZoomIdle)
        set_params({"ZoomIdle"},
                   {"FastMove", "Idle", "ZoomFire", "ZoomMove", "AltZoomFire", "Reload", "EmptyReload", "ZoomCrouch"});
    if (f.ZoomFire && !state_is("ZoomFire"))
        set_params({"ZoomFire"}, {"AltZoomFire", "ZoomIdle", "Idle", "ZoomMove", "Fire", "AltFire", "Reload",
                                  "EmptyReload", "FastMove"});
    if (f.GrenadeThrow) {
        // Wall clock, not game time: two releases closer than this start one throw now and
        // the next once the gap has passed, however the frames fall.
        const double now = engine().time().wall_clock();
        if (now - lastThrow > throwInterval) {
            set_params({"GrenadeThrow"}, {"Idle"});
            lastThrow = now;
            flags.GrenadeThrow = false;
        }
    }
    if (f.DryFire) set_params({"DryFire"}, {"Fire", "ZoomFire", "AltFire", "AltZoomFire", "Idle", "EmptyReload"});
    if (f.AlternateTo) set_params({"AlternateTo"}, {"AlternateFrom", "Idle", "Move"});
    if (f.AlternateFrom) set_params({"AlternateFrom"}, {"AlternateTo", "Idle", "Move"});
    if (f.AltToAndFrom) set_params({"AltToAndFrom"}, {"Idle"});
    if (f.ReloadLoop) set_params({"ReloadLoop"}, {"EndReload", "Reload", "EmptyReload", "Idle", "Fire", "Move"});
    if (f.EndReload)
        set_params({"EndReload"}, {"Reload", "Move", "FastMove", "Idle", "Fire", "ReloadLoop", "EmptyReload",
                                   "MeleeAttack", "Crouch", "ZoomCrouch", "Jump", "GrenadeThrow"});
    if (f.AltFire && !state_is("Fire"))
        set_params({"AltFire"}, {"Fire", "ZoomFire", "ZoomMove", "Move", "Idle", "Select", "FastMove", "Reload",
                                 "EmptyReload", "MeleeAttack", "Crouch", "ZoomCrouch", "Jump", "GrenadeThrow",
                                 "ZoomIdle"});
    if (f.AltZoomFire && !state_is("AltZoomFire"))
        set_params({"AltZoomFire"},
                   {"ZoomFire", "ZoomIdle", "Idle", "ZoomMove", "Fire", "Reload", "EmptyReload", "AltFire"});
}

}  // namespace game
