/*
 * Builds and edits the tree of game objects, where each object owns its children and components.
 * An object in a world hands activity changes, new components and new children on to that world;
 * outside one, settle carries the state down the subtree directly. The cached active_in_hierarchy_
 * depends on the parent's, so a change of parent or of active_self_ must be followed by such a
 * pass.
 */
#include "engine/object/game_object.hpp"

#include <algorithm>
#include <cassert>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg {

GameObject::GameObject(Engine& engine, std::string name) : engine_(&engine), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components, each while the rest of the object still stands.
    children_.clear();
    components_.clear();
}

void GameObject::set_layer(int layer) { layer_ = std::clamp(layer, 0, layer_count - 1); }

void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    if (world_) world_->on_active_changed(*this);
    else settle(nullptr, !parent_ || parent_->active_in_hierarchy_);
}

// Parents are settled before children, because each child combines its own flag with the parent's
// fresh result. A child switched off itself stays inactive when its parent is activated.
void GameObject::settle(World* world, bool parent_active) {
    world_ = world;
    active_in_hierarchy_ = parent_active && active_self_;
    transform_.mark_dirty();
    for (auto& c : children_) c->settle(world, active_in_hierarchy_);
}

Component& GameObject::attach(std::unique_ptr<Component> component, std::type_index type, std::uint8_t hooks) {
    // Taken before the pointer is moved away; the component itself does not move, so the reference
    // stays valid.
    Component& ref = *component;
    // Look-ups answer for a whole class from its record (component_cast.hpp): the record must be
    // the one of the object's own class.
    assert(type == std::type_index(typeid(ref)) && "attach: type is not the component's own class");
    ref.owner_ = this;
    ref.engine_ = engine_;
    ref.type_ = engine_->types().find(type);
    if (auto* b = component_cast<Behaviour>(ref)) b->hooks_ = hooks;
    components_.push_back(std::move(component));
    // Told last, so the world finds the component owned, linked to its engine and with its hooks
    // set.
    if (world_) world_->on_component_attached(*this, ref);
    return ref;
}

// Searches direct children only; among equal names the first in sibling order wins.
GameObject* GameObject::find_child(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void GameObject::insert_sibling(std::vector<std::unique_ptr<GameObject>>& siblings, std::size_t index,
                                std::unique_ptr<GameObject> object) {
    // Appending takes the last order plus one and leaves the others alone: after 4 comes 5.
    // Inserting earlier renumbers all siblings from 0, so orders keep rising along the list.
    if (index >= siblings.size()) {
        object->sibling_order_ = siblings.empty() ? 0 : siblings.back()->sibling_order_ + 1;
        siblings.push_back(std::move(object));
        return;
    }
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(index), std::move(object));
    for (std::size_t i = 0; i < siblings.size(); ++i) siblings[i]->sibling_order_ = i;
}

GameObject& GameObject::add_child(std::unique_ptr<GameObject> child) {
    if (world_) return world_->adopt(std::move(child), this);
    GameObject& ref = *child;
    child->parent_ = this;
    insert_sibling(children_, children_.size(), std::move(child));
    // Runs after the parent link is set, passing this object's activity to the whole added
    // subtree.
    ref.settle(nullptr, active_in_hierarchy_);
    return ref;
}

// The cast down needs TypeInfo's full definition, which component.hpp only declares. A null record
// stays null.
const TypeInfo* Component::type_info() const { return static_cast<const TypeInfo*>(type_); }

std::string_view Component::type_name() const {
    const TypeInfo* info = type_info();
    return info ? std::string_view(info->name) : std::string_view();
}

}  // namespace rg
