/*
 * Owns the tree of game objects and drives the life of their behaviours. Linking a tree wakes it:
 * awake, then on_enable, with start queued for run_starts, after which the behaviour joins the
 * per-frame hook lists. Destroying only flags and queues; end_of_frame runs the closing hooks and
 * frees the memory, so objects stay valid while hooks run. Because hooks can change the tree at
 * any moment, loops that call them work on collected weak references and test the state again
 * before each step.
 */
#include "engine/object/world.hpp"

#include <algorithm>
#include <iterator>
#include <cassert>

#include "engine/core/engine.hpp"
#include "engine/object/component_set.hpp"
#include "engine/object/routine_scheduler.hpp"
#include "engine/time/time.hpp"

namespace rg {

namespace {

// Parents come before their children, which makes this the order of waking, disabling and
// destroying. The weak references read empty once an object is freed.
void append_subtree(GameObject& root, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(&root);
    for (std::size_t i = 0; i < root.child_count(); ++i) append_subtree(root.child(i), out);
}

template <class F>
void for_each_behaviour(GameObject& object, F&& f) {
    // By index and re-checking the size: hooks may add components to this very object.
    for (std::size_t i = 0; i < object.component_count(); ++i)
        if (auto* b = component_cast<Behaviour>(object.component(i))) f(*b);
}

}  // namespace

std::vector<Ref<GameObject>> collect_subtree(GameObject& root) {
    std::vector<Ref<GameObject>> out;
    append_subtree(root, out);
    return out;
}

World::World(Engine& engine) : engine_(engine) {}

World::~World() { clear(); }

// A new object is handled as a tree of one node, so it takes the same path as a prebuilt tree.
GameObject& World::create(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(engine_, std::move(name));
    return adopt(std::move(object), parent);
}

// Takes ownership of a detached tree and wakes it if it ends up active. The tree must belong to no
// world and have no parent.
GameObject& World::adopt(std::unique_ptr<GameObject> tree, GameObject* parent) {
    assert(tree && !tree->world_ && !tree->parent_);
    // Taken before the pointer is moved away below.
    GameObject& ref = *tree;
    ref.settle(this, !parent || parent->active_in_hierarchy_);
    if (parent) {
        tree->parent_ = parent;
        GameObject::insert_sibling(parent->children_, parent->children_.size(), std::move(tree));
    } else {
        GameObject::insert_sibling(roots_, roots_.size(), std::move(tree));
    }
    // Comes last, so that awake hooks already find the object linked under its parent or among the
    // roots.
    wake_tree(ref);
    return ref;
}

// Links every tree before waking the first one, so an awake in the first tree can already find
// objects of the last.
void World::adopt_roots(std::vector<std::unique_ptr<GameObject>> trees) {
    std::vector<Ref<GameObject>> linked;
    for (auto& tree : trees) {
        assert(tree && !tree->world_ && !tree->parent_);
        tree->settle(this, true);
        linked.emplace_back(tree.get());
        GameObject::insert_sibling(roots_, roots_.size(), std::move(tree));
    }
    for (auto& root : linked)
        if (root) wake_tree(*root);
}

void World::wake_tree(GameObject& root) {
    if (!root.active_in_hierarchy_) return;
    // The list is fixed before any hook runs. Objects that a hook creates are not in it; their own
    // adopt wakes them.
    std::vector<Ref<GameObject>> order = collect_subtree(root);
    for (auto& o : order)
        if (o && o->active_in_hierarchy_) awaken_object(*o);
}

// Gives each behaviour its awake and on_enable before turning to the next one. It also serves
// reactivation: behaviours already awoken skip straight to on_enable. A disabled behaviour still
// gets its awake, but no on_enable.
void World::awaken_object(GameObject& object) {
    for_each_behaviour(object, [&](Behaviour& b) {
        if (b.destroy_pending() || !object.active_in_hierarchy_) return;
        if (!b.awoken_) {
            // Set before the hook, so that an awake which switches its own object off and on again
            // does not run a second time.
            b.awoken_ = true;
            register_hooks(b);
            b.awake();
        }
        // Tested again because awake may have disabled the behaviour or deactivated the object, or
        // may already have led to on_enable.
        if (b.enabled_ && !b.enabled_notified_ && object.active_in_hierarchy_) notify_enable(b);
    });
}

// Lists and sets follow the flag before the hook runs, so a hook that flips the state back
// (an on_enable that disables, an on_disable that re-enables) leaves them consistent.
void World::notify_enable(Behaviour& b) {
    b.enabled_notified_ = true;
    // A behaviour that has not started stays off the hook lists until run_starts, so it gets no
    // update before its start.
    if (b.started_) list_hooks(b);
    enter_sets(b);
    // The queued flag stops a second entry when a behaviour is disabled and enabled again before
    // its start has run.
    if (!b.started_ && !b.start_queued_) {
        b.start_queued_ = true;
        start_queue_.emplace_back(&b);
    }
    b.on_enable();
}

// Undoes notify_enable but leaves a waiting start in the queue; run_starts drops it if the
// behaviour is still disabled by then. Routines keep running here, since only deactivation and
// destruction stop them.
void World::notify_disable(Behaviour& b) {
    b.enabled_notified_ = false;
    unlist_hooks(b);
    leave_sets(b);
    b.on_disable();
}

// On an inactive object nothing happens yet: awaken_object gives the behaviour its awake when the
// object is first activated.
void World::on_component_attached(GameObject& object, Component& component) {
    auto* b = component_cast<Behaviour>(component);
    if (!b || !object.active_in_hierarchy_) return;
    b->awoken_ = true;
    register_hooks(*b);
    b->awake();
    if (b->enabled_ && !b->enabled_notified_ && object.active_in_hierarchy_ && !b->destroy_pending()) notify_enable(*b);
}

// Compares the flag with what the behaviour was last told, so setting the same value twice calls
// no hook. Before awake or on an inactive object only the flag counts, and awaken_object reads it
// later.
void World::on_enabled_changed(Behaviour& b) {
    GameObject& object = b.game_object();
    if (!b.awoken_ || !object.active_in_hierarchy_ || b.destroy_pending()) return;
    if (b.enabled_ && !b.enabled_notified_) notify_enable(b);
    else if (!b.enabled_ && b.enabled_notified_) notify_disable(b);
}

// Brings the cached active flags of a subtree in line after a change of the object's own flag or
// of its parent, then calls the hooks of the objects that really changed.
void World::on_active_changed(GameObject& object) {
    bool parent_on = !object.parent_ || object.parent_->active_in_hierarchy_;
    bool now_on = parent_on && object.active_self_;
    if (now_on == object.active_in_hierarchy_) return;

    // First every cached flag of the subtree, then the hooks, so hooks see a settled tree.
    std::vector<Ref<GameObject>> changed;
    struct Walk {
        static void run(GameObject& o, bool parent_active, std::vector<Ref<GameObject>>& out) {
            bool on = parent_active && o.active_self_;
            // Ends the walk for this branch: if A is switched off and its child B was off already,
            // everything below B is off too, and B stays off when A returns.
            if (on == o.active_in_hierarchy_) return;  // a child whose own flag already matched
            o.active_in_hierarchy_ = on;
            out.emplace_back(&o);
            for (auto& c : o.children_) run(*c, on, out);
        }
    };
    Walk::run(object, parent_on, changed);

    for (auto& ref : changed) {
        GameObject* o = ref.get();
        // Objects waiting for destruction get their on_disable from destroy_now.
        if (!o || o->destroy_pending_) continue;
        if (now_on) {
            // An earlier hook in this loop may have switched the object off again.
            if (o->active_in_hierarchy_) awaken_object(*o);
        } else {
            for_each_behaviour(*o, [&](Behaviour& b) {
                if (b.enabled_notified_) notify_disable(b);
                // Comes after on_disable, so routines and delayed calls started by that hook end
                // as well. It also covers disabled behaviours, whose routines may still be
                // running.
                engine_.routines().stop_all(b);
                engine_.routines().cancel_invoke(b, {});
            });
        }
    }
}

// Hands out the serial once, at awake. It is kept through later disabling and enabling, so a
// behaviour returns to its old place in the hook order. A serial of 0 means none was given yet.
void World::register_hooks(Behaviour& b) {
    // The wake order is the order of every hook list. Forty bits of serial last 10^12 wakes of
    // behaviours with frame hooks in one engine (three years at 10,000 a second).
    if (!b.hooks_ || b.hook_serial() != 0) return;
    assert(next_hook_serial_ < (std::uint64_t{1} << 40) && "hook serials used up");
    b.set_hook_serial(next_hook_serial_++);
}

void World::unregister_hooks(Behaviour& b) {
    // Normally done by the disable before on_destroy; an on_destroy that enabled the
    // behaviour again must not leave it listed once it is freed.
    unlist_hooks(b);
    // Usually a repeat of the call in notify_disable, so leaving a set must be harmless for a
    // behaviour that is no longer in it.
    leave_sets(b);
}

// Bit n of hooks_ stands for list n, numbered as in run_hook: a mask of 5 (binary 101) joins lists
// 0 and 2, for fixed_update and late_update. hooks_listed_ prevents double entries.
void World::list_hooks(Behaviour& b) {
    if (b.hooks_listed_ || !b.hooks_) return;
    b.hooks_listed_ = true;
    for (int list = 0; list < hook_list_count; ++list)
        if (b.hooks_ & (1u << list)) hook_lists_[list].add(b, b.hook_serial());
}

void World::unlist_hooks(Behaviour& b) {
    if (!b.hooks_listed_) return;
    b.hooks_listed_ = false;
    for (int list = 0; list < hook_list_count; ++list)
        if (b.hooks_ & (1u << list)) hook_lists_[list].remove(b, b.hook_serial());
}

void World::track(ComponentSetBase& set) {
    sets_.push_back(&set);
    // The cached lists per class were built without this set, so they are dropped and rebuilt on
    // demand.
    sets_by_class_.clear();
}

void World::untrack(ComponentSetBase& set) {
    std::erase(sets_, &set);
    // Needed so that no cached list keeps a pointer to a set that may be about to go away.
    sets_by_class_.clear();
}

// Asks each set only once per concrete class and remembers the answer, even an empty one. This
// holds only while `accepts` depends on the class alone and not on the state of the behaviour. The
// result is valid until the next track or untrack.
const std::vector<ComponentSetBase*>& World::sets_for(const Behaviour& b) {
    auto [it, added] = sets_by_class_.try_emplace(std::type_index(typeid(b)));
    if (added)
        for (ComponentSetBase* set : sets_)
            if (set->accepts(b)) it->second.push_back(set);
    return it->second;
}

void World::enter_sets(Behaviour& b) {
    // Spares the lookup by type while no set is tracked.
    if (sets_.empty()) return;
    for (ComponentSetBase* set : sets_for(b)) set->enter(b);
}

void World::leave_sets(Behaviour& b) {
    if (sets_.empty()) return;
    for (ComponentSetBase* set : sets_for(b)) set->leave(b);
}

void World::run_starts() {
    // Starts may create objects whose behaviours queue more starts: run until none is left.
    while (!start_queue_.empty()) {
        std::vector<Ref<Behaviour>> batch;
        // Swapping leaves an empty queue for starts that come up during this batch; they run in
        // the next round of the outer loop.
        batch.swap(start_queue_);
        for (auto& ref : batch) {
            Behaviour* b = ref.get();
            if (!b) continue;
            // Cleared before the tests below, so a behaviour skipped because it is disabled can be
            // queued again by notify_enable.
            b->start_queued_ = false;
            if (b->started_ || b->destroy_pending()) continue;
            if (!b->enabled_notified_) continue;  // queued again when it is next enabled
            b->started_ = true;
            // Before start, so that a start which disables its own behaviour finds it listed and
            // takes it off again. Listing afterwards would leave a disabled behaviour on the
            // lists.
            list_hooks(*b);
            b->start();
        }
    }
}

void World::run_hook(int list) {
    // One loop per hook, so the pass is a bare virtual call per entry.
    HookList& entries = hook_lists_[list];
    switch (list) {
        case 0: entries.run([](Behaviour& b) { b.fixed_update(); }); break;
        case 1: entries.run([](Behaviour& b) { b.update(); }); break;
        case 2: entries.run([](Behaviour& b) { b.late_update(); }); break;
        default: entries.run([](Behaviour& b) { b.on_gui(); }); break;
    }
}

// With a delay the object is only noted, not flagged, so it stays findable and several delays may
// be pending at once; the earliest one takes effect. A delay of 2 asked for at time 10 falls due
// at 12.
void World::destroy(GameObject& object, double delay) {
    if (object.destroy_pending_) return;
    if (delay > 0.0) {
        delayed_.push_back(DelayedDestroy{Ref<GameObject>(&object), {}, engine_.time().time() + delay});
        return;
    }
    // The flag hides the object from find at once and turns repeated calls into no-ops, while the
    // memory stays until end_of_frame.
    object.destroy_pending_ = true;
    pending_objects_.emplace_back(&object);
}

void World::destroy(Component& component, double delay) {
    if (component.destroy_pending_) return;
    if (delay > 0.0) {
        delayed_.push_back(DelayedDestroy{{}, Ref<Component>(&component), engine_.time().time() + delay});
        return;
    }
    component.destroy_pending_ = true;
    pending_components_.emplace_back(&component);
}

// unload_scene reads this flag on roots only, and the whole tree below follows its root.
void World::keep_across_loads(GameObject& root) {
    assert(!root.parent_ && "only root objects are kept across loads");
    root.keep_across_loads_ = true;
}

// Turns delayed destructions that are due into pending ones, then destroys everything pending,
// including what the hooks add on the way.
void World::end_of_frame() {
    const double now = engine_.time().time();
    for (std::size_t i = 0; i < delayed_.size();) {
        if (delayed_[i].due_time <= now + Time::epsilon) {
            DelayedDestroy d = std::move(delayed_[i]);
            // The next entry slides into slot i, so the index moves on only when nothing was
            // erased.
            delayed_.erase(delayed_.begin() + static_cast<std::ptrdiff_t>(i));
            if (GameObject* o = d.object.get()) destroy(*o);
            if (Component* c = d.component.get()) destroy(*c);
        } else {
            ++i;
        }
    }
    // on_destroy hooks may destroy more: keep going until nothing is pending.
    while (!pending_objects_.empty() || !pending_components_.empty()) {
        // Components go before objects, so a component flagged on its own gets its hooks before
        // its object is torn down. Both queues are swapped out because the hooks may add to them.
        std::vector<Ref<Component>> components;
        components.swap(pending_components_);
        for (auto& c : components)
            if (c) destroy_component_now(*c);
        std::vector<Ref<GameObject>> objects;
        objects.swap(pending_objects_);
        for (auto& o : objects)
            if (o) destroy_now(*o);
        sweep_destroyed_roots();
    }
    sweep_destroyed_roots();  // roots ended directly by a scene unload
    for (HookList& list : hook_lists_) list.settle();
}

// on_disable reaches only behaviours that were told they are enabled, so each on_enable is matched
// by one on_disable.
void World::end_behaviour(Behaviour& b) {
    if (b.enabled_notified_) notify_disable(b);
    engine_.routines().stop_all(b);
    engine_.routines().cancel_invoke(b, {});
}

// Works in three passes over the whole subtree: disable everything, then on_destroy, then clean
// up. Every on_destroy therefore still finds the complete subtree in memory, with all its
// behaviours already disabled.
void World::destroy_now(GameObject& object) {
    std::vector<Ref<GameObject>> subtree = collect_subtree(object);
    for (auto& ref : subtree) {
        if (!ref) continue;
        // Flags the descendants too, so that a hook asking to destroy one of them changes nothing.
        ref->destroy_pending_ = true;
        for_each_behaviour(*ref, [&](Behaviour& b) { end_behaviour(b); });
    }
    for (auto& ref : subtree) {
        if (!ref) continue;
        for_each_behaviour(*ref, [&](Behaviour& b) {
            // A behaviour that never awoke, for instance on an object that was never active, gets
            // no on_destroy.
            if (b.awoken_ && !b.destroyed_notified_) {
                b.destroyed_notified_ = true;
                b.on_destroy();
            }
        });
    }
    for (auto& ref : subtree) {
        if (!ref) continue;
        for_each_behaviour(*ref, [&](Behaviour& b) {
            engine_.routines().stop_all(b);  // routines started by on_disable / on_destroy
            engine_.routines().cancel_invoke(b, {});
            unregister_hooks(b);
        });
    }
    if (object.parent_) {
        // The returned owner is dropped here, which frees the object and its subtree; `object`
        // must not be touched afterwards.
        unlink(object).reset();
    } else {
        // Roots leave in one sweep at the end of the pass: erasing each from the root list on
        // its own would make destroying many roots in one frame quadratic.
        object.ended_ = true;
        roots_to_sweep_ = true;
    }
}

void World::sweep_destroyed_roots() {
    if (!roots_to_sweep_) return;
    roots_to_sweep_ = false;
    std::vector<std::unique_ptr<GameObject>> doomed;
    // Stable, so the surviving roots keep their order: with A, B and C, where B has ended, the
    // list becomes A, C.
    auto keep_end = std::stable_partition(roots_.begin(), roots_.end(), [](const auto& r) { return !r->ended_; });
    // The ended roots move to a list of their own first, so roots_ is whole again before any
    // destructor runs.
    std::move(keep_end, roots_.end(), std::back_inserter(doomed));
    roots_.erase(keep_end, roots_.end());
    doomed.clear();  // frees them (handles read empty from here on)
}

// The same sequence as destroy_now for a single component. One that is not a behaviour has no
// hooks and is simply removed.
void World::destroy_component_now(Component& component) {
    GameObject& object = component.game_object();
    component.destroy_pending_ = true;
    if (auto* b = component_cast<Behaviour>(component)) {
        end_behaviour(*b);
        if (b->awoken_ && !b->destroyed_notified_) {
            b->destroyed_notified_ = true;
            b->on_destroy();
        }
        engine_.routines().stop_all(*b);
        engine_.routines().cancel_invoke(*b, {});
        unregister_hooks(*b);
    }
    auto& list = object.components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    // Erasing the owning entry frees the component, so this has to be the last use of it.
    if (it != list.end()) list.erase(it);
}

// Moves an object that is already in the world, without waking it as new. Only a change in its
// active state leads to hooks.
void World::link(GameObject& child, GameObject* new_parent, std::size_t index) {
    std::unique_ptr<GameObject> owned = unlink(child);
    if (!owned) return;
    child.parent_ = new_parent;
    auto& siblings = new_parent ? new_parent->children_ : roots_;
    GameObject::insert_sibling(siblings, index, std::move(owned));
    ++hierarchy_version_;
    child.transform_.mark_dirty();
    // Comes last: the hooks it may call then see the new parent and the sibling order in place.
    on_active_changed(child);
}

// Passes ownership to the caller; letting the result go destroys the object. Returns null if the
// object is not in the list where its parent link says it should be.
std::unique_ptr<GameObject> World::unlink(GameObject& object) {
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &object; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    object.parent_ = nullptr;
    return owned;
}

// A linear search. The 0 for an object that was not found looks the same as the index of the first
// sibling.
std::size_t World::index_among_siblings(const GameObject& object) const {
    const auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == &object) return i;
    return 0;
}

