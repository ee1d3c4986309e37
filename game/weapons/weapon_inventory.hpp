#pragma once
// WeaponInventory: the key-driven weapons a player rig carries, in switching order. Exactly
// one is shown (its object active, the others inactive, so hidden weapons run no ticks and keep
// their rounds); the shown one is published to the level manager, which shows its rounds.

#include <vector>

#include "engine/object/behaviour.hpp"
#include "engine/object/ref.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}  // namespace rg

namespace game {

class GameManager;
class WeaponSystem;

class WeaponInventory : public rg::Behaviour {
public:
    /// Index into `guns` of the weapon to show; the first value is the level editor's.
    int selectedGunIndex = 0;
    /// The weapons in switching order (level editor; not empty).
    std::vector<rg::Ref<WeaponSystem>> guns;
    /// Index of the weapon shown now.
    int activeGunIndex = 0;
    /// The level manager, found by the tag "GameManager" when the inventory is created.
    rg::Ref<GameManager> gm;

    /// Shows the weapon at `index` modulo the number of weapons.
    void SetWeapon(int index);
    /// Shows the next weapon, the first after the last.
    void NextWeapon();
    /// Shows the previous weapon, the last before the first.
    void PreviousWeapon();
    /// Hides every weapon, shows the selected one (if it indexes `guns`), and publishes it.
    void SetActiveGun();
    /// The weapon at `activeGunIndex`, or nullptr (no such entry, or it is gone).
    WeaponSystem* GetActiveGun() const;

    /// Finds the level manager and shows the selected weapon.
    void awake() override;
    /// Builds the bullet pool from the shown weapon's bullet template when it is a rifle.
    void start() override;

    static void describe(rg::TypeBuilder<WeaponInventory>& t);
};

}  // namespace game
