/*
 * Runs coroutines and delayed calls for behaviours, frame by frame. start registers a task and
 * resumes it at once; the body runs until a co_await, whose awaiter writes into the task what it
 * waits for, and run_frame later resumes the tasks that are due. When a task ends or is stopped,
 * finish takes it out of the look-up maps and destroys its coroutine frame, then its waiters
 * resume. The task record stays in tasks_ until the outermost run_frame ends, so references held
 * further up the call stack stay valid.
 */
#include "engine/object/routine.hpp"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <exception>

#include "engine/log/log.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/routine_scheduler.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"

namespace rg {

void Routine::promise_type::unhandled_exception() noexcept {
    // Game code does not throw across a routine; treat it as the programming error it is.
    std::fputs("fatal: exception escaped a routine\n", stderr);
    std::terminate();
}

// --- awaitables ---

bool Routine::ChildAwaiter::await_suspend(Handle waiting) {
    RoutineTask* parent = waiting.promise().task;
    assert(parent && "a routine awaited outside the scheduler");
    started = parent->scheduler->start_child(*parent, std::move(child));
    // Returning false resumes the waiting coroutine at once, which is what happens when the child
    // ended in its first run or was not started.
    return started != nullptr;
}

bool RoutineHandle::running() const { return scheduler_ && scheduler_->running(id_); }

bool RoutineHandle::Awaiter::await_ready() const { return !scheduler || !scheduler->running(id); }

bool RoutineHandle::Awaiter::await_suspend(Routine::Handle waiting) const {
    RoutineTask* task = waiting.promise().task;
    if (!scheduler->running(id)) return false;
    task->scheduler->wait_for(*task, id);
    return true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    RoutineTask* task = h.promise().task;
    task->scheduler->suspend_current(*task, unscaled ? RoutineWait::unscaled_time : RoutineWait::scaled_time, seconds,
                                     {});
}

void NextFrame::await_suspend(Routine::Handle h) const {
    RoutineTask* task = h.promise().task;
    task->scheduler->suspend_current(*task, RoutineWait::frame, 0.0, {});
}

void Until::await_suspend(Routine::Handle h) {
    RoutineTask* task = h.promise().task;
    task->scheduler->suspend_current(*task, RoutineWait::predicate, 0.0, std::move(predicate));
}

// --- scheduler ---

RoutineScheduler::RoutineScheduler(Time& time, Log& log) : time_(time), log_(log) {}

RoutineScheduler::~RoutineScheduler() {
    for (auto& t : tasks_)
        if (t->handle) t->handle.destroy();
}

RoutineHandle RoutineScheduler::start(Behaviour& owner, std::string name, Routine routine) {
    if (!routine.valid()) return {};
    const GameObject& object = owner.game_object();
    if (!object.world() || !object.active_in_hierarchy() || object.destroy_pending()) {
        log_.warning((name.empty() ? std::string("Routine") : "Routine '" + name + "'") + " not started: '" +
                     object.name() + "' is not active");
        return {};
    }
    auto task = std::make_unique<RoutineTask>();
    task->handle = routine.release();
    // The awaiters reach the scheduler through the promise, so this link must be set before the
    // first resume.
    task->handle.promise().task = task.get();
    task->scheduler = this;
    task->owner = &owner;
    task->name = std::move(name);
    task->id = next_id_++;
    RoutineTask& ref = *task;
    by_id_[ref.id] = &ref;
    by_owner_[&owner].push_back(&ref);
    tasks_.push_back(std::move(task));
    std::uint64_t id = ref.id;
    // The task is in all three containers by now, so its own body can already be found and stopped
    // while it runs.
    resume(ref);
    return RoutineHandle(this, id);
}

// The child takes the parent's owner and name, so stop_named reaches both. With both suspended, it
// finds the parent first, as the older, and the child's end then has no waiter left to wake.
RoutineTask* RoutineScheduler::start_child(RoutineTask& parent, Routine routine) {
    RoutineHandle child = start(*parent.owner, parent.name, std::move(routine));
    if (!child.running()) return nullptr;  // ended at once: the parent goes straight on
    wait_for(parent, child.id());
    return find(child.id());
}

void RoutineScheduler::suspend_current(RoutineTask& task, RoutineWait wait, double seconds,
                                       std::function<bool()> predicate) {
    task.wait = wait;
    // A wait begun in frame 10 ends in frame 11 at the earliest, even for 0 seconds or a predicate
    // that already holds.
    task.not_before_frame = time_.frame_count() + 1;
    task.predicate = std::move(predicate);
    if (wait == RoutineWait::scaled_time) task.wake_time = time_.time() + seconds;
    if (wait == RoutineWait::unscaled_time) task.wake_time = time_.unscaled_time() + seconds;
}

void RoutineScheduler::wait_for(RoutineTask& task, std::uint64_t other_id) {
    task.wait = RoutineWait::other_routine;
    task.waiting_for = other_id;
    // No extra frame here: the waiter may go on in the very frame the other routine ends.
    task.not_before_frame = time_.frame_count();
    if (RoutineTask* other = find(other_id)) other->waiters.push_back(task.id);
}

bool RoutineScheduler::due(const RoutineTask& task) const {
    if (task.finished || task.killed || task.running) return false;
    if (time_.frame_count() < task.not_before_frame) return false;
    switch (task.wait) {
        case RoutineWait::none: return true;
        case RoutineWait::frame: return true;
        case RoutineWait::scaled_time: return time_.time() + Time::epsilon >= task.wake_time;
        case RoutineWait::unscaled_time: return time_.unscaled_time() + Time::epsilon >= task.wake_time;
        case RoutineWait::predicate: return !task.predicate || task.predicate();
        case RoutineWait::other_routine: return !running(task.waiting_for);
    }
    return false;
}

void RoutineScheduler::resume(RoutineTask& task) {
    ++depth_;
    task.running = true;
    // Cleared before resuming, because the awaiter writes the next wait during the resume;
    // clearing afterwards would lose it.
    task.wait = RoutineWait::none;
    task.predicate = {};
    task.handle.resume();
    task.running = false;
    if (task.handle.done()) task.finished = true;
    std::uint64_t id = task.id;
    // A routine stopped from its own body ends here, at its next suspension, since kill only marks
    // a running task.
    const bool ended = task.finished || task.killed;
    if (ended) finish(task);
    --depth_;
    if (ended) wake_waiters(std::move(task.waiters), id);
}

// The task leaves the maps before its frame is destroyed, so destructors of the coroutine's locals
// already see the routine as ended.
void RoutineScheduler::finish(RoutineTask& task) {
    task.finished = true;
    has_garbage_ = true;
    by_id_.erase(task.id);
    if (auto it = by_owner_.find(task.owner); it != by_owner_.end()) {
        std::erase(it->second, &task);
        if (it->second.empty()) by_owner_.erase(it);
    }
    if (task.handle) {
        task.handle.destroy();
        task.handle = {};
    }
}

void RoutineScheduler::wake_waiters(std::vector<std::uint64_t> waiters, std::uint64_t finished_id) {
    // Waiters resume in the same frame, in start order; each may end and wake its own in turn.
    std::sort(waiters.begin(), waiters.end());
    // Ids grow in start order, so waiters 7 and 3 resume as 3, then 7. Each id is looked up afresh
    // and its wait checked again, as a waiter resumed earlier may have stopped this one.
    for (std::uint64_t waiter : waiters) {
        RoutineTask* t = find(waiter);
        if (t && t->wait == RoutineWait::other_routine && t->waiting_for == finished_id && !t->finished &&
            !t->killed && !t->running)
            resume(*t);
    }
}

// Being stopped counts as ending, so waiters resume too. A running coroutine must not be
// destroyed; until it suspends it is only marked, and running(id) still answers true.
void RoutineScheduler::kill(RoutineTask& task) {
    if (task.finished || task.killed) return;
    task.killed = true;
    if (task.running) return;  // destroyed when it next suspends (see resume)
    std::uint64_t id = task.id;
    finish(task);
    wake_waiters(std::move(task.waiters), id);
}

void RoutineScheduler::stop(std::uint64_t id) {
    if (RoutineTask* t = find(id)) kill(*t);
}

RoutineTask* RoutineScheduler::first_live_of(const Behaviour& owner, std::string_view name, bool any_name) const {
    auto it = by_owner_.find(&owner);
    if (it == by_owner_.end()) return nullptr;
    // A task killed while running stays in this list until it suspends. It must be skipped, or the
    // loops in stop_named and stop_all would get it back without end.
    for (RoutineTask* t : it->second)
        if (!t->finished && !t->killed && (any_name || t->name == name)) return t;
    return nullptr;
}

void RoutineScheduler::stop_named(const Behaviour& owner, std::string_view name) {
    // One at a time: stopping may wake waiters that start more routines on this owner.
    while (RoutineTask* t = first_live_of(owner, name, false)) kill(*t);
}

void RoutineScheduler::stop_all(const Behaviour& owner) {
    while (RoutineTask* t = first_live_of(owner, {}, true)) kill(*t);
}

bool RoutineScheduler::running(std::uint64_t id) const { return by_id_.count(id) != 0; }

RoutineTask* RoutineScheduler::find(std::uint64_t id) const {
    auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
}

std::size_t RoutineScheduler::live_count() const { return by_id_.size(); }

std::size_t RoutineScheduler::live_count(const Behaviour& owner) const {
    return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [&](const auto& t) {
        return t->owner == &owner && !t->finished && !t->killed;
    }));
}

