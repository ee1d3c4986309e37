#pragma once
/// GameObject: a node of the scene with a name, tag, layer, active flag, transform, children
/// and components.
///
/// Objects are made by the World (`world.create`), by instantiating a template, or by cloning;
/// they are removed with `world.destroy`, at the end of the frame. A game object owns its
/// children and its components. Objects that belong to no world are templates' prototypes:
/// inert data that is never awoken and runs nothing until cloned into a world.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/object/behaviour.hpp"
#include "engine/object/component.hpp"
#include "engine/object/component_cast.hpp"
#include "engine/object/life.hpp"
#include "engine/object/transform.hpp"

namespace rg {

class Engine;
class World;

/// Number of layers; a layer is an index in [0, layer_count).
inline constexpr int layer_count = 32;

class GameObject : public Object {
public:
    /// Use World::create or a template; this constructor makes a detached, inert object.
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    /// Layer index [Limit: 0 to 31]; out-of-range values are clamped.
    int layer() const { return layer_; }
    void set_layer(int layer);

    /// The object's own flag.
    bool active_self() const { return active_self_; }
    /// Active and every ancestor active: the state in which its behaviours run.
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    /// Activating wakes and enables the behaviours of the subtree that became active;
    /// deactivating disables them and ends their routines and delayed calls. Safe from any hook.
    void set_active(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }
    /// The world the object lives in, or nullptr for a template prototype.
    World* world() const { return world_; }
    bool is_prototype() const { return world_ == nullptr; }
    /// True once destroyed or asked to be (it goes at the end of the frame).
    bool destroy_pending() const { return destroy_pending_; }

    // --- components ---
    /// Adds a component. On an active object in a world, a behaviour is awoken and enabled
    /// at once, and started before its next update.
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        std::uint8_t hooks = 0;
        if constexpr (std::is_base_of_v<Behaviour, T>) hooks = hooks_of<T>();
        attach(std::move(component), std::type_index(typeid(T)), hooks);
        return ref;
    }
    /// Adds a component made elsewhere (by the type registry); `hooks` as for `hooks_of`.
    Component& attach(std::unique_ptr<Component> component, std::type_index type, std::uint8_t hooks);

    /// First component of type T (or derived, or implementing T), in component order, skipping
    /// destroyed ones; nullptr if none. Answers as a dynamic_cast of each component would, at
    /// about 1 ns per component of a registered class (see component_cast.hpp).
    template <class T>
    T* get() const {
        return first(detail::ComponentCaster<T>());
    }
    /// Every component get<T> would accept, in component order.
    template <class T>
    std::vector<T*> get_all() const {
        std::vector<T*> out;
        append_all(detail::ComponentCaster<T>(), out);
        return out;
    }
    /// On this object or its descendants, depth first; inactive ones only if asked.
    template <class T>
    T* get_in_children(bool include_inactive = false) const {
        return first_in_children(detail::ComponentCaster<T>(), include_inactive);
    }
    template <class T>
    std::vector<T*> get_all_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children(detail::ComponentCaster<T>(), out, include_inactive);
        return out;
    }
    /// On this object or its ancestors, nearest first.
    template <class T>
    T* get_in_parent() const {
        const detail::ComponentCaster<T> is_a;
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->first(is_a)) return t;
        return nullptr;
    }
    std::size_t component_count() const { return components_.size(); }
    Component& component(std::size_t index) const { return *components_[index]; }

    // --- hierarchy ---
    GameObject* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    GameObject& child(std::size_t index) const { return *children_[index]; }
    /// Direct child by exact name, or nullptr.
    GameObject* find_child(std::string_view name) const;
    /// Appends a detached tree as the last child. On a live object the tree joins the world
    /// (see World::adopt); on a detached one (a prototype being built) it just links.
    GameObject& add_child(std::unique_ptr<GameObject> child);
    /// A number that grows along this object's siblings (the world's roots for a root): of two
    /// siblings, the one with the smaller number comes first. Not an index: numbers leave gaps
    /// when siblings go, and are renumbered only when an object is put between two others.
    /// Lets hierarchy order be compared without counting siblings.
    std::uint64_t sibling_order() const { return sibling_order_; }

private:
    friend class World;
    friend class Transform;

    /// Sets the world of the subtree and recomputes its cached active flags (no hooks run).
    void settle(World* world, bool parent_active);
    /// Puts `object` among `siblings` at `index` (clamped to the end), keeping sibling_order()
    /// growing along the list: O(1) at the end, a renumbering of the list elsewhere.
    static void insert_sibling(std::vector<std::unique_ptr<GameObject>>& siblings, std::size_t index,
                               std::unique_ptr<GameObject> object);

    // The look-ups, with T's caster made once for the whole walk.
    template <class T>
    T* first(const detail::ComponentCaster<T>& is_a) const {
        for (const auto& c : components_) {
            if (c->destroy_pending_) continue;
            if (T* t = is_a(*c)) return t;
        }
        return nullptr;
    }
    template <class T>
    T* first_in_children(const detail::ComponentCaster<T>& is_a, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy_) return nullptr;
        if (T* t = first(is_a)) return t;
        for (const auto& child : children_)
            if (T* t = child->first_in_children(is_a, include_inactive)) return t;
        return nullptr;
    }
    template <class T>
    void append_all(const detail::ComponentCaster<T>& is_a, std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (c->destroy_pending_) continue;
            if (T* t = is_a(*c)) out.push_back(t);
        }
    }
    template <class T>
    void collect_in_children(const detail::ComponentCaster<T>& is_a, std::vector<T*>& out, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy_) return;
        append_all(is_a, out);
        for (const auto& child : children_) child->collect_in_children(is_a, out, include_inactive);
    }

    Engine* engine_;
    World* world_ = nullptr;
    GameObject* parent_ = nullptr;
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroy_pending_ = false;
    bool keep_across_loads_ = false;
    bool ended_ = false;  // a destroyed root whose hooks have run, waiting for the world's sweep
    std::uint64_t sibling_order_ = 0;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

inline Transform& Component::transform() const { return owner_->transform(); }

}  // namespace rg
