#include "game/weapons/register_weapons_types.hpp"

#include "engine/reflect/type_registry.hpp"
#include "game/weapons/grenade_slot.hpp"
#include "game/weapons/gun_controller.hpp"

namespace game {

void register_weapons_types(rg::TypeRegistry& types) {
    types.add<GrenadeSlot>("GrenadeSlot");
    types.add<Gun_Controller>("Gun_Controller");
}

}  // namespace game
