#pragma once
/// Engine: one instance per program run (and one per test), holding every service and the
/// class-wide values. Nothing in the engine or the game is a mutable static, so a fresh
/// engine always starts from a clean state.
///
/// The frame (`run_frame`), in order:
///  1. time advances; input is cleared and fed (from the device or a script)
///  2. systems' begin_frame (a scene switch requested earlier happens here); pending starts
///  3. fixed steps of 0.02 s of scaled time: fixed_update, then systems' fixed_step (physics,
///     contact and trigger callbacks); pending starts after each step
///  4. pending starts; update; delayed calls and routines; systems' after_update (animators);
///     late_update; systems' render; on_gui
///  5. deferred destruction; systems' end_frame; the preference store is flushed

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/engine_system.hpp"
#include "engine/core/type_slot.hpp"

namespace rg {

class Log;
class Time;
class Random;
class Input;
class Prefs;
class TypeRegistry;
class RoutineScheduler;
class World;

class Engine {
public:
    /// A fresh engine with the engine's own component types registered, an in-memory
    /// preference store and a log that prints nothing (set a sink to print).
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() const { return *log_; }
    Time& time() const { return *time_; }
    Random& random() const { return *random_; }
    Input& input() const { return *input_; }
    Prefs& prefs() const { return *prefs_; }
    TypeRegistry& types() const { return *types_; }
    RoutineScheduler& routines() const { return *routines_; }
    World& world() const { return *world_; }

    /// Class-wide values of behaviour class T: `T::Shared` if T declares one, else T itself
    /// (a plain struct). Made on first use, kept across scene loads, gone with the engine
    /// (after every object and system; values go newest first). The reference stays valid as
    /// long as the engine lives. Cost: one indexed load once made, like `system<S>()`.
    template <class T>
    auto& shared() {
        if constexpr (requires { typename T::Shared; }) return value<typename T::Shared>();
        else return value<T>();
    }

    /// Adds a system; systems are called in the order they were added. Systems are added at
    /// set-up and never removed: each lives as long as the engine (see engine_system.hpp).
    template <class S, class... Args>
    S& add_system(Args&&... args) {
        auto system = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *system;
        place_system(SystemSlot::of<S>(), &ref);
        systems_.push_back(std::move(system));
        return ref;
    }
    /// The system added as type S (exactly S: a system is found by the type it was added as),
    /// the first one if S was added twice; nullptr if none was added. One indexed load, cheap
    /// enough for any call site; a component that needs it every frame may still keep the
    /// pointer from its awake on (engine_system.hpp says why that is safe).
    template <class S>
    S* system() const {
        const std::size_t slot = SystemSlot::of<S>();
        return slot < system_slots_.size() ? static_cast<S*>(system_slots_[slot]) : nullptr;
    }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return systems_; }

    /// Feeds input each frame, after the previous frame's flags are cleared (SDL events in the
    /// game, a script in tests and headless runs).
    void set_input_feed(std::function<void(Input&)> feed) { input_feed_ = std::move(feed); }

    /// Runs one frame of `unscaled_seconds` real time.
    void run_frame(double unscaled_seconds);
    /// Runs `count` frames of `seconds` each (tests and headless runs).
    void run_frames(int count, double seconds = 1.0 / 60.0);

    /// Scene switching support: called by the scene manager around an unload and a load.
    void notify_scene_unloading();
    void notify_scene_loaded();

    /// Set when something asked the program to end (a quit event, the game's quit button).
    bool quit_requested() const { return quit_requested_; }
    void request_quit() { quit_requested_ = true; }

private:
    using SystemSlot = TypeSlot<EngineSystem>;
    struct ValueFamily;
    using ValueSlot = TypeSlot<ValueFamily>;

    /// A class-wide value this engine owns, under its type's slot.
    struct OwnedValue {
        std::size_t slot;
        std::shared_ptr<void> value;
    };

    void place_system(std::size_t slot, EngineSystem* system);

    template <class V>
    V& value() {
        const std::size_t slot = ValueSlot::of<V>();
        if (slot < value_slots_.size() && value_slots_[slot]) return *static_cast<V*>(value_slots_[slot]);
        return make_value<V>(slot);
    }
    template <class V>
    V& make_value(std::size_t slot) {
        auto made = std::make_shared<V>();
        V& ref = *made;
        if (slot >= value_slots_.size()) value_slots_.resize(slot + 1, nullptr);
        value_slots_[slot] = &ref;
        values_.push_back({slot, std::move(made)});
        return ref;
    }
    void destroy_systems();
    void destroy_values();

    std::unique_ptr<Log> log_;
    std::unique_ptr<Time> time_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<TypeRegistry> types_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<World> world_;
    // Class-wide values in the order they were made, and by slot (null where none was made).
    std::vector<OwnedValue> values_;
    std::vector<void*> value_slots_;
    // Systems in the order they were added (the frame's order), and by slot.
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::vector<EngineSystem*> system_slots_;
    std::function<void(Input&)> input_feed_;
    bool quit_requested_ = false;
};

}  // namespace rg
