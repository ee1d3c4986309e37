/*
 * Registers two object references under their names, so they can be set as fields.
 */
#include "game/enemies/blood_spatter.hpp"

#include "engine/reflect/type_registry.hpp"

namespace game {

void BloodSpatter::describe(rg::TypeBuilder<BloodSpatter>& t) {
    t.field("head", &BloodSpatter::head);
    t.field("headSplatter", &BloodSpatter::headSplatter);
}

}  // namespace game
