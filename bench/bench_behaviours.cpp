// Per-frame cost of behaviours' `update` run by the engine, against the same work done by a
// plain loop over a vector of structs (the data-oriented ideal) and by virtual calls through a
// vector of pointers to heap objects (the honest floor for polymorphic behaviours).
//
// Every engine benchmark measures its baselines in the same run and reports (see README.md):
//   ns_per_behaviour              engine frame time / behaviour count
//   ratio_vs_plain_loop           engine frame time / plain loop frame time
//   ratio_vs_virtual_loop         engine frame time / virtual-call loop frame time
//   ratio_vs_spread_virtual_loop  the same, with the virtual objects laid out as far apart as
//                                 the engine's behaviours are (one object every ~576 bytes):
//                                 what the engine costs beyond its memory layout
// The counters are medians of batches of the four run in turns after the timed loop, so a busy
// machine slows all of them alike. The argument is the behaviour count.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/world.hpp"
#include "engine/time/time.hpp"

#include "bench/bench_timing.hpp"

namespace {

constexpr double frame_seconds = 1.0 / 60.0;
// A game object with one behaviour takes about 560 bytes of heap (object, behaviour, liveness
// tokens, component list); this gap puts the spread virtual objects as far apart.
constexpr std::size_t spread_gap_bytes = 512;

// --- measuring ---

using namespace rg_bench;

// --- the work: the same arithmetic in every form ---

glm::vec3 velocity_for(int i) { return {static_cast<float>(i % 7 - 3), 0.0f, static_cast<float>(i % 5 - 2) * 0.5f}; }
float period_for(int i) { return 0.5f + static_cast<float>(i % 16) * 0.1f; }

// Moving: position += velocity * dt, and the transform is marked for recomputation (the engine's
// set_local_position tests and sets a dirty flag).
struct PlainMover {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    bool dirty = false;
    void set_up(int i) { velocity = velocity_for(i); }
    void update(float dt) {
        position += velocity * dt;
        dirty = true;
    }
};

// A repeating timer, the other common shape of per-frame game code (cooldowns, spawners).
struct PlainTimer {
    float elapsed = 0.0f;
    float period = 1.0f;
    int fired = 0;
    void set_up(int i) { period = period_for(i); }
    void update(float dt) {
        elapsed += dt;
        if (elapsed >= period) {
            elapsed -= period;
            ++fired;
        }
    }
};

class VirtualUpdate {
public:
    virtual ~VirtualUpdate() = default;
    virtual void update(float dt) = 0;
};

template <class Plain>
class VirtualWork final : public VirtualUpdate {
public:
    explicit VirtualWork(int i) { work_.set_up(i); }
    void update(float dt) override { work_.update(dt); }

private:
    Plain work_;
};

// Engine behaviours written the way game code writes them: time and transform looked up through
// the component each frame.
class Mover : public rg::Behaviour {
public:
    void set_up(int i) { velocity_ = velocity_for(i); }
    void update() override {
        rg::Transform& t = transform();
        t.set_local_position(t.local_position() + velocity_ * engine().time().delta_time());
    }

private:
    glm::vec3 velocity_{0.0f};
};

// The same, with the transform and the clock looked up once in awake (both live as long as the
// behaviour). The gap to Mover is the price of the per-frame lookups.
class CachedMover : public rg::Behaviour {
public:
    void set_up(int i) { velocity_ = velocity_for(i); }
    void awake() override {
        transform_ = &transform();
        time_ = &engine().time();
    }
    void update() override {
        transform_->set_local_position(transform_->local_position() + velocity_ * time_->delta_time());
    }

private:
    glm::vec3 velocity_{0.0f};
    rg::Transform* transform_ = nullptr;
    const rg::Time* time_ = nullptr;
};

class Timer : public rg::Behaviour {
public:
    void set_up(int i) { period_ = period_for(i); }
    void update() override {
        elapsed_ += engine().time().delta_time();
        if (elapsed_ >= period_) {
            elapsed_ -= period_;
            ++fired_;
        }
    }

private:
    float elapsed_ = 0.0f;
    float period_ = 1.0f;
    int fired_ = 0;
};

struct MoverCase {
    using Plain = PlainMover;
    using Behaviour = Mover;
};
struct CachedMoverCase {
    using Plain = PlainMover;
    using Behaviour = CachedMover;
};
struct TimerCase {
    using Plain = PlainTimer;
    using Behaviour = Timer;
};

// --- the three forms of one frame's work ---

template <class Plain>
class Baselines {
public:
    explicit Baselines(int count) : plain_(static_cast<std::size_t>(count)) {
        for (int i = 0; i < count; ++i) {
            plain_[static_cast<std::size_t>(i)].set_up(i);
            pointers_.push_back(std::make_unique<VirtualWork<Plain>>(i));
        }
        for (int i = 0; i < count; ++i) {
            spread_.push_back(std::make_unique<VirtualWork<Plain>>(i));
            gaps_.push_back(std::make_unique<std::byte[]>(spread_gap_bytes));
        }
    }
    void plain_frame() {
        float dt = static_cast<float>(frame_seconds);
        benchmark::DoNotOptimize(dt);
        for (Plain& p : plain_) p.update(dt);
        benchmark::DoNotOptimize(plain_.data());
        benchmark::ClobberMemory();
    }
    void virtual_frame() { run_virtual(pointers_); }
    void spread_virtual_frame() { run_virtual(spread_); }

private:
    using Pointers = std::vector<std::unique_ptr<VirtualUpdate>>;
    static void run_virtual(Pointers& pointers) {
        float dt = static_cast<float>(frame_seconds);
        benchmark::DoNotOptimize(dt);
        for (auto& p : pointers) p->update(dt);
        benchmark::ClobberMemory();
    }