void World::unload_scene() {
    // Collected beforehand, because hooks may add roots and that would invalidate an iteration
    // over roots_.
    std::vector<Ref<GameObject>> doomed;
    for (auto& root : roots_)
        if (!root->keep_across_loads_) doomed.emplace_back(root.get());
    for (auto& ref : doomed)
        if (ref) destroy_now(*ref);
    // Anything the hooks asked to destroy goes too; delayed destructions of the old scene lapse.
    end_of_frame();
    // Entries whose target was freed above read empty and go; those aimed at kept objects stay and
    // still fall due.
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const DelayedDestroy& d) { return !d.object && !d.component; }),
                   delayed_.end());
}

void World::clear() {
    for (auto& root : roots_) root->keep_across_loads_ = false;
    // Repeats because on_destroy hooks may create new roots. Each round ends with end_of_frame,
    // which sweeps out the roots just ended.
    while (!roots_.empty()) {
        std::vector<Ref<GameObject>> doomed;
        for (auto& root : roots_) doomed.emplace_back(root.get());
        for (auto& ref : doomed)
            if (ref) destroy_now(*ref);
        end_of_frame();
    }
    delayed_.clear();
    start_queue_.clear();
}

// Counts inactive objects too, by walking every tree, so the cost grows with the size of the
// world.
std::size_t World::object_count() const {
    struct Count {
        static std::size_t run(const GameObject& o) {
            std::size_t n = 1;
            for (std::size_t i = 0; i < o.child_count(); ++i) n += run(o.child(i));
            return n;
        }
    };
    std::size_t n = 0;
    for (const auto& r : roots_) n += Count::run(*r);
    return n;
}

