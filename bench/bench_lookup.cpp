// Cost of `GameObject::get<T>()` on objects of eight components, for a type found first, found
// last (the worst hit), not there at all (the usual "does it have one?" test), found through an
// abstract base, and an interface nothing implements; and of one `World::find_objects_of_type`
// walk over 1,000 such objects.
//
// Baselines, measured in the same run (medians of batches run in turns after the timed loop, so
// a busy machine slows all of them alike):
//   dynamic_cast   the look-up as it was: a dynamic_cast of every component, then its
//                  destroy-pending flag (for find_objects_of_type: that, in the old recursive
//                  walk that built a vector per object)
//   pointer loop   the floor: the same loop comparing each component's class record with a
//                  stored pointer, no cast at all
// Counters:
//   ns_per_get                  get<T> per object (engine)
//   ns_per_get_dynamic_cast     the old look-up per object
//   ratio_vs_dynamic_cast       engine / old look-up: below 1 is faster than before
//   ratio_vs_pointer_loop       engine / the floor
//
// Every component class is registered, as the game's are. The 1,000 objects are asked in turn,
// as a system asking many objects would.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"

#include "bench/bench_timing.hpp"

namespace {

using namespace rg_bench;

constexpr int object_count = 1000;

// --- eight components of a typical game object: a few behaviours straight from Behaviour,
// two shapes under an abstract base (as colliders are), a plain component, and a deeper class.

struct Shape : rg::Behaviour {
    virtual float extent() const = 0;
};
struct Box : Shape {
    float extent() const override { return 1.0f; }
};
struct Ball : Shape {
    float extent() const override { return 0.5f; }
};
struct Brain : rg::Behaviour {
    int state = 0;
};
struct Walker : rg::Behaviour {
    float speed = 1.0f;
};
struct Health : rg::Behaviour {
    float points = 100.0f;
};
struct Armour : Health {
    float soak = 0.3f;
};
struct Loot : rg::Behaviour {
    int coins = 3;
};
struct Tagline : rg::Component {
    int id = 0;
};
// Registered, never added: the "not there" case.
struct Ragdoll : rg::Behaviour {};
// An interface nothing here implements (as the interface system's pointer handlers are for a
// zombie): a cross cast that always misses.
struct Pressable {
    virtual ~Pressable() = default;
    virtual void press() = 0;
};

void register_types(rg::TypeRegistry& types) {
    types.add<Box>("Box");
    types.add<Ball>("Ball");
    types.add<Brain>("Brain");
    types.add<Walker>("Walker");
    types.add<Health>("Health");
    types.add<Armour>("Armour");
    types.add<Loot>("Loot");
    types.add<Tagline>("Tagline");
    types.add<Ragdoll>("Ragdoll");
}

void equip(rg::GameObject& o) {
    o.add<Tagline>();  // first
    o.add<Brain>();
    o.add<Walker>();
    o.add<Box>();
    o.add<Ball>();
    o.add<Health>();
    o.add<Armour>();
    o.add<Loot>();  // last
}

struct FoundFirst {
    using T = Tagline;
};
struct FoundLast {
    using T = Loot;
};
struct NotThere {
    using T = Ragdoll;
};
struct ThroughAbstractBase {
    using T = Shape;  // unregistered; the first Shape is the fourth component
};
struct InterfaceNotThere {
    using T = Pressable;
};

struct Fixture {
    rg::Engine engine;
    std::vector<rg::GameObject*> objects;