    std::vector<Plain> plain_;
    Pointers pointers_;  // allocated one after another: as close together as the heap allows
    Pointers spread_;
    std::vector<std::unique_ptr<std::byte[]>> gaps_;
};

/// `count` root objects with one behaviour each, awoken, started and run for one frame.
template <class B>
void populate(rg::Engine& engine, int count) {
    for (int i = 0; i < count; ++i) engine.world().create("Zombie").add<B>().set_up(i);
    engine.run_frame(frame_seconds);
}

template <class Frame>
void time_frames(benchmark::State& state, Frame& frame) {
    for (auto _ : state) frame();
}

int count_of(const benchmark::State& state) { return static_cast<int>(state.range(0)); }

template <class Case, class Frame>
void report_against_baselines(benchmark::State& state, Frame& engine_frame) {
    Baselines<typename Case::Plain> base(count_of(state));
    auto plain = [&] { base.plain_frame(); };
    auto virtual_calls = [&] { base.virtual_frame(); };
    auto spread_virtual_calls = [&] { base.spread_virtual_frame(); };
    const auto ns =
        median_frame_ns_in_turns(state.iterations(), engine_frame, plain, virtual_calls, spread_virtual_calls);
    state.counters["ns_per_behaviour"] = ns[0] / count_of(state);
    state.counters["ratio_vs_plain_loop"] = ns[0] / ns[1];
    state.counters["ratio_vs_virtual_loop"] = ns[0] / ns[2];
    state.counters["ratio_vs_spread_virtual_loop"] = ns[0] / ns[3];
}

// --- benchmarks ---

template <class Case>
void BM_PlainLoop(benchmark::State& state) {
    Baselines<typename Case::Plain> base(count_of(state));
    auto frame = [&] { base.plain_frame(); };
    time_frames(state, frame);
    state.counters["ns_per_behaviour"] = median_frame_ns_in_turns(state.iterations(), frame)[0] / count_of(state);
}

template <class Case>
void BM_VirtualLoop(benchmark::State& state) {
    Baselines<typename Case::Plain> base(count_of(state));
    auto plain = [&] { base.plain_frame(); };
    auto virtual_calls = [&] { base.virtual_frame(); };
    auto spread_virtual_calls = [&] { base.spread_virtual_frame(); };
    time_frames(state, virtual_calls);
    const auto ns = median_frame_ns_in_turns(state.iterations(), virtual_calls, plain, spread_virtual_calls);
    state.counters["ns_per_behaviour"] = ns[0] / count_of(state);
    state.counters["ratio_vs_plain_loop"] = ns[0] / ns[1];
    state.counters["spread_ns_per_behaviour"] = ns[2] / count_of(state);
}

// The update pass alone, as the frame loop calls it.
template <class Case>
void BM_WorldRunUpdate(benchmark::State& state) {
    rg::Engine engine;
    populate<typename Case::Behaviour>(engine, count_of(state));
    rg::World& world = engine.world();
    auto frame = [&] { world.run_update(); };
    time_frames(state, frame);
    report_against_baselines<Case>(state, frame);
}

// A whole frame with nothing else in the scene: time, input, starts, fixed steps, every hook
// pass, routines, deferred destruction and the preference flush around the same updates.
template <class Case>
void BM_EngineRunFrame(benchmark::State& state) {
    rg::Engine engine;
    populate<typename Case::Behaviour>(engine, count_of(state));
    auto frame = [&] { engine.run_frame(frame_seconds); };
    time_frames(state, frame);
    report_against_baselines<Case>(state, frame);
}

// The fixed cost of a frame, for reading the figures above.
void BM_EngineRunFrameEmptyScene(benchmark::State& state) {
    rg::Engine engine;
    engine.run_frame(frame_seconds);
    for (auto _ : state) engine.run_frame(frame_seconds);
}

// 10,000 behaviours: the figures that matter. 1,000 (WorldRunUpdate only): the same code with
// most of its data in the core's cache, which separates call overhead from memory traffic.
BENCHMARK_TEMPLATE(BM_PlainLoop, MoverCase)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_VirtualLoop, MoverCase)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_WorldRunUpdate, MoverCase)->Arg(10'000)->Arg(1'000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_WorldRunUpdate, CachedMoverCase)->Arg(10'000)->Arg(1'000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_EngineRunFrame, MoverCase)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_PlainLoop, TimerCase)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_VirtualLoop, TimerCase)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_WorldRunUpdate, TimerCase)->Arg(10'000)->Arg(1'000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_EngineRunFrame, TimerCase)->Arg(10'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineRunFrameEmptyScene)->Unit(benchmark::kNanosecond);

}  // namespace
