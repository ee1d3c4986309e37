/*
 * Registers the grenade count with the type registry, with zero as its minimum.
 */
#include "game/weapons/grenade_slot.hpp"

#include "engine/reflect/type_registry.hpp"

namespace game {

void GrenadeSlot::describe(rg::TypeBuilder<GrenadeSlot>& t) {
    t.field("grenadeQuantity", &GrenadeSlot::grenadeQuantity).min(0);
}

}  // namespace game
