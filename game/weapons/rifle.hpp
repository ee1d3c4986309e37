#pragma once
// Rifle: what the player controller and the inventory ask of the rifle beyond the weapon
// contract: its scope toggle (on the scope key) and its bullet template (for the level's bullet
// pool). Gun implements it beside WeaponSystem; callers reach it as ContractRef<Rifle>::of(weapon)
// for a weapon whose IsGun is true, and skip their step when it has none. Main thread only.

namespace rg {
class GameObject;
}

namespace game {

class Rifle {
public:
    virtual ~Rifle() = default;
    /// The rifle has a scope view (set in the level editor); without one the scope key does
    /// nothing. Read by the PlayerController on each scope key press.
    virtual bool HasScope() const = 0;
    /// Raises (`status` true) or lowers the scope view: switches the main camera and the scope's
    /// cameras and picture, and bullets then start from the scope's render camera. Called by the
    /// PlayerController on the scope key with its new scope state.
    virtual void ActiveScope(bool status) = 0;
    /// The bullet template the inventory builds the level's bullet pool from on its first
    /// frame; nullptr when none is set.
    virtual const rg::GameObject* BulletTemplate() const = 0;
};

}  // namespace game
