/*
 * Keeps a list of weapons and switches which one is active. Every switch goes through
 * SetActiveGun, which turns selectedGunIndex, the wish, into activeGunIndex, the weapon now shown,
 * and passes that weapon to the level manager. The manager is looked up before the first switch,
 * and the bullet pool is built afterwards, in the start step.
 */
#include "game/weapons/weapon_inventory.hpp"

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/contract_ref.hpp"
#include "game/weapons/rifle.hpp"
#include "game/weapons/weapon_system.hpp"

namespace game {

namespace {
/// `value` modulo `count`, never negative.
int wrap(int value, int count) { return count > 0 ? ((value % count) + count) % count : 0; }
}  // namespace

void WeaponInventory::awake() {
    // The manager must be found first: SetActiveGun skips the publishing when gm is empty.
    gm = GameManager::GetStaticGameManager(engine());
    SetActiveGun();
}

// Only the weapon shown at this moment supplies the bullet template; later switches do not build
// the pool again.
void WeaponInventory::start() {
    WeaponSystem* gun = GetActiveGun();
    if (ContractRef<Rifle> rifle = gun ? ContractRef<Rifle>::of(*gun) : nullptr)
        if (const rg::GameObject* bullet = rifle->BulletTemplate())
            if (GameManager* manager = gm.get()) manager->BuildPoolBullets(*bullet);
}

void WeaponInventory::SetWeapon(int index) {
    // With three weapons, -1 becomes 2 and 3 becomes 0. An empty list gives 0, which SetActiveGun
    // then treats as out of range.
    selectedGunIndex = wrap(index, static_cast<int>(guns.size()));
    SetActiveGun();
}

void WeaponInventory::NextWeapon() { SetWeapon(selectedGunIndex + 1); }

void WeaponInventory::PreviousWeapon() { SetWeapon(selectedGunIndex - 1); }

void WeaponInventory::SetActiveGun() {
    for (rg::Ref<WeaponSystem>& gun : guns)
        if (WeaponSystem* weapon = gun.get()) weapon->game_object().set_active(false);
    // The check matters for the index set in the level editor, which reaches this point from awake
    // without being wrapped. Out of range, every weapon stays hidden and the manager is given
    // nullptr.
    const bool inside = selectedGunIndex >= 0 && selectedGunIndex < static_cast<int>(guns.size());
    if (inside)
        if (WeaponSystem* weapon = guns[static_cast<std::size_t>(selectedGunIndex)].get())
            weapon->game_object().set_active(true);
    // This must precede the publishing, because GetActiveGun reads activeGunIndex and would
    // otherwise return the previous weapon.
    activeGunIndex = selectedGunIndex;
    if (GameManager* manager = gm.get()) manager->SetWeapon(GetActiveGun());
}

WeaponSystem* WeaponInventory::GetActiveGun() const {
    if (activeGunIndex < 0 || activeGunIndex >= static_cast<int>(guns.size())) return nullptr;
    return guns[static_cast<std::size_t>(activeGunIndex)].get();
}

void WeaponInventory::describe(rg::TypeBuilder<WeaponInventory>& t) {
    t.field("selectedGunIndex", &WeaponInventory::selectedGunIndex).min(0);
    t.field("guns", &WeaponInventory::guns);
    t.field("activeGunIndex", &WeaponInventory::activeGunIndex);
    t.method("NextWeapon", &WeaponInventory::NextWeapon);
    t.method("PreviousWeapon", &WeaponInventory::PreviousWeapon);
    t.method("SetWeapon", &WeaponInventory::SetWeapon);
    t.method("SetActiveGun", &WeaponInventory::SetActiveGun);
}

}  // namespace game