// A negative delay counts as 0, and a rate of 0 or less means a single call. The entry keeps a raw
// owner pointer that run_frame dereferences, so it must be cancelled before the owner goes.
void RoutineScheduler::invoke(Behaviour& owner, std::string method, double delay, double rate) {
    const GameObject& object = owner.game_object();
    if (!object.world() || !object.active_in_hierarchy() || object.destroy_pending()) {
        log_.warning("Delayed call '" + method + "' not scheduled: '" + object.name() + "' is not active");
        return;
    }
    calls_.push_back(DelayedCall{&owner, std::move(method), time_.time() + std::max(0.0, delay), rate});
}

// Only marks, because run_frame may be walking calls_ by index; it erases the marked entries after
// its loop. An empty method matches all of the owner's calls.
void RoutineScheduler::cancel_invoke(const Behaviour& owner, std::string_view method) {
    for (auto& c : calls_)
        if (c.owner == &owner && (method.empty() || c.method == method)) c.cancelled = true;
}

bool RoutineScheduler::is_invoking(const Behaviour& owner, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
        return !c.cancelled && c.owner == &owner && (method.empty() || c.method == method);
    });
}

void RoutineScheduler::run_frame() {
    ++depth_;
    const double now = time_.time();
    // Delayed calls due now, in the order they were scheduled; calls made by them wait for
    // a later frame even with a delay of 0.
    const std::size_t call_count = calls_.size();
    for (std::size_t i = 0; i < call_count; ++i) {
        if (calls_[i].cancelled || calls_[i].due_time > now + Time::epsilon) continue;
        // Copied, since the called method may schedule more calls and make calls_ reallocate.
        Behaviour* owner = calls_[i].owner;
        std::string method = calls_[i].method;
        // Done before the call, so the method can cancel its own repetition. The period counts
        // from the due time, not from now: due at 2.0 with rate 0.5 and run at 2.1, it is next due
        // at 2.5.
        if (calls_[i].rate > 0.0) calls_[i].due_time += calls_[i].rate;
        else calls_[i].cancelled = true;
        const TypeInfo* type = owner->type_info();
        const MethodInfo* m = type ? type->method(method) : nullptr;
        if (!m) {
            log_.warning("Delayed call '" + method + "': no such method on '" + owner->game_object().name() + "'");
            // Cancelled so that a repeating call warns once rather than every period.
            calls_[i].cancelled = true;
            continue;
        }
        if (m->call(*owner, MessageArg{}) == CallResult::bad_argument)
            log_.warning("Delayed call '" + method + "' on '" + owner->game_object().name() + "' needs an argument");
    }
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const DelayedCall& c) { return c.cancelled; }),
                 calls_.end());

    // Routines started during this loop had their first part run by start; being past count, they
    // are not looked at again until the next run_frame.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        RoutineTask& t = *tasks_[i];
        if (due(t)) resume(t);
    }
    --depth_;
    // A run_frame nested in a hook or routine leaves the erasing to the outermost one, whose loop
    // still indexes tasks_.
    if (depth_ == 0) collect_garbage();
}

void RoutineScheduler::collect_garbage() {
    if (!has_garbage_) return;
    has_garbage_ = false;
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [](const auto& t) { return t->finished || t->killed; }),
                 tasks_.end());
}

}  // namespace rg
