// Cost of one `engine.system<S>()` and one `engine.shared<T>()` call, against a plain pointer
// load measured in the same run (the cost of a pointer a caller keeps).
//
// The engine holds the standard set-up's eight systems plus four small ones, twelve in all, and
// two dozen class-wide values, about what a mission holds. Counters (see README.md for how the
// same-run ratios are taken):
//   ns_per_call              median nanoseconds of one look-up
//   ratio_vs_pointer_load    look-up time / time of loading a kept pointer
// SystemLookup's argument picks the system: 0 the first added (SceneManager), 1 the eighth
// (RenderSystem), 2 one that is not installed (the caller's null test). SharedLookup's argument
// picks the value: 0 one made first, 1 one made last.

#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/render/render.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/view/screen.hpp"
// The set-up's older home too, so this file builds on a tree from before it moved and the
// before and after figures come from the same bench.
#if __has_include("engine/setup/engine_services.hpp")
#include "engine/setup/engine_services.hpp"
#else
#include "engine/core/engine_services.hpp"
#endif

#include "bench/bench_timing.hpp"

namespace {

using namespace rg_bench;

// Systems beyond the standard set, so the engine holds twelve; and one that is never added.
template <int N>
class SmallSystem : public rg::EngineSystem {};
class AbsentSystem : public rg::EngineSystem {};

// Class-wide values beyond the engine's own.
template <int N>
struct SmallValue {
    int value = N;
};

struct Fixture {
    rg::Engine engine;
    Fixture() {
        engine.log().set_sink([](const rg::LogLine&) {});
        rg::install_engine_services(engine, {.content_root = RG_BENCH_CONTENT_DIR});
        engine.add_system<SmallSystem<0>>();
        engine.add_system<SmallSystem<1>>();
        engine.add_system<SmallSystem<2>>();
        engine.add_system<SmallSystem<3>>();
        engine.shared<rg::Screen>();
        fill_values(std::make_integer_sequence<int, 22>{});
        engine.shared<SmallValue<99>>();
    }
    template <int... N>
    void fill_values(std::integer_sequence<int, N...>) {
        (engine.shared<SmallValue<N>>(), ...);
    }
};

// The baseline: a pointer kept in a caller's member, reloaded each call.
struct Keeper {
    const void* kept = nullptr;
};

template <class Lookup>
void report(benchmark::State& state, Lookup& lookup, const void* kept) {
    Keeper keeper{kept};
    Keeper* k = &keeper;
    auto pointer_load = [&] {
        benchmark::DoNotOptimize(k);
        const void* p = k->kept;
        benchmark::DoNotOptimize(p);
    };
    for (auto _ : state) lookup();
    const auto ns = median_frame_ns_in_turns(state.iterations(), lookup, pointer_load);
    state.counters["ns_per_call"] = ns[0];
    state.counters["ratio_vs_pointer_load"] = ns[0] / ns[1];
}

template <class S>
void system_lookup(benchmark::State& state, Fixture& f) {
    rg::Engine* e = &f.engine;
    auto lookup = [&] {
        benchmark::DoNotOptimize(e);
        S* s = e->system<S>();
        benchmark::DoNotOptimize(s);
    };
    report(state, lookup, f.engine.system<S>());
}

void SystemLookup(benchmark::State& state) {
    Fixture f;
    switch (state.range(0)) {
        case 0: system_lookup<rg::SceneManager>(state, f); break;
        case 1: system_lookup<rg::RenderSystem>(state, f); break;
        default: system_lookup<AbsentSystem>(state, f); break;
    }
}
BENCHMARK(SystemLookup)->Arg(0)->Arg(1)->Arg(2);

template <class T>
void shared_lookup(benchmark::State& state, Fixture& f) {
    rg::Engine* e = &f.engine;
    auto lookup = [&] {
        benchmark::DoNotOptimize(e);
        auto* v = &e->shared<T>();
        benchmark::DoNotOptimize(v);
    };
    report(state, lookup, &f.engine.shared<T>());
}

void SharedLookup(benchmark::State& state) {
    Fixture f;
    if (state.range(0) == 0) shared_lookup<rg::Screen>(state, f);
    else shared_lookup<SmallValue<99>>(state, f);
}
BENCHMARK(SharedLookup)->Arg(0)->Arg(1);

}  // namespace
