#pragma once
/// ComponentSet<T>: the behaviours of class T (or derived) that are active and enabled now,
/// kept up to date by the world, so a system walks them each frame instead of searching the
/// scene.
///
///     ComponentSet<Button> buttons{engine.world()};       // a system member
///     buttons.for_each([](Button& b) { b.refresh_color(); });
///
/// Membership is exactly `is_active_and_enabled()`:
///  - a behaviour enters when it becomes active and enabled (woken on an active object,
///    enabled, or its object or an ancestor activated), before its `on_enable` runs, so
///    `on_enable` already finds it in the set;
///  - it leaves when it stops being so (disabled, its object or an ancestor deactivated, or
///    destroyed), before its `on_disable` runs. A destroyed behaviour is disabled at the end of
///    the frame it was destroyed in, so it stays in the set until then with `destroy_pending()`
///    true; walkers that must skip it check that. After it leaves the set never touches it.
///  - A set made while the world already holds objects takes in the live ones at once (one walk
///    of the scene, at construction only).
///
/// Order of a walk (`ComponentSetOrder`):
///  - `hierarchy` (the default): hierarchy order, as a scan of the scene meets them (roots in
///    creation order, a parent before its children, children in order; on one object, in
///    component order). Kept sorted lazily: re-sorted at the next walk after a behaviour entered
///    or objects were re-parented (`World::hierarchy_version`), not on every walk.
///  - `entry`: the order in which the behaviours last entered.
///
/// Changes during a walk (from the callback, or anything it calls):
///  - a member that leaves is not visited after it left;
///  - a behaviour that enters is not visited by this walk, only by later ones;
///  - a walk started inside another walk of the same set visits the members in the outer
///    walk's order, followed by those that entered since; the set is re-sorted and compacted
///    only when no walk is running.
///
/// Cost: entering and leaving are O(1) hash-map steps at the moment of the lifecycle change;
/// a walk is a loop over pointers, plus, after changes, one compaction (linear) and for
/// `hierarchy` one sort of the members by their place in the tree. Nothing is per object in
/// the scene. A set must not outlive its world (systems are destroyed before it).

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/object/behaviour.hpp"
#include "engine/object/component_cast.hpp"

namespace rg {

class World;

enum class ComponentSetOrder { hierarchy, entry };

/// The part of a ComponentSet that does not depend on T; see ComponentSet<T>.
class ComponentSetBase {
public:
    ComponentSetBase(const ComponentSetBase&) = delete;
    ComponentSetBase& operator=(const ComponentSetBase&) = delete;

    /// Members now.
    std::size_t size() const { return slots_.size(); }
    bool empty() const { return slots_.empty(); }
    ComponentSetOrder order() const { return order_; }

protected:
    ComponentSetBase(World& world, ComponentSetOrder order);
    /// Stops following the world.
    virtual ~ComponentSetBase();

    /// Takes in the live behaviours already in the world and starts following it. Called by
    /// ComponentSet's constructor, once `accepts` can be called.
    void join_world();
    bool has(const Behaviour& b) const { return slots_.count(&b) != 0; }

    /// Calls `f(Behaviour&)` for each member, with the rules of ComponentSet<T>.
    template <class F>
    void walk(F&& f) const {
        if (walking_ == 0) settle();
        ++walking_;
        struct Done {
            int& depth;
            ~Done() { --depth; }
        } done{walking_};
        const std::size_t count = members_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (Behaviour* b = members_[i]) f(*b);
    }

private:
    friend class World;
    /// True if `b` is of the set's class.
    virtual bool accepts(const Behaviour& b) const = 0;
    void enter(Behaviour& b);
    void leave(Behaviour& b);
    /// Drops left members and restores the order; only when no walk runs.
    void settle() const;
    void sort_by_hierarchy() const;

    World& world_;
    ComponentSetOrder order_;
    // Walks are logically read-only; compaction and sorting are caches of the same members.
    mutable std::vector<Behaviour*> members_;  // nullptr where a member left
    mutable std::unordered_map<const Behaviour*, std::size_t> slots_;
    mutable bool holes_ = false;
    mutable bool sorted_ = true;
    mutable std::uint64_t sorted_at_version_ = 0;
    mutable int walking_ = 0;
};

template <class T>
class ComponentSet final : public ComponentSetBase {
    static_assert(std::is_base_of_v<Behaviour, T>, "sets follow the enabled state, which behaviours have");

public:
    explicit ComponentSet(World& world, ComponentSetOrder order = ComponentSetOrder::hierarchy)
        : ComponentSetBase(world, order) {
        join_world();
    }

    /// Calls `f(T&)` for each member in the set's order (see above for changes during a walk).
    template <class F>
    void for_each(F&& f) const {
        walk([&](Behaviour& b) { f(static_cast<T&>(b)); });
    }
    /// The members now, in the set's order.
    std::vector<T*> members() const {
        std::vector<T*> out;
        out.reserve(size());
        for_each([&](T& t) { out.push_back(&t); });
        return out;
    }
    bool contains(const T& component) const { return has(component); }

private:
    bool accepts(const Behaviour& b) const override { return component_cast<T>(b) != nullptr; }
};

}  // namespace rg
