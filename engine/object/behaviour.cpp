/*
 * Passes a behaviour's enabled state to its world, and its routines and delayed calls to its
 * engine's scheduler, keeping no timing state here. A start by declared name or key goes through
 * start_routine_by_key, which builds the routine from the type description and then joins the path
 * of a ready-made one. Scheduler calls go through engine(), so they need an attached behaviour;
 * the enabled flag can be set earlier.
 */
#include "engine/object/behaviour.hpp"

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/routine_scheduler.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg {

void Behaviour::set_enabled(bool enabled) {
    // Setting the same value again stops here, so the world hears of real changes only.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!attached()) return;  // configured before attaching: takes effect when attached
    if (World* w = game_object().world()) w->on_enabled_changed(*this);
}

RoutineHandle Behaviour::start_routine(Routine routine) { return start_routine(std::string_view{}, std::move(routine)); }

RoutineHandle Behaviour::start_routine(std::string_view name, Routine routine) {
    return engine().routines().start(*this, std::string(name), std::move(routine));
}

RoutineHandle Behaviour::start_routine(std::string_view name, const MessageArg& arg) {
    return start_routine_by_key(NameKey::of(name), arg);
}

RoutineHandle Behaviour::start_routine_by_key(const NameKey& key, const MessageArg& arg) {
    const std::string_view name = key.name();
    // A class without a type description takes the same branch as an undeclared name.
    const RoutineInfo* info = type_info() ? type_info()->routine(key.id()) : nullptr;
    if (!info) {
        engine().log().warning("Routine '" + std::string(name) + "' is not declared by " +
                               (type_info() ? type_info()->name : std::string("this behaviour")) + " on '" +
                               game_object().name() + "'");
        return {};
    }
    std::optional<Routine> routine = info->make(*this, arg);
    if (!routine) {
        engine().log().warning("Routine '" + std::string(name) + "' on '" + game_object().name() +
                               "' was given an argument of the wrong type");
        return {};
    }
    // Started under the key's name, so stop_routine(name) can find it.
    return start_routine(name, std::move(*routine));
}

void Behaviour::stop_routine(std::string_view name) { engine().routines().stop_named(*this, name); }
void Behaviour::stop_routine(const RoutineHandle& handle) {
    // Uses the scheduler the handle carries, not this behaviour's engine; a handle without one is
    // ignored.
    if (handle.scheduler()) handle.scheduler()->stop(handle.id());
}
void Behaviour::stop_all_routines() { engine().routines().stop_all(*this); }

void Behaviour::invoke(std::string_view method, double delay) {
    // The final 0.0 is the rate, which means a single call.
    engine().routines().invoke(*this, std::string(method), delay, 0.0);
}
void Behaviour::invoke_repeating(std::string_view method, double delay, double rate) {
    engine().routines().invoke(*this, std::string(method), delay, rate);
}
void Behaviour::cancel_invoke(std::string_view method) { engine().routines().cancel_invoke(*this, method); }
bool Behaviour::is_invoking(std::string_view method) const { return engine().routines().is_invoking(*this, method); }

}  // namespace rg
