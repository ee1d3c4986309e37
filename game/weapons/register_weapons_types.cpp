/*
 * Adds the weapon behaviours to the type registry, pairing each class with a text name. The calls
 * are independent of one another and grouped by use only. A new behaviour needs its header
 * included above and one line in the matching group.
 */
#include "game/weapons/register_weapons_types.hpp"

#include "engine/reflect/type_registry.hpp"
#include "game/weapons/bullet2.hpp"
#include "game/weapons/flame_thrower.hpp"
#include "game/weapons/gun.hpp"
#include "game/weapons/launcher.hpp"
#include "game/weapons/player_controller.hpp"
#include "game/weapons/rocket.hpp"
#include "game/weapons/thrower.hpp"
#include "game/weapons/weapon_inventory.hpp"
#include "game/weapons/bullet_hit.hpp"
#include "game/weapons/grenade.hpp"
#include "game/weapons/grenade2.hpp"
#include "game/weapons/grenade_slot.hpp"
#include "game/weapons/gun_controller.hpp"
#include "game/weapons/gun_unlocked.hpp"
#include "game/weapons/hit_effect.hpp"
#include "game/weapons/muzzzle_flash.hpp"
#include "game/weapons/projectile.hpp"
#include "game/weapons/projectile_destoy.hpp"
#include "game/weapons/shell_eject.hpp"
#include "game/weapons/simple_bullet.hpp"
#include "game/weapons/throw_grenade.hpp"
#include "game/weapons/weapon_selection.hpp"

namespace game {

// The text given to each add is written out by hand and matches the class name letter for letter.
// Renaming a class does not change its text, so anything that looks a type up by the old name
// keeps working only while the string stays.
void register_weapons_types(rg::TypeRegistry& types) {
    // The animated weapons, their grenade counter, the carousel and its banner.
    types.add<GrenadeSlot>("GrenadeSlot");
    types.add<Gun_Controller>("Gun_Controller");
    types.add<GunUnlocked>("GunUnlocked");
    types.add<WeaponSelection>("WeaponSelection");
    // Projectiles, impacts and muzzle effects.
    types.add<Projectile>("Projectile");
    types.add<ProjectileDestoy>("ProjectileDestoy");
    types.add<Bullet2>("Bullet2");
    types.add<SimpleBullet>("SimpleBullet");
    types.add<BulletHit>("BulletHit");
    types.add<HitEffect>("HitEffect");
    // The two flashes are entered separately; their base, MuzzleFlashFlicker, has a protected
    // constructor that needs turn bounds and is not entered itself.
    types.add<MuzzzleFlash1>("MuzzzleFlash1");
    types.add<MuzzzleFlash2>("MuzzzleFlash2");
    types.add<ShellEject>("ShellEject");
    // Grenades and the animated weapons' grenade thrower.
    types.add<Grenade>("Grenade");
    types.add<Grenade2>("Grenade2");
    // The key-driven weapons, their inventory and controller, and the rocket.
    types.add<Gun>("Gun");
    // Launcher describes its inherited round fields itself through describe_rounds, so ClipWeapon
    // has no entry here.
    types.add<Launcher>("Launcher");
    types.add<Thrower>("Thrower");
    types.add<FlameThrower>("FlameThrower");
    types.add<Rocket>("Rocket");
    types.add<WeaponInventory>("WeaponInventory");
    types.add<PlayerController>("PlayerController");
    types.add<ThrowGrenade>("ThrowGrenade");
}

}  // namespace game
