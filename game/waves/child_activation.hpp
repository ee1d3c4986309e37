#pragma once
// Showing and hiding the direct children of a trigger object.

namespace rg {
class GameObject;
}

namespace game {

void set_children_active(rg::GameObject& parent, bool active);

}  // namespace game
