#pragma once
/// Behaviour: a component with an enabled flag, lifecycle hooks and timed routines.
///
/// Hook order for one behaviour, as the engine calls them:
///   awake        once, when its object is first active in the scene (at once if it already is)
///   on_enable    each time it becomes active and enabled (right after awake the first time)
///   start        once, before its first fixed_update or update; deferred until it is enabled
///   fixed_update once per fixed step (0.02 s of scaled time), before the physics step
///   update       once per frame; then routines and delayed calls resume; then animators
///   late_update  once per frame, after animators
///   on_gui       once per frame, after rendering
///   on_disable   each time it stops being active and enabled (also before on_destroy)
///   on_destroy   once, at the end of the frame in which it (or its object) was destroyed
/// Within one hook, behaviours run in the order they were created (file order for content).
/// An inactive object (or one under an inactive parent) runs no hooks; a disabled behaviour runs
/// no frame hooks. Frame hooks must be public overrides: the engine only lists a behaviour for
/// the frame hooks its class overrides, and only while it is active, enabled and started, so
/// idle, disabled and inactive behaviours cost nothing per frame (see hook_list.hpp).

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/object/component.hpp"
#include "engine/object/message.hpp"
#include "engine/object/message_name.hpp"
#include "engine/object/routine.hpp"

namespace rg {

class Collider;
struct Collision;

/// Which frame hooks a behaviour class overrides.
enum HookBits : std::uint8_t {
    hook_fixed_update = 1,
    hook_update = 2,
    hook_late_update = 4,
    hook_on_gui = 8,
};
inline constexpr int hook_list_count = 4;

class Behaviour : public Component {
public:
    Behaviour() { is_behaviour_ = true; }
    ~Behaviour() override = default;

    virtual void awake() {}
    virtual void on_enable() {}
    virtual void start() {}
    virtual void fixed_update() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void on_gui() {}
    virtual void on_disable() {}
    virtual void on_destroy() {}

    /// Contact and trigger hooks, called after the physics step of a fixed step.
    virtual void on_collision_enter(const Collision&) {}
    virtual void on_collision_exit(const Collision&) {}
    virtual void on_trigger_enter(Collider&) {}
    virtual void on_trigger_exit(Collider&) {}

    bool enabled() const { return enabled_; }
    /// Enabling an active behaviour calls on_enable (and queues start if it never ran);
    /// disabling calls on_disable. Routines keep running either way.
    void set_enabled(bool enabled);
    /// Enabled, and its object active in the scene: the state in which hooks run.
    bool is_active_and_enabled() const { return enabled_notified_; }
    bool started() const { return started_; }

    // --- timed routines ---
    /// Starts a routine at once (it runs up to its first wait). `name` lets stop_routine(name)
    /// find it later. Starting on an inactive object logs a warning and does nothing.
    RoutineHandle start_routine(Routine routine);
    RoutineHandle start_routine(std::string_view name, Routine routine);
    /// Starts the routine registered under `name` in this class's type description.
    /// An unknown name logs a warning.
    RoutineHandle start_routine(std::string_view name, const MessageArg& arg = {});
    void stop_routine(std::string_view name);
    void stop_routine(const RoutineHandle& handle);
    void stop_all_routines();

    /// Declared routine names (message_name.hpp), as the string forms above.
    /// Starts `routine` under a declared name, so stop_routine(name) finds it.
    template <class A>
    RoutineHandle start_routine(const RoutineName<A>& name, Routine routine) {
        return start_routine(name.name(), std::move(routine));
    }
    /// Starts the routine declared under `name` in this class's type description, by id; an
    /// undeclared one logs a warning and starts nothing.
    RoutineHandle start_routine(const RoutineName<>& name) { return start_routine_by_key(name, MessageArg{}); }
    /// The same with its argument, which must convert to the declared type without narrowing.
    template <class A, class V>
        requires SendableAs<V, A>
    RoutineHandle start_routine(const RoutineName<A>& name, V&& value) {
        return start_routine_by_key(name, to_message_arg<A>(A{std::forward<V>(value)}));
    }
    template <class A>
    void stop_routine(const RoutineName<A>& name) {
        stop_routine(name.name());
    }
    /// Starts a routine of the type description by a key (a name read from content).
    RoutineHandle start_routine_by_key(const NameKey& name, const MessageArg& arg);

    static WaitSeconds wait(double seconds) { return WaitSeconds{seconds, false}; }
    static WaitSeconds wait_unscaled(double seconds) { return WaitSeconds{seconds, true}; }
    static NextFrame next_frame() { return {}; }
    template <class Pred>
    static Until until(Pred&& predicate) {
        return Until{std::forward<Pred>(predicate)};
    }

    // --- delayed calls of methods by name (declared in the type description) ---
    /// Calls `method` after `delay` seconds of scaled time; with `rate` > 0, again every
    /// `rate` seconds until cancelled. Deactivating or destroying the object cancels them.
    void invoke(std::string_view method, double delay);
    void invoke_repeating(std::string_view method, double delay, double rate);
    void cancel_invoke(std::string_view method = {});
    bool is_invoking(std::string_view method = {}) const;
    /// The same for a declared method with no argument (a delayed call passes none).
    void invoke(const MessageName<>& method, double delay) { invoke(method.name(), delay); }
    void invoke_repeating(const MessageName<>& method, double delay, double rate) {
        invoke_repeating(method.name(), delay, rate);
    }
    void cancel_invoke(const MessageName<>& method) { cancel_invoke(method.name()); }
    bool is_invoking(const MessageName<>& method) const { return is_invoking(method.name()); }

    /// The frame hooks this behaviour is listed for (see HookBits).
    std::uint8_t hooks() const { return hooks_; }

private:
    friend class World;
    friend class GameObject;
    // Kept small: a behaviour's own fields follow at once, near the fields a frame pass reads.
    std::uint8_t hooks_ = 0;
    bool enabled_ : 1 = true;
    bool enabled_notified_ : 1 = false;
    bool started_ : 1 = false;
    bool awoken_ : 1 = false;
    bool start_queued_ : 1 = false;
    bool destroyed_notified_ : 1 = false;
    bool hooks_listed_ : 1 = false;  // in the world's hook lists (active, enabled and started)
    // Place in the hook lists' order, given at wake (see World::register_hooks); 40 bits in
    // two parts, so the whole behaviour header fits in 48 bytes.
    std::uint8_t hook_serial_high_ = 0;
    std::uint32_t hook_serial_low_ = 0;
    std::uint64_t hook_serial() const { return std::uint64_t{hook_serial_high_} << 32 | hook_serial_low_; }
    void set_hook_serial(std::uint64_t serial) {
        hook_serial_high_ = static_cast<std::uint8_t>(serial >> 32);
        hook_serial_low_ = static_cast<std::uint32_t>(serial);
    }
};

/// The frame hooks class `T` overrides, found at compile time.
template <class T>
constexpr std::uint8_t hooks_of() {
    static_assert(std::is_base_of_v<Behaviour, T>);
    std::uint8_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::fixed_update), void (Behaviour::*)()>) mask |= hook_fixed_update;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) mask |= hook_update;
    if constexpr (!std::is_same_v<decltype(&T::late_update), void (Behaviour::*)()>) mask |= hook_late_update;
    if constexpr (!std::is_same_v<decltype(&T::on_gui), void (Behaviour::*)()>) mask |= hook_on_gui;
    return mask;
}

}  // namespace rg
