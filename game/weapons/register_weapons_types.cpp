#include "game/weapons/register_weapons_types.hpp"

#include "engine/reflect/type_registry.hpp"
#include "game/weapons/grenade_slot.hpp"
#include "game/weapons/gun_controller.hpp"
#include "game/weapons/gun_unlocked.hpp"
#include "game/weapons/weapon_selection.hpp"

namespace game {

void register_weapons_types(rg::TypeRegistry& types) {
    types.add<GrenadeSlot>("GrenadeSlot");
    types.add<Gun_Controller>("Gun_Controller");
    types.add<GunUnlocked>("GunUnlocked");
    types.add<WeaponSelection>("WeaponSelection");
}

}  // namespace game
