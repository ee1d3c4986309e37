/*
 * Switches its own object off at start and registers no fields or methods.
 */
#include "game/view/collimator.hpp"

#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"

namespace game {

void Collimator::start() { game_object().set_active(false); }

void Collimator::describe(rg::TypeBuilder<Collimator>&) {}

}  // namespace game
