/*
 * Switches each direct child and leaves the parent active, so its own behaviours keep running.
 */
#include "game/waves/child_activation.hpp"

#include "engine/object/game_object.hpp"

namespace game {

void set_children_active(rg::GameObject& parent, bool active) {
    for (std::size_t i = 0; i < parent.child_count(); ++i) parent.child(i).set_active(active);
}

}  // namespace game
