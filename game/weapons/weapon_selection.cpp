/*
 * Treats the child objects as weapons, numbered by child order, and shows the one at
 * selectedWeapon. The selecting methods only work out an index; SelectWeapon then stores it in the
 * preferences, switches the children on or off and connects the chosen weapon to the ammo label
 * and icon. The start step restores the stored index. lockedIndex counts weapons withheld at the
 * end of the order, and cycling stays below them.
 */
#include "game/weapons/weapon_selection.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_assets_codec.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/pref_keys.hpp"
#include "game/core/tags.hpp"
#include "game/weapons/gun_controller.hpp"

namespace game {

void WeaponSelection::start() {
    gunCount = static_cast<int>(game_object().child_count());
    rg::World& world = engine().world();
    rg::GameObject* ammo = world.find_with_tag(tags::WeaponAmmo);
    rg::GameObject* icon = world.find_with_tag(tags::weaponicon);
    weaponAmmoText = ammo ? ammo->get<rg::Text>() : nullptr;
    weaponIconHolder = icon ? icon->get<rg::Image>() : nullptr;
    // When both are missing, the warning names only the text label. The return comes before the
    // stored selection is read, so the children keep the active state they had.
    if (!weaponAmmoText || !weaponIconHolder) {
        engine().log().warning("WeaponSelection on '" + game_object().name() + "': no " +
                               (!weaponAmmoText ? "text label tagged \"Weapon Ammo\"" : "image tagged \"weaponicon\"") +
                               "; no weapon is selected until the first switch");
        return;
    }
    // Every weapon starts available, whatever value the level gave lockedIndex.
    lockedIndex = 0;
    const rg::Prefs& prefs = engine().prefs();
    if (prefs.has_key(pref_keys::lastGunIndex)) selectedWeapon = prefs.get_int(pref_keys::lastGunIndex);
    SelectWeapon();
}

// Steps through the first gunCount - lockedIndex children only. With 5 weapons and 2 locked, 3 are
// available, so a step of 1 from index 2 gives 3 modulo 3, which is 0. The check for less than 1
// also keeps the modulo from dividing by zero.
void WeaponSelection::Cycle(int step) {
    const int available = gunCount - lockedIndex;
    if (available < 1) {
        engine().log().warning("WeaponSelection on '" + game_object().name() +
                               "': no weapon is available to switch to (" + std::to_string(gunCount) + " weapons, " +
                               std::to_string(lockedIndex) + " locked)");
        return;
    }
    selectedWeapon = mod(selectedWeapon + step, available);
    SelectWeapon();
}

void WeaponSelection::NextGun() { Cycle(1); }
void WeaponSelection::PreviousGun() { Cycle(-1); }

// Picks the last child that is not withheld: 5 children with 2 locked give index 2. With all of
// them locked the index is -1, which shows none.
void WeaponSelection::SelectBestGun() {
    selectedWeapon = static_cast<int>(game_object().child_count()) - lockedIndex - 1;
    SelectWeapon();
}

// Takes the index as given, without wrapping it or looking at lockedIndex.
void WeaponSelection::SelectGun(int g) {
    selectedWeapon = g;
    SelectWeapon();
}

void WeaponSelection::UnlockNextGun() {
    if (lockedIndex - 1 > 0) --lockedIndex;
}

// Makes the children from 0 through `index` available: with 5 children and index 2, 5 - 2 - 1
// leaves 2 locked.
void WeaponSelection::UnlockGunsUntilGun(int index) {
    lockedIndex = static_cast<int>(game_object().child_count()) - index - 1;
}

void WeaponSelection::UnlockToGun(int g) {
    if (gunCount >= g) lockedIndex = g;
}

// Looks one child ahead without wrapping, so the last weapon gives an empty sprite, as does a
// child without a Gun_Controller. From -1 it gives the first weapon's icon. Locked weapons are not
// left out.
rg::SpriteRef WeaponSelection::GetNextGunSprite() {
    const int next = selectedWeapon + 1;
    if (next < 0 || next >= static_cast<int>(game_object().child_count())) return {};
    const auto* weapon = game_object().child(static_cast<std::size_t>(next)).get<Gun_Controller>();
    return weapon ? weapon->gunIcon : rg::SpriteRef{};
}

void WeaponSelection::ReloadGun() {
    if (gun) gun->ReloadGun();
}

void WeaponSelection::SelectWeapon() {
    // The index is stored on every selection, so the next level start shows the same weapon. One
    // that matches no child, such as -1, is stored too and leaves all children inactive.
    engine().prefs().set_int(pref_keys::lastGunIndex, selectedWeapon);
    const std::size_t count = game_object().child_count();
    for (std::size_t i = 0; i < count; ++i) {
        rg::GameObject& child = game_object().child(i);
        Gun_Controller* weapon = child.get<Gun_Controller>();
        if (static_cast<int>(i) == selectedWeapon) {
            child.set_active(true);
            gun = weapon;
            // A child without a Gun_Controller is still shown, but the pool, the label, the icon
            // and gunSprite stay as they were.
            if (!weapon) continue;
            GameManager* manager = GameManager::GetStaticGameManager(engine());
            if (manager && weapon->bulletPrefab) manager->BuildPoolBullets(*weapon->bulletPrefab);
            // The label or the icon may be null here: a switch still comes this way after the
            // start step failed to find them.
            weapon->InitGraphics(weaponAmmoText.get(), weaponIconHolder.get());
            gunSprite = weapon->gunIcon;
        } else {
            child.set_active(false);
            gun = weapon;
            gunName = nextGunName;
            // Deactivation runs for every weapon that is not selected, on each selection,
            // including those already hidden, and after its object has been made inactive.
            if (weapon) weapon->Deactivation();
        }
    }
}

void WeaponSelection::describe(rg::TypeBuilder<WeaponSelection>& t) {
    // The level's value counts only until a lastGunIndex is stored; from then on the start step
    // replaces it.
    t.field("selectedWeapon", &WeaponSelection::selectedWeapon).doc("-1 shows none; the first run's selection");
    t.field("lockedIndex", &WeaponSelection::lockedIndex)
        .min(0)
        .doc("weapons withheld at the end; 0 from the level start");
    t.field("gunCount", &WeaponSelection::gunCount);
    t.field("gunSprite", &WeaponSelection::gunSprite);
    t.field("gunName", &WeaponSelection::gunName);
    t.field("weaponAmmoText", &WeaponSelection::weaponAmmoText);
    t.field("weaponIconHolder", &WeaponSelection::weaponIconHolder);
    t.field("gun", &WeaponSelection::gun);
    t.method("NextGun", &WeaponSelection::NextGun);
    t.method("PreviousGun", &WeaponSelection::PreviousGun);
    t.method("SelectBestGun", &WeaponSelection::SelectBestGun);
    t.method("SelectGun", &WeaponSelection::SelectGun);
    t.method("UnlockNextGun", &WeaponSelection::UnlockNextGun);
    t.method("UnlockGunsUntilGun", &WeaponSelection::UnlockGunsUntilGun);
    t.method("UnlockToGun", &WeaponSelection::UnlockToGun);
    t.method("ReloadGun", &WeaponSelection::ReloadGun);
    t.method("SelectWeapon", &WeaponSelection::SelectWeapon);
}

}  // namespace game
