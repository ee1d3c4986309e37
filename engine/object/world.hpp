#pragma once
/// World: the live objects of the engine (the loaded scene) and the lifecycle that runs them.
///
/// The world owns its root objects (each owns its subtree), keeps the per-hook lists of
/// behaviours (hook_list.hpp), keeps the component sets systems walk (component_set.hpp) up to
/// date, starts new behaviours before their first update, and carries out deferred destruction
/// at the end of each frame. Lookups walk the hierarchy in order (roots in creation order,
/// children in order), so "the first match" is well defined; they visit every object, so they
/// are for set-up and rare events, not for per-frame work.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/object/game_object.hpp"
#include "engine/object/hook_list.hpp"
#include "engine/object/ref.hpp"

namespace rg {

class ComponentSetBase;
class Engine;

/// The objects of a subtree in pre-order, as handles, so hooks run over the list cannot derail
/// the walk by changing the hierarchy.
std::vector<Ref<GameObject>> collect_subtree(GameObject& root);

class World {
public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// A new, active, empty object at the root or as the last child of `parent`.
    GameObject& create(std::string name, GameObject* parent = nullptr);
    /// Moves a detached tree (a clone, or a tree built by the content loader) into the world
    /// under `parent` (root if nullptr), then wakes its active behaviours in hierarchy order.
    GameObject& adopt(std::unique_ptr<GameObject> tree, GameObject* parent = nullptr);
    /// Moves several detached trees in as roots, all linked first and then woken in order, so
    /// an `awake` of the first can already find objects of the last (a scene load).
    void adopt_roots(std::vector<std::unique_ptr<GameObject>> trees);

    /// Destroys an object with its subtree, or one component, at the end of this frame, or
    /// `delay` seconds of scaled time later. Destroying twice is harmless.
    void destroy(GameObject& object, double delay = 0.0);
    void destroy(Component& component, double delay = 0.0);
    /// Keeps a root object (with its subtree) when a scene is unloaded.
    void keep_across_loads(GameObject& root);

    // --- lookups over the live objects ---
    /// An active object by name, or by a path from a root ("Player/Camera"); nullptr if none.
    GameObject* find(std::string_view name_or_path) const;
    /// First active object with this tag, or nullptr.
    GameObject* find_with_tag(std::string_view tag) const;
    /// Every active object with this tag, in hierarchy order.
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    /// First component of type T on an active object (and, unless asked, an enabled one).
    template <class T>
    T* find_object_of_type(bool include_inactive = false) const {
        const detail::ComponentCaster<T> is_a;
        for (const auto& root : roots_)
            if (T* t = root->first_in_children(is_a, include_inactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
        std::vector<T*> out;
        const detail::ComponentCaster<T> is_a;
        for (const auto& root : roots_) root->collect_in_children(is_a, out, include_inactive);
        return out;
    }
    std::size_t root_count() const { return roots_.size(); }
    GameObject& root(std::size_t index) const { return *roots_[index]; }
    /// Number of live objects (all depths).
    std::size_t object_count() const;

    // --- frame passes, called by the engine's frame loop ---
    void run_starts();
    void run_fixed_update() { run_hook(0); }
    void run_update() { run_hook(1); }
    void run_late_update() { run_hook(2); }
    void run_on_gui() { run_hook(3); }
    /// Due delayed destructions, then every pending destruction, then list compaction.
    void end_of_frame();
    /// Destroys every object not kept across loads, at once (hooks run). For scene switches.
    void unload_scene();
    /// Destroys everything at once, kept objects too (engine shutdown).
    void clear();

    /// Goes up by one each time objects already in the world change places in the hierarchy
    /// order (a re-parenting). Creating objects, destroying them and toggling them leave the
    /// order of the others as it was and do not count.
    std::uint64_t hierarchy_version() const { return hierarchy_version_; }

    // --- used by ComponentSet ---
    /// Starts and stops keeping `set` informed; see component_set.hpp.
    void track(ComponentSetBase& set);
    void untrack(ComponentSetBase& set);

    // --- used by GameObject and Behaviour ---
    void on_component_attached(GameObject& object, Component& component);
    void on_active_changed(GameObject& object);
    void on_enabled_changed(Behaviour& behaviour);
    void link(GameObject& child, GameObject* new_parent, std::size_t index);
    std::unique_ptr<GameObject> unlink(GameObject& object);
    std::size_t index_among_siblings(const GameObject& object) const;

private:
    void awaken_object(GameObject& object);
    void wake_tree(GameObject& root);
    void notify_enable(Behaviour& b);
    void notify_disable(Behaviour& b);
    void register_hooks(Behaviour& b);
    void unregister_hooks(Behaviour& b);
    void list_hooks(Behaviour& b);
    void unlist_hooks(Behaviour& b);
    const std::vector<ComponentSetBase*>& sets_for(const Behaviour& b);
    void enter_sets(Behaviour& b);
    void leave_sets(Behaviour& b);
    void run_hook(int list);
    void destroy_now(GameObject& object);
    void sweep_destroyed_roots();
    void destroy_component_now(Component& component);
    void end_behaviour(Behaviour& b);

    struct DelayedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due_time;
    };

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    HookList hook_lists_[hook_list_count];
    std::uint64_t next_hook_serial_ = 1;
    std::vector<ComponentSetBase*> sets_;
    // Which sets take a behaviour of each concrete class, filled in as classes are first seen.
    std::unordered_map<std::type_index, std::vector<ComponentSetBase*>> sets_by_class_;
    std::uint64_t hierarchy_version_ = 0;
    std::vector<Ref<Behaviour>> start_queue_;
    std::vector<Ref<GameObject>> pending_objects_;
    std::vector<Ref<Component>> pending_components_;
    std::vector<DelayedDestroy> delayed_;
    bool roots_to_sweep_ = false;
};

}  // namespace rg
