#pragma once
/// Timed routines: C++20 coroutines owned by a behaviour.
///
///     rg::Routine Fade() {
///         co_await wait(1.6f);              // seconds of scaled game time
///         co_await next_frame();            // resume on the next frame
///         co_await until([&] { return done; });
///         co_await OtherRoutine();          // start it and wait for it to end
///     }
///     start_routine("Fade", Fade());        // runs at once up to its first wait
///
/// Waiting routines resume once per frame, after every `update`, in the order they were
/// started. A routine never resumes twice in one frame, and a wait of 0 lasts one frame.
/// Scaled waits halt at time scale 0; `wait_unscaled` does not. A routine ends when it returns,
/// when it is stopped (by handle, by name or all of its behaviour's), and when its behaviour's
/// object is deactivated or destroyed, never later. Stopping a routine from inside itself (for
/// example by deactivating its own object) takes effect when it next suspends. A routine that
/// waits for another resumes in the same frame the other one ends (or is stopped).

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace rg {

class RoutineScheduler;
struct RoutineTask;

/// The return type of a routine. Calling a routine function makes a suspended routine; it runs
/// only once started (or awaited). A `Routine` that is never started is simply dropped.
class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    /// Gives the coroutine away (to the scheduler).
    Handle release() { return std::exchange(handle_, {}); }

    /// Awaiting a routine inside another one starts it under the same behaviour and waits
    /// for it to end.
    struct ChildAwaiter;
    ChildAwaiter operator co_await() &&;

private:
    explicit Routine(Handle h) : handle_(h) {}
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct Routine::ChildAwaiter {
    Routine child;
    RoutineTask* started = nullptr;
    bool await_ready() const noexcept { return false; }
    /// Starts the child; returns false (go on at once) if it ended without waiting.
    bool await_suspend(Handle waiting);
    void await_resume() const noexcept {}
};

inline Routine::ChildAwaiter Routine::operator co_await() && { return ChildAwaiter{std::move(*this)}; }

/// A started routine, as seen from outside. Weak: reads as not running once the routine ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(RoutineScheduler* scheduler, std::uint64_t id) : scheduler_(scheduler), id_(id) {}
    bool running() const;
    std::uint64_t id() const { return id_; }
    RoutineScheduler* scheduler() const { return scheduler_; }
    explicit operator bool() const { return running(); }

    /// Waits for this routine to end (at once if it already has).
    struct Awaiter {
        RoutineScheduler* scheduler;
        std::uint64_t id;
        bool await_ready() const;
        bool await_suspend(Routine::Handle waiting) const;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{scheduler_, id_}; }

private:
    RoutineScheduler* scheduler_ = nullptr;
    std::uint64_t id_ = 0;
};

/// Suspends for seconds of scaled game time (`unscaled` false) or of real time.
struct WaitSeconds {
    double seconds;
    bool unscaled = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Suspends until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Suspends until the predicate holds; it is tested once per frame, first on the next frame.
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace rg
