// Gun_Controller's type description: its level-editor fields, its run-time state (readable in
// content and tests) and every method the weapon's clips call by name.

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_assets_codec.hpp"
#include "engine/view/camera.hpp"
#include "game/view/player_movement.hpp"
#include "game/weapons/grenade_slot.hpp"
#include "game/weapons/gun_controller.hpp"

namespace game {

// Binds text names to members, so that content, tests and clip events can reach them without the
// C++ type. The member pointers are checked by the compiler but the strings are not: a misspelt
// string still builds and is simply a different name. Renaming a C++ member is therefore harmless
// if its string stays, while changing a string breaks whatever refers to the old one. Fields come
// first, then the state flags, then the methods.
void Gun_Controller::describe(rg::TypeBuilder<Gun_Controller>& t) {
    using G = Gun_Controller;
    t.field("gunIcon", &G::gunIcon);
    t.field("bulletPrefab", &G::bulletPrefab);
    // A negative force would push bullets against their direction, hence the minimum of 0.
    t.field("bulletSpeed", &G::bulletSpeed).units("newtons").min(0);
    t.field("animator", &G::animator);
    t.field("muzzleEffects", &G::muzzleEffects);
    // The minimum admits 0, but a weapon whose clips call AddShotgunAmmo needs at least 1: that
    // callback counts up before it compares, so it goes from 0 to 1 and does not match a capacity
    // of 0.
    t.field("AmmoQuantity", &G::AmmoQuantity).min(0).doc("clip capacity");
    t.field("AmmoReserve", &G::AmmoReserve).min(0).doc("only 0 or above 0 matters; never spent");
    // A perspective view needs an angle below 180 degrees, because the tangent of half the angle
    // has no value at 90. As the field is a whole number, 179 is the largest usable value.
    t.field("zoom", &G::zoom).units("degrees").range(0, 179);
    // This rate and aimSpeed are fractions of a glide towards a target; a negative one would move
    // away from it.
    t.field("zoomSmooth", &G::zoomSmooth).units("fraction per second").min(0);
    t.field("aimSpeed", &G::aimSpeed).units("fraction per second").min(0);
    t.field("WeaponPosition", &G::WeaponPosition).units("metres");
    t.field("WeaponAimPosition", &G::WeaponAimPosition).units("metres");
    t.field("animatedCameraPosition", &G::animatedCameraPosition).units("metres");
    t.field("animatedCameraAimPosition", &G::animatedCameraAimPosition).units("metres");
    t.field("HasAlternateFireMode", &G::HasAlternateFireMode);
    t.field("singleFireWeapon", &G::singleFireWeapon);
    t.field("IsShotgun", &G::IsShotgun);
    t.field("isUnarmed", &G::isUnarmed);
    // Works together with Collimator: while this is set, applying the EmptyReload row also hides
    // that object.
    t.field("hasSniperScope", &G::hasSniperScope);
    t.field("ShellEjecting", &G::ShellEjecting);
    t.field("Crosshair", &G::Crosshair);
    t.field("Collimator", &G::Collimator);
    t.field("Grenade", &G::Grenade);
    // The object, not the counter component, which is registered below as "grendateSlot". Inside
    // the class this member hides the type of the same name, so the component's declaration has to
    // say game::GrenadeSlot.
    t.field("GrenadeSlot", &G::GrenadeSlot);
    t.field("Projectile", &G::Projectile);
    t.field("Player", &G::Player);
    // Applies to shots less than 0.1 game seconds apart: after a shot at 10.00, one at 10.08 is
    // spread and one at 10.12 is not. A value of 0 gives no rapid-fire spread.
    t.field("strayFactorAuto", &G::strayFactorAuto).min(0).doc("spread per axis of direction under rapid fire");

    // FireSoundStop stops this whole source after its delay, so it should not be shared with a
    // sound that must play on.
    t.field("FireSound", &G::FireSound);
    t.field("DryFireSound", &G::DryFireSound);
    t.field("ReloadPart1Sound", &G::ReloadPart1Sound);
    t.field("ReloadPart2Sound", &G::ReloadPart2Sound);
    t.field("ReloadPart3Sound", &G::ReloadPart3Sound);
    t.field("ReloadPart4Sound", &G::ReloadPart4Sound);
    t.field("ReloadPart5Sound", &G::ReloadPart5Sound);
    t.field("ReloadPart6Sound", &G::ReloadPart6Sound);
    t.field("ReloadPart7Sound", &G::ReloadPart7Sound);
    t.field("ReloadPart8Sound", &G::ReloadPart8Sound);
    t.field("CockSound", &G::CockSound);
    t.field("RetrieveSound", &G::RetrieveSound);
    t.field("PutawaySound", &G::PutawaySound);
    t.field("ZoomSound", &G::ZoomSound);
    t.field("MeleeSound", &G::MeleeSound);
    t.field("SwitchSound", &G::SwitchSound);
    t.field("BoltPart1Sound", &G::BoltPart1Sound);
    t.field("BoltPart2Sound", &G::BoltPart2Sound);
    t.field("FlapPart1Sound", &G::FlapPart1Sound);
    t.field("FlapPart2Sound", &G::FlapPart2Sound);
    t.field("SlideSound", &G::SlideSound);
    t.field("RemovingSafetyPin", &G::RemovingSafetyPin);
    t.field("Throw", &G::Throw);

    // Run-time state from here on. A value given to clip before the first frame does not last,
    // because start sets it to AmmoQuantity.
    t.field("clip", &G::clip);
    t.field("Weapon", &G::Weapon);
    t.field("animatedCamera", &G::animatedCamera);
    // Held as a whole number, so a camera at 59.9 degrees is remembered as 59.
    t.field("normalFOV", &G::normalFOV).units("degrees");
    t.field("grendateSlot", &G::grendateSlot);
    t.field("grenadeAmmoText", &G::grenadeAmmoText);
    t.field("grenadeStrength", &G::grenadeStrength);
    t.field("prepStrength", &G::prepStrength);
    t.field("weaponAmmoText", &G::weaponAmmoText);
    t.field("weaponIconHolder", &G::weaponIconHolder);
    // Game time, unlike lastThrow, which is wall-clock time and is not registered. The initial -1
    // keeps a first shot at time 0 out of rapid fire, since the gap is then 1 second against the
    // 0.1 limit.
    t.field("lastFireTime", &G::lastFireTime).units("seconds");
    // Each flag is reached through two member pointers, first flags and then the flag, so it
    // appears as a field of the weapon itself: "Reload", not "flags.Reload". A flag that for_each
    // visits needs no row here, but its name must differ from the field names above.
    GunStateFlags::for_each(
        [&t](std::string_view name, bool GunStateFlags::*flag) { t.field(std::string(name), &G::flags, flag); });

    // Calls from outside the clips. InitGraphics and GetSprite are not registered, so they are
    // reachable from C++ only.
    t.method("ReloadGun", &G::ReloadGun);
    t.method("Deactivation", &G::Deactivation);
    t.method("ShowCollimator", &G::ShowCollimator);
    t.method("HideCollimator", &G::HideCollimator);

    t.method("PlayFireSound", &G::PlayFireSound);
    t.method("AddSingleFireEffects", &G::AddSingleFireEffects);
    t.method("AddProjectile", &G::AddProjectile);
    t.method("ThrowGrenade", &G::ThrowGrenade);
    t.method("HitTargetWhenZoomed", &G::HitTargetWhenZoomed);
    // This method, SingleFireAmmoCounter and HitATarget have empty bodies; PlayFireSound takes the
    // round. Their rows let clip events with these names find a method.
    t.method("AutoFireAmmoCounter", &G::AutoFireAmmoCounter);
    t.method("SingleFireAmmoCounter", &G::SingleFireAmmoCounter);
    t.method("HitATarget", &G::HitATarget);
    t.method("AddAmmo", &G::AddAmmo);
    t.method("AddShotgunAmmo", &G::AddShotgunAmmo);
    // The round-by-round reload runs PlayReloadLoop, then AddShotgunAmmo once per missing round,
    // then EndReloadToIdle. From 5 rounds of 8 that is three AddShotgunAmmo calls.
    t.method("PlayReloadLoop", &G::PlayReloadLoop);
    t.method("ReloadToIdle", &G::ReloadToIdle);
    t.method("EndReloadToIdle", &G::EndReloadToIdle);
    // The callbacks ending in ToIdle lower the flag that started their clip. If a clip lacks its
    // event, DryFire for example can stay set, and its row keeps the Idle parameter false.
    t.method("DryFireToIdle", &G::DryFireToIdle);
    t.method("GrenadeThrowToIdle", &G::GrenadeThrowToIdle);
    t.method("MeleeAttackToIdle", &G::MeleeAttackToIdle);
    t.method("CrouchToIdle", &G::CrouchToIdle);
    t.method("AltFireToIdle", &G::AltFireToIdle);
    t.method("AltZoomFireToIdle", &G::AltZoomFireToIdle);
    t.method("JumpToIdle", &G::JumpToIdle);
    t.method("DisableSelectAnim", &G::DisableSelectAnim);
    t.method("AltToChangeLayerWeight", &G::AltToChangeLayerWeight);
    t.method("AltFromChangeLayerWeight", &G::AltFromChangeLayerWeight);
    t.method("PlayFootsteps", &G::PlayFootsteps);
    t.method("PlayJumpSound", &G::PlayJumpSound);
    t.method("PlayCrouchSound", &G::PlayCrouchSound);
    // Each sound callback pairs with an audio field registered above. A new sound needs its method
    // row here as well as the field, or clip events cannot call it.
    t.method("PlayReloadPart1Sound", &G::PlayReloadPart1Sound);
    t.method("PlayReloadPart2Sound", &G::PlayReloadPart2Sound);
    t.method("PlayReloadPart3Sound", &G::PlayReloadPart3Sound);
    t.method("PlayReloadPart4Sound", &G::PlayReloadPart4Sound);
    t.method("PlayReloadPart5Sound", &G::PlayReloadPart5Sound);
    t.method("PlayReloadPart6Sound", &G::PlayReloadPart6Sound);
    t.method("PlayReloadPart7Sound", &G::PlayReloadPart7Sound);
    t.method("PlayReloadPart8Sound", &G::PlayReloadPart8Sound);
    t.method("PlayCockSound", &G::PlayCockSound);
    t.method("PlayMeleeSound", &G::PlayMeleeSound);
    t.method("PlayPutawaySound", &G::PlayPutawaySound);
    t.method("PlayRetrieveSound", &G::PlayRetrieveSound);
    t.method("PlaySwitchSound", &G::PlaySwitchSound);
    t.method("PlayBoltPart1Sound", &G::PlayBoltPart1Sound);
    t.method("PlayBoltPart2Sound", &G::PlayBoltPart2Sound);
    t.method("PlayFlapPart1Sound", &G::PlayFlapPart1Sound);
    t.method("PlayFlapPart2Sound", &G::PlayFlapPart2Sound);
    t.method("PlaySlideSound", &G::PlaySlideSound);
    t.method("PlayRemovingSafetyPin", &G::PlayRemovingSafetyPin);
    t.method("PlayThrow", &G::PlayThrow);
}

}  // namespace game
