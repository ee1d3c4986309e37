// Gun_Controller: the parameter rows. Each set flag copies itself to the weapon's animator as a
// row of bool parameters, in a fixed order, so a later row overrides an earlier one for the
// parameters they share. A gated row is skipped while layer 0 already plays the state it
// names, so a held trigger does not restart the state it is in.

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/time/time.hpp"
#include "game/core/anim_params.hpp"
#include "game/weapons/gun_controller.hpp"

namespace game {

namespace p = anim_params::weapon;
namespace gate = anim_params::weapon_states;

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
    set_params({p::Idle}, {p::AltToAndFrom, p::AlternateTo, p::AlternateFrom, p::Move,         p::ZoomMove,
                           p::DryFire,      p::FastMove,    p::Reload,        p::ReloadLoop,   p::EndReload,
                           p::Fire,         p::AltFire,     p::EmptyReload,   p::ZoomIdle,     p::MeleeAttack,
                           p::Crouch,       p::ZoomCrouch,  p::Jump,          p::GrenadeThrow, p::Select});
}

void Gun_Controller::write_parameter_rows() {
    const GunStateFlags& f = flags;
    if (f.Reload && !state_is(gate::Reload))
        set_params({p::Reload}, {p::Move, p::FastMove, p::Idle, p::Fire, p::ZoomFire, p::AltFire, p::AltZoomFire,
                                 p::EndReload, p::ReloadLoop, p::EmptyReload, p::MeleeAttack, p::Crouch, p::ZoomCrouch,
                                 p::Jump, p::GrenadeThrow, p::ZoomIdle, p::ZoomMove});
    if (f.Fire)
        set_params({p::Fire},
                   {p::ZoomFire, p::ZoomMove, p::ZoomIdle, p::Move, p::Idle, p::Select, p::FastMove, p::Reload,
                    p::EmptyReload, p::MeleeAttack, p::Crouch, p::ZoomCrouch, p::Jump, p::GrenadeThrow});
    if (f.EmptyReload && !state_is(gate::EmptyReload)) {
        set_params({p::EmptyReload}, {p::Move, p::Idle, p::FastMove, p::EndReload, p::ReloadLoop, p::ZoomMove,
                                      p::ZoomIdle, p::Fire, p::AltFire, p::ZoomFire, p::AltZoomFire, p::Reload,
                                      p::MeleeAttack, p::Crouch, p::ZoomCrouch, p::Jump, p::GrenadeThrow});
        if (hasSniperScope) HideCollimator();
    }
    if (f.ZoomIdle)
        set_params({p::ZoomIdle}, {p::FastMove, p::Idle, p::ZoomFire, p::ZoomMove, p::AltZoomFire, p::Reload,
                                   p::EmptyReload, p::ZoomCrouch});
    if (f.ZoomFire && !state_is(gate::ZoomFire))
        set_params({p::ZoomFire}, {p::AltZoomFire, p::ZoomIdle, p::Idle, p::ZoomMove, p::Fire, p::AltFire, p::Reload,
                                   p::EmptyReload, p::FastMove});
    if (f.GrenadeThrow) {
        // Wall clock, not game time: two releases closer than this start one throw now and
        // the next once the gap has passed, however the frames fall.
        const double now = engine().time().wall_clock();
        if (now - lastThrow > throwInterval) {
            set_params({p::GrenadeThrow}, {p::Idle});
            lastThrow = now;
            flags.GrenadeThrow = false;
        }
    }
    if (f.DryFire)
        set_params({p::DryFire}, {p::Fire, p::ZoomFire, p::AltFire, p::AltZoomFire, p::Idle, p::EmptyReload});
    if (f.AlternateTo) set_params({p::AlternateTo}, {p::AlternateFrom, p::Idle, p::Move});
    if (f.AlternateFrom) set_params({p::AlternateFrom}, {p::AlternateTo, p::Idle, p::Move});
    if (f.AltToAndFrom) set_params({p::AltToAndFrom}, {p::Idle});
    if (f.ReloadLoop) set_params({p::ReloadLoop}, {p::EndReload, p::Reload, p::EmptyReload, p::Idle, p::Fire, p::Move});
    if (f.EndReload)
        set_params({p::EndReload}, {p::Reload, p::Move, p::FastMove, p::Idle, p::Fire, p::ReloadLoop, p::EmptyReload,
                                    p::MeleeAttack, p::Crouch, p::ZoomCrouch, p::Jump, p::GrenadeThrow});
    if (f.AltFire && !state_is(gate::Fire))
        set_params({p::AltFire},
                   {p::Fire, p::ZoomFire, p::ZoomMove, p::Move, p::Idle, p::Select, p::FastMove, p::Reload,
                    p::EmptyReload, p::MeleeAttack, p::Crouch, p::ZoomCrouch, p::Jump, p::GrenadeThrow, p::ZoomIdle});
    if (f.AltZoomFire && !state_is(gate::AltZoomFire))
        set_params({p::AltZoomFire},
                   {p::ZoomFire, p::ZoomIdle, p::Idle, p::ZoomMove, p::Fire, p::Reload, p::EmptyReload, p::AltFire});
}

}  // namespace game
