// Per-frame cost of timed routines, per routine, against the same frame without them.
//
// Each scene holds N objects with one idle behaviour each (no frame hooks, so the behaviours
// cost nothing per frame). The subject scene gives each behaviour one routine; the empty scene
// gives them none. Counters (see README.md), medians of batches run in turns after the timed loop:
//   ns_per_routine   (subject frame - empty frame) / N
//   empty_frame_ns   the same frame in the empty scene, the baseline of ns_per_routine
//   ratio_vs_plain   subject frame / the least code that does the same job: a loop over a
//                    vector of wake times for waiting routines, bare C++ coroutines resumed
//                    from a vector for routines that resume every frame
// Two more benchmarks cover frames where many routines end or their objects are destroyed at
// once (a wave dying); their cost per routine should not grow with N.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/routine.hpp"
#include "engine/object/routine_scheduler.hpp"
#include "engine/object/world.hpp"
#include "engine/time/time.hpp"

#include "bench/bench_timing.hpp"

namespace {

constexpr double frame_seconds = 1.0 / 60.0;
// Far beyond any run of the benchmark: these routines never wake.
constexpr double long_wait_seconds = 1e9;

// --- measuring ---

using namespace rg_bench;

// --- the routines ---

class RoutineHost : public rg::Behaviour {
public:
    rg::Routine wait_long() { co_await wait(long_wait_seconds); }
    rg::Routine tick_every_frame() {
        for (;;) {
            ++ticks_;
            co_await next_frame();
        }
    }
    rg::Routine end_next_frame() { co_await next_frame(); }

private:
    int ticks_ = 0;
};

enum class Load { none, waiting, every_frame };

/// `count` root objects with one RoutineHost each, each running one routine of `load`, settled
/// by one frame.
void populate(rg::Engine& engine, int count, Load load) {
    for (int i = 0; i < count; ++i) {
        RoutineHost& host = engine.world().create("Zombie").add<RoutineHost>();
        if (load == Load::waiting) host.start_routine(host.wait_long());
        if (load == Load::every_frame) host.start_routine(host.tick_every_frame());
    }
    engine.run_frame(frame_seconds);
}

/// The part of the frame that belongs to routines: time advances, then the scheduler runs.
void scheduler_frame(rg::Engine& engine) {
    engine.time().begin_frame(frame_seconds);
    engine.routines().run_frame();
}

// --- the least code that does the same jobs ---

/// Waiting routines reduced to their wake times.
class PlainWaits {
public:
    explicit PlainWaits(int count) : wake_times_(static_cast<std::size_t>(count), long_wait_seconds) {}
    void frame() {
        now_ += frame_seconds;
        int due = 0;
        for (double wake : wake_times_) due += now_ + rg::Time::epsilon >= wake ? 1 : 0;
        benchmark::DoNotOptimize(due);
    }

private:
    std::vector<double> wake_times_;
    double now_ = 0.0;
};

/// A coroutine with nothing around it: resumed by hand, suspended for good at the end.
struct BareRoutine {
    struct promise_type {
        BareRoutine get_return_object() { return BareRoutine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> handle;
};

BareRoutine tick_forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await std::suspend_always{};
    }
}

/// Routines that resume every frame, reduced to a vector of coroutine handles.
class BareCoroutines {
public:
    explicit BareCoroutines(int count) : ticks_(static_cast<std::size_t>(count)) {
        for (int& t : ticks_) handles_.push_back(tick_forever(t).handle);
    }
    ~BareCoroutines() {
        for (auto h : handles_) h.destroy();
    }
    BareCoroutines(const BareCoroutines&) = delete;
    BareCoroutines& operator=(const BareCoroutines&) = delete;
    void frame() {
        for (auto h : handles_) h.resume();
    }

private:
    std::vector<int> ticks_;
    std::vector<std::coroutine_handle<BareRoutine::promise_type>> handles_;
};

template <class SubjectFrame, class EmptyFrame, class PlainFrame>
void report(benchmark::State& state, SubjectFrame& subject, EmptyFrame& empty, PlainFrame& plain) {
    const auto ns = median_frame_ns_in_turns(state.iterations(), subject, empty, plain);
    const double count = static_cast<double>(state.range(0));
    state.counters["ns_per_routine"] = (ns[0] - ns[1]) / count;
    state.counters["empty_frame_ns"] = ns[1];
    state.counters["ratio_vs_plain"] = ns[0] / ns[2];
}

// --- benchmarks: the steady frame ---

void BM_SchedulerFrameWaiting(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    rg::Engine engine, empty_engine;
    populate(engine, count, Load::waiting);
    populate(empty_engine, count, Load::none);
    PlainWaits waits(count);
    auto subject = [&] { scheduler_frame(engine); };
    auto empty = [&] { scheduler_frame(empty_engine); };
    auto plain = [&] { waits.frame(); };
    for (auto _ : state) subject();
    report(state, subject, empty, plain);
}

void BM_EngineFrameWaiting(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    rg::Engine engine, empty_engine;
    populate(engine, count, Load::waiting);
    populate(empty_engine, count, Load::none);
    PlainWaits waits(count);
    auto subject = [&] { engine.run_frame(frame_seconds); };
    auto empty = [&] { empty_engine.run_frame(frame_seconds); };
    auto plain = [&] { waits.frame(); };
    for (auto _ : state) subject();
    report(state, subject, empty, plain);
}

void BM_SchedulerFrameEveryFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    rg::Engine engine, empty_engine;
    populate(engine, count, Load::every_frame);
    populate(empty_engine, count, Load::none);
    BareCoroutines bare(count);
    auto subject = [&] { scheduler_frame(engine); };
    auto empty = [&] { scheduler_frame(empty_engine); };
    auto plain = [&] { bare.frame(); };
    for (auto _ : state) subject();
    report(state, subject, empty, plain);
}

