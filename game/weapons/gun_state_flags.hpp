#pragma once
/// GunStateFlags: the state flags of the animated weapon controller (Gun_Controller), in their
/// declared order. The input rules raise and clear them, the parameter rows copy them to the
/// weapon's animator, and the animation callbacks return them to rest. All false when the
/// weapon is created. `isZoomed` is worked out again every frame; `isEmpty` is never cleared.

#include <string_view>

namespace game {

struct GunStateFlags {
    bool Idle = false;
    bool Move = false;
    bool Reload = false;
    bool Fire = false;
    bool EmptyReload = false;
    bool FastMove = false;
    bool ZoomIdle = false;
    bool ZoomMove = false;
    bool ZoomFire = false;
    bool MeleeAttack = false;
    bool Crouch = false;
    bool ZoomCrouch = false;
    bool Jump = false;
    bool Select = false;
    bool PutAway = false;
    bool DryFire = false;
    bool AltToAndFrom = false;
    bool AltFire = false;
    bool AltZoomFire = false;
    bool ReloadLoop = false;
    bool EndReload = false;
    bool AlternateTo = false;
    bool AlternateFrom = false;
    bool GrenadeThrow = false;
    bool SwitchToAlt1 = false;
    bool SwitchToAlt2 = false;
    bool isZoomed = false;
    bool isEmpty = false;

    friend bool operator==(const GunStateFlags&, const GunStateFlags&) = default;

    /// Calls `fn(name, member pointer)` for every flag, in declared order (descriptions, tests).
    template <class Fn>
    static void for_each(Fn&& fn) {
        using F = GunStateFlags;
        fn(std::string_view("Idle"), &F::Idle);
        fn(std::string_view("Move"), &F::Move);
        fn(std::string_view("Reload"), &F::Reload);
        fn(std::string_view("Fire"), &F::Fire);
        fn(std::string_view("EmptyReload"), &F::EmptyReload);
        fn(std::string_view("FastMove"), &F::FastMove);
        fn(std::string_view("ZoomIdle"), &F::ZoomIdle);
        fn(std::string_view("ZoomMove"), &F::ZoomMove);
        fn(std::string_view("ZoomFire"), &F::ZoomFire);
        fn(std::string_view("MeleeAttack"), &F::MeleeAttack);
        fn(std::string_view("Crouch"), &F::Crouch);
        fn(std::string_view("ZoomCrouch"), &F::ZoomCrouch);
        fn(std::string_view("Jump"), &F::Jump);
        fn(std::string_view("Select"), &F::Select);
        fn(std::string_view("PutAway"), &F::PutAway);
        fn(std::string_view("DryFire"), &F::DryFire);
        fn(std::string_view("AltToAndFrom"), &F::AltToAndFrom);
        fn(std::string_view("AltFire"), &F::AltFire);
        fn(std::string_view("AltZoomFire"), &F::AltZoomFire);
        fn(std::string_view("ReloadLoop"), &F::ReloadLoop);
        fn(std::string_view("EndReload"), &F::EndReload);
        fn(std::string_view("AlternateTo"), &F::AlternateTo);
        fn(std::string_view("AlternateFrom"), &F::AlternateFrom);
        fn(std::string_view("GrenadeThrow"), &F::GrenadeThrow);
        fn(std::string_view("SwitchToAlt1"), &F::SwitchToAlt1);
        fn(std::string_view("SwitchToAlt2"), &F::SwitchToAlt2);
        fn(std::string_view("isZoomed"), &F::isZoomed);
        fn(std::string_view("isEmpty"), &F::isEmpty);
    }
};

}  // namespace game