    Fixture() {
        register_types(engine.types());
        for (int i = 0; i < object_count; ++i) {
            rg::GameObject& o = engine.world().create("Zombie" + std::to_string(i));
            equip(o);
            objects.push_back(&o);
        }
    }
};

// --- the three forms of one look-up, over every object ---

template <class T>
T* old_get(const rg::GameObject& o) {
    for (std::size_t i = 0; i < o.component_count(); ++i) {
        rg::Component& c = o.component(i);
        if (auto* t = dynamic_cast<T*>(&c); t && !c.destroy_pending()) return t;
    }
    return nullptr;
}

const rg::Component* pointer_loop(const rg::GameObject& o, const rg::ComponentClass* wanted) {
    for (std::size_t i = 0; i < o.component_count(); ++i) {
        const rg::Component& c = o.component(i);
        if (c.component_class() == wanted && !c.destroy_pending()) return &c;
    }
    return nullptr;
}

template <class Case>
void BM_GetComponent(benchmark::State& state) {
    using T = typename Case::T;
    Fixture f;
    // The floor compares against the record of the class get<T> finds (or any record, if none).
    const rg::Component* hit = f.objects.front()->get<T>() ? dynamic_cast<const rg::Component*>(f.objects.front()->get<T>()) : nullptr;
    const rg::ComponentClass* wanted = hit ? hit->component_class() : f.engine.types().find<Ragdoll>();

    auto engine_frame = [&] {
        for (rg::GameObject* o : f.objects) benchmark::DoNotOptimize(o->get<T>());
    };
    auto old_frame = [&] {
        for (rg::GameObject* o : f.objects) benchmark::DoNotOptimize(old_get<T>(*o));
    };
    auto floor_frame = [&] {
        for (rg::GameObject* o : f.objects) benchmark::DoNotOptimize(pointer_loop(*o, wanted));
    };
    for (auto _ : state) engine_frame();
    const auto [engine_ns, old_ns, floor_ns] =
        median_frame_ns_in_turns(std::max<std::int64_t>(state.iterations(), 60), engine_frame, old_frame, floor_frame);
    state.counters["ns_per_get"] = engine_ns / object_count;
    state.counters["ns_per_get_dynamic_cast"] = old_ns / object_count;
    state.counters["ratio_vs_dynamic_cast"] = engine_ns / old_ns;
    state.counters["ratio_vs_pointer_loop"] = engine_ns / floor_ns;
}
BENCHMARK_TEMPLATE(BM_GetComponent, FoundFirst);
BENCHMARK_TEMPLATE(BM_GetComponent, FoundLast);
BENCHMARK_TEMPLATE(BM_GetComponent, NotThere);
BENCHMARK_TEMPLATE(BM_GetComponent, ThroughAbstractBase);
BENCHMARK_TEMPLATE(BM_GetComponent, InterfaceNotThere);

// The walk World::find_objects_of_type did: get_all per object into a vector of its own.
template <class T>
void old_collect(const rg::GameObject& o, std::vector<T*>& out) {
    if (!o.active_in_hierarchy()) return;
    std::vector<T*> here;
    for (std::size_t i = 0; i < o.component_count(); ++i) {
        rg::Component& c = o.component(i);
        if (auto* t = dynamic_cast<T*>(&c); t && !c.destroy_pending()) here.push_back(t);
    }
    for (T* t : here) out.push_back(t);
    for (std::size_t i = 0; i < o.child_count(); ++i) old_collect(o.child(i), out);
}

void BM_FindObjectsOfType(benchmark::State& state) {
    Fixture f;
    rg::World& world = f.engine.world();
    auto engine_frame = [&] { benchmark::DoNotOptimize(world.find_objects_of_type<Health>()); };
    auto old_frame = [&] {
        std::vector<Health*> out;
        for (std::size_t i = 0; i < world.root_count(); ++i) old_collect(world.root(i), out);
        benchmark::DoNotOptimize(out);
    };
    for (auto _ : state) engine_frame();
    const auto [engine_ns, old_ns] = median_frame_ns_in_turns(std::max<std::int64_t>(state.iterations(), 60), engine_frame, old_frame);
    state.counters["ns_per_object"] = engine_ns / object_count;
    state.counters["ns_per_object_dynamic_cast"] = old_ns / object_count;
    state.counters["ratio_vs_dynamic_cast"] = engine_ns / old_ns;
}
BENCHMARK(BM_FindObjectsOfType);

}  // namespace
