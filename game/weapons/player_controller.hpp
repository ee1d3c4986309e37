#pragma once
// PlayerController: drives the key-driven weapons from five keys, read each frame through the
// touch-control layer. Precedence, in one frame:
//   - fire held (the primary mouse button, or the "Fire1" button): PullTrigger on the shown
//     weapon and nothing else that frame;
//   - otherwise: ReleaseTrigger once if fire was held the frame before; Left Shift (or
//     "Grenade") throws with `grenades`; R (or "Reload") reloads, else Down Arrow (or
//     "PreviousWeapon") shows the previous weapon; Space (or "Scope") toggles the scope of a
//     rifle that has one, lowering the look's sensitivity and hiding the main camera and the
//     crosshair while it is up.
// On touch screens, on-screen TouchButtons bound to those button names stand in for the keys.

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
class GameObject;
class TouchControls;
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class MouseLookParent;
class WeaponInventory;
class WeaponSystem;

class PlayerController : public rg::Behaviour {
public:
    /// The weapons to drive (level editor).
    rg::Ref<WeaponInventory> inventory;
    /// The screen crosshair, hidden while the scope is up (level editor).
    rg::Ref<rg::GameObject> mainCrosshair;
    /// The weapon for thrown explosives, normally a Thrower (level editor).
    rg::Ref<WeaponSystem> grenades;
    /// The inventory's shown weapon, refreshed every frame.
    rg::Ref<WeaponSystem> activeGun;
    /// The scene's main camera object, taken on the first frame.
    rg::Ref<rg::GameObject> mainCamera;
    /// The look behaviour on this object, taken on the first frame.
    rg::Ref<MouseLookParent> cameraInputController;
    /// The fire key was held in the previous frame.
    bool pulledTrigger = false;
    /// The scope is up.
    bool scopeActive = false;

    /// Reload on the shown weapon, if any; for an on-screen reload control.
    void ReloadGun();

    void start() override;
    void update() override;

    static void describe(rg::TypeBuilder<PlayerController>& t);

private:
    struct Keys {
        bool fire = false, grenadeDown = false, reloadDown = false, previousDown = false, scopeDown = false;
    };
    Keys read_keys();
    void toggle_scope();
    rg::Ref<rg::TouchControls> controls_;
};

}  // namespace game
