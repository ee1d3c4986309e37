#pragma once
/// The scheduler behind timed routines and delayed calls. Owned by the engine; behaviours use
/// it through their own start_routine / invoke members.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/object/message.hpp"
#include "engine/object/routine.hpp"

namespace rg {

class Behaviour;
class Time;
class Log;

enum class RoutineWait { none, scaled_time, unscaled_time, frame, predicate, other_routine };

struct RoutineTask {
    // What the per-frame due check reads comes first, so it touches one cache line.
    RoutineWait wait = RoutineWait::none;
    bool running = false;
    bool finished = false;
    bool killed = false;
    double wake_time = 0.0;
    std::uint64_t not_before_frame = 0;
    std::uint64_t waiting_for = 0;  // id of the routine this one awaits
    Routine::Handle handle;
    RoutineScheduler* scheduler = nullptr;
    Behaviour* owner = nullptr;
    std::uint64_t id = 0;
    std::function<bool()> predicate;
    std::string name;
    std::vector<std::uint64_t> waiters;  // ids of the routines awaiting this one, in start order
};

class RoutineScheduler {
public:
    RoutineScheduler(Time& time, Log& log);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Starts a routine for `owner` and runs it up to its first wait. Returns an empty handle
    /// (and logs why) if the owner's object is not active.
    RoutineHandle start(Behaviour& owner, std::string name, Routine routine);
    /// Starts `routine` as a child that `parent` waits for; returns the child task, or nullptr
    /// if it finished at once.
    RoutineTask* start_child(RoutineTask& parent, Routine routine);

    void stop(std::uint64_t id);
    void stop_named(const Behaviour& owner, std::string_view name);
    void stop_all(const Behaviour& owner);
    bool running(std::uint64_t id) const;
    RoutineTask* find(std::uint64_t id) const;
    std::size_t live_count() const;
    std::size_t live_count(const Behaviour& owner) const;

    /// Delayed calls of a method by name; `rate` > 0 repeats.
    void invoke(Behaviour& owner, std::string method, double delay, double rate);
    void cancel_invoke(const Behaviour& owner, std::string_view method);  // "" cancels all
    bool is_invoking(const Behaviour& owner, std::string_view method) const;  // "" any

    /// Once per frame, after update: due delayed calls first, then waiting routines.
    void run_frame();

    /// Used by the awaitables while a routine suspends.
    void suspend_current(RoutineTask& task, RoutineWait wait, double seconds, std::function<bool()> predicate);
    void wait_for(RoutineTask& task, std::uint64_t other_id);
    const Time& time() const { return time_; }

private:
    void resume(RoutineTask& task);
    void finish(RoutineTask& task);
    void kill(RoutineTask& task);
    bool due(const RoutineTask& task) const;
    void wake_waiters(std::vector<std::uint64_t> waiters, std::uint64_t finished_id);
    RoutineTask* first_live_of(const Behaviour& owner, std::string_view name, bool any_name) const;
    void collect_garbage();

    struct DelayedCall {
        Behaviour* owner;
        std::string method;
        double due_time;
        double rate;
        bool cancelled = false;
    };

    Time& time_;
    Log& log_;
    std::vector<std::unique_ptr<RoutineTask>> tasks_;
    std::unordered_map<std::uint64_t, RoutineTask*> by_id_;
    std::unordered_map<const Behaviour*, std::vector<RoutineTask*>> by_owner_;
    std::vector<DelayedCall> calls_;
    std::uint64_t next_id_ = 1;
    int depth_ = 0;
    bool has_garbage_ = false;  // nesting of run_frame / start, so garbage is collected only when safe
};

}  // namespace rg