void BM_EngineFrameEveryFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    rg::Engine engine, empty_engine;
    populate(engine, count, Load::every_frame);
    populate(empty_engine, count, Load::none);
    BareCoroutines bare(count);
    auto subject = [&] { engine.run_frame(frame_seconds); };
    auto empty = [&] { empty_engine.run_frame(frame_seconds); };
    auto plain = [&] { bare.frame(); };
    for (auto _ : state) subject();
    report(state, subject, empty, plain);
}

// --- benchmarks: frames where many routines end at once ---
// Setup runs outside the clock; the reported time is that of the frame itself (manual time).
// The comparison frame runs in the same iteration, so both see the same machine load.

template <class Frame>
double nanoseconds_once(Frame&& frame) {
    const auto begin = Clock::now();
    frame();
    return std::chrono::duration<double, std::nano>(Clock::now() - begin).count();
}

// Every routine resumes and returns in the same frame, against a frame in which as many
// routines resume and keep going.
void BM_RoutinesEndingInOneFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    rg::Engine engine, steady_engine;
    populate(engine, count, Load::none);
    populate(steady_engine, count, Load::every_frame);
    const std::vector<RoutineHost*> hosts = engine.world().find_objects_of_type<RoutineHost>();
    double ending_ns = 0.0, steady_ns = 0.0;
    for (auto _ : state) {
        for (RoutineHost* host : hosts) host->start_routine(host->end_next_frame());
        const double ns = nanoseconds_once([&] { scheduler_frame(engine); });
        state.SetIterationTime(ns * 1e-9);
        ending_ns += ns;
        steady_ns += nanoseconds_once([&] { scheduler_frame(steady_engine); });
    }
    state.counters["ns_per_routine"] = ending_ns / static_cast<double>(state.iterations()) / count;
    state.counters["ratio_vs_resuming"] = ending_ns / steady_ns;
}

// Every object is destroyed in the same frame while each still has a waiting routine (which the
// destruction stops), against destroying as many objects without routines.
void BM_DestroyingObjectsWithRoutines(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    rg::Engine engine, plain_engine;
    // One wave: the objects appear, settle for a frame, and all go in one deferred destruction.
    auto wave = [count](rg::Engine& e, Load load) {
        populate(e, count, load);
        rg::World& world = e.world();
        const double ns = nanoseconds_once([&] {
            for (std::size_t i = 0; i < world.root_count(); ++i) world.destroy(world.root(i));
            world.end_of_frame();
        });
        e.run_frame(frame_seconds);  // the scheduler drops the stopped routines
        return ns;
    };
    double with_ns = 0.0, without_ns = 0.0;
    for (auto _ : state) {
        const double ns = wave(engine, Load::waiting);
        state.SetIterationTime(ns * 1e-9);
        with_ns += ns;
        without_ns += wave(plain_engine, Load::none);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ns_per_object"] = with_ns / iterations / count;
    state.counters["ns_per_object_without_routines"] = without_ns / iterations / count;
    state.counters["ratio_vs_no_routines"] = with_ns / without_ns;
}

BENCHMARK(BM_SchedulerFrameWaiting)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameWaiting)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SchedulerFrameEveryFrame)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameEveryFrame)->Arg(1'000)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoutinesEndingInOneFrame)->Arg(1'000)->Arg(10'000)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DestroyingObjectsWithRoutines)->Arg(1'000)->Arg(10'000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