namespace {
// The first step must name the root itself; the rest goes to Transform::find. For
// "Level/Door/Handle" the root is "Level" and "Door/Handle" is looked up below it.
bool matches_path(const GameObject& root, std::string_view path, GameObject*& out) {
    std::size_t slash = path.find('/');
    if (root.name() != path.substr(0, slash)) return false;
    if (slash == std::string_view::npos) {
        out = const_cast<GameObject*>(&root);
        return true;
    }
    Transform* t = root.transform().find(path.substr(slash + 1));
    if (!t) return false;
    out = &t->game_object();
    return true;
}

// Visits parents before children and stops as soon as `f` returns true. An object that is inactive
// or about to be destroyed hides its whole subtree.
template <class F>
bool walk_active(const GameObject& o, F& f) {
    if (!o.active_in_hierarchy() || o.destroy_pending()) return false;
    if (f(const_cast<GameObject&>(o))) return true;
    for (std::size_t i = 0; i < o.child_count(); ++i)
        if (walk_active(o.child(i), f)) return true;
    return false;
}
}  // namespace

// A plain name matches at any depth, while a path is tied to the roots: "Door" finds a nested
// door, but "/Door" only a root of that name.
GameObject* World::find(std::string_view name_or_path) const {
    GameObject* found = nullptr;
    if (name_or_path.find('/') != std::string_view::npos) {
        std::string_view path = name_or_path;
        if (path.front() == '/') path.remove_prefix(1);
        for (const auto& root : roots_) {
            GameObject* candidate = nullptr;
            // A match that is inactive or pending does not end the search, as another root may
            // have the same name.
            if (matches_path(*root, path, candidate) && candidate->active_in_hierarchy() && !candidate->destroy_pending())
                return candidate;
        }
        return nullptr;
    }
    auto visit = [&](GameObject& o) {
        if (o.name() != name_or_path) return false;
        found = &o;
        return true;
    };
    for (const auto& root : roots_)
        if (walk_active(*root, visit)) break;
    return found;
}

GameObject* World::find_with_tag(std::string_view tag) const {
    GameObject* found = nullptr;
    auto visit = [&](GameObject& o) {
        if (o.tag() != tag) return false;
        found = &o;
        return true;
    };
    for (const auto& root : roots_)
        if (walk_active(*root, visit)) break;
    return found;
}

// The results are plain pointers and do not turn empty when an object is freed, so they should not
// be kept past the end of the frame.
std::vector<GameObject*> World::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto visit = [&](GameObject& o) {
        if (o.tag() == tag) out.push_back(&o);
        // Returning false keeps the walk going, so every match is collected, in hierarchy order.
        return false;
    };
    for (const auto& root : roots_) walk_active(*root, visit);
    return out;
}

}  // namespace rg
