/*
 * Turns key and button presses into calls on the shown weapon, the grenade thrower and the
 * inventory. Each update first refreshes activeGun, then takes one snapshot of the keys and works
 * through it in order of precedence. Two flags carry state between frames: pulledTrigger, which
 * pairs pulls with a release, and scopeActive, which the camera, crosshair and look sensitivity
 * follow.
 */
#include "game/weapons/player_controller.hpp"

#include <string_view>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/view/camera.hpp"
#include "game/view/mouse_look_parent.hpp"
#include "game/core/contract_ref.hpp"
#include "game/weapons/rifle.hpp"
#include "game/weapons/weapon_system.hpp"
#include "game/weapons/weapon_inventory.hpp"

namespace game {

namespace {
/// The touch-control layer's buttons that stand in for the five keys on touch screens.
namespace buttons {
constexpr std::string_view Fire = "Fire1";  // also the primary mouse button by default
constexpr std::string_view Grenade = "Grenade";
constexpr std::string_view Reload = "Reload";  // also R by default
constexpr std::string_view PreviousWeapon = "PreviousWeapon";
constexpr std::string_view Scope = "Scope";
}  // namespace buttons
}  // namespace

void PlayerController::start() {
    // The object is remembered here so that toggle_scope can switch the same one off and later on
    // again.
    if (rg::Camera* camera = rg::Camera::main(engine())) mainCamera = &camera->game_object();
    cameraInputController = game_object().get<MouseLookParent>();
    pulledTrigger = false;
    scopeActive = false;
}

PlayerController::Keys PlayerController::read_keys() {
    // Searched for only while the reference is empty; until a layer is found, the keys are read
    // straight from the engine's input.
    if (!controls_) controls_ = rg::TouchControls::find(engine().world());
    Keys k;
    if (const rg::TouchControls* c = controls_.get()) {
        // Fire is read as held, the other four as presses, so holding one of those keys does not
        // repeat its action.
        k.fire = c->button(buttons::Fire);
        k.grenadeDown = c->key_down(rg::Key::left_shift) || c->button_down(buttons::Grenade);
        k.reloadDown = c->key_down(rg::Key::r) || c->button_down(buttons::Reload);
        k.previousDown = c->key_down(rg::Key::down) || c->button_down(buttons::PreviousWeapon);
        k.scopeDown = c->key_down(rg::Key::space) || c->button_down(buttons::Scope);
    } else {
        const rg::Input& in = engine().input();
        k.fire = in.mouse_button(rg::MouseButton::left);
        k.grenadeDown = in.key_down(rg::Key::left_shift);
        k.reloadDown = in.key_down(rg::Key::r);
        k.previousDown = in.key_down(rg::Key::down);
        k.scopeDown = in.key_down(rg::Key::space);
    }
    return k;
}

void PlayerController::update() {
    WeaponInventory* weapons = inventory.get();
    // Fetched before the keys are acted on, so a weapon change made below reaches activeGun in the
    // next frame.
    activeGun = weapons ? weapons->GetActiveGun() : nullptr;
    WeaponSystem* gun = activeGun.get();
    const Keys k = read_keys();

    if (k.fire) {
        if (gun) gun->PullTrigger();
        pulledTrigger = true;
        // Leaving here drops any other press read in this frame; it is not kept for later.
        return;
    }
    // With fire held for frames 1 to 3, PullTrigger runs three times and ReleaseTrigger once, in
    // frame 4.
    if (pulledTrigger) {
        if (gun) gun->ReleaseTrigger();
        pulledTrigger = false;
    }
    if (k.grenadeDown)
        if (WeaponSystem* thrower = grenades.get()) thrower->PullTrigger();
    if (k.reloadDown) {
        // Reload takes precedence even when there is no weapon to reload: pressed together with
        // the previous-weapon key, it keeps the inventory from switching.
        if (gun) gun->Reload();
    } else if (k.previousDown && weapons) {
        weapons->PreviousWeapon();
    }
    if (k.scopeDown && gun && gun->IsGun()) toggle_scope();
}

void PlayerController::toggle_scope() {
    WeaponSystem* gun = activeGun.get();
    // Being a gun is not enough: one that is no Rifle gives an empty reference and is turned away
    // by the next check.
    ContractRef<Rifle> rifle = gun ? ContractRef<Rifle>::of(*gun) : nullptr;
    if (!rifle || !rifle->HasScope()) return;
    // Flipped only after the checks, so a weapon without a scope leaves the view untouched.
    scopeActive = !scopeActive;
    rifle->ActiveScope(scopeActive);
    if (MouseLookParent* look = cameraInputController.get()) {
        if (scopeActive) look->reduceSensitivity();
        else look->fullSensitivity();
    }
    // Camera and crosshair take the opposite of the flag: scope up sets both inactive, scope down
    // sets both active.
    if (rg::GameObject* camera = mainCamera.get()) camera->set_active(!scopeActive);
    if (rg::GameObject* crosshair = mainCrosshair.get()) crosshair->set_active(!scopeActive);
}

void PlayerController::ReloadGun() {
    if (WeaponSystem* gun = activeGun.get()) gun->Reload();
}

void PlayerController::describe(rg::TypeBuilder<PlayerController>& t) {
    t.field("inventory", &PlayerController::inventory);
    t.field("mainCrosshair", &PlayerController::mainCrosshair);
    t.field("grenades", &PlayerController::grenades);
    t.field("pulledTrigger", &PlayerController::pulledTrigger);
    t.field("scopeActive", &PlayerController::scopeActive);
    t.method("ReloadGun", &PlayerController::ReloadGun);
}

}  // namespace game
