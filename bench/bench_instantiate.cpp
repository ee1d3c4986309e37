// Cost of cloning a template into the world: instantiating a 50-object template (three
// components per object, with fields and references inside the hierarchy) and destroying the
// clone, against the floor of making the same 50 objects bare with `world.create` (same names,
// same tree) and destroying them.
//
// Counters (medians of batches of the two run in turns after the timed loop, so a busy machine
// slows both alike):
//   ns_per_object         instantiate + destroy, per object
//   ratio_vs_bare_create  instantiate + destroy / create bare + destroy

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

// g++ 12 at -O3 flags FieldCodec<Ref<T>>::write (engine/reflect/field_codec.hpp) as a possible
// null dereference: it reads the handle twice. Quiet here until that header reads it once.
#include "engine/reflect/field_codec.hpp"

#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"

namespace {

constexpr int branch_count = 7;
constexpr int leaves_per_branch = 6;
constexpr int object_count = 1 + branch_count + branch_count * leaves_per_branch;  // 50
static_assert(object_count == 50);

// --- the template's parts: typical game components ---

class Sentry : public rg::Behaviour {
public:
    float range = 12.0f;
    int ammo = 30;
    glm::vec3 aim_offset{0.0f, 1.5f, 0.0f};
    std::string squad = "alpha";
    rg::Ref<rg::GameObject> leader;
    rg::Ref<rg::Transform> pivot;
    static void describe(rg::TypeBuilder<Sentry>& t) {
        t.field("range", &Sentry::range);
        t.field("ammo", &Sentry::ammo);
        t.field("aim_offset", &Sentry::aim_offset);
        t.field("squad", &Sentry::squad);
        t.field("leader", &Sentry::leader);
        t.field("pivot", &Sentry::pivot);
    }
};

class Health : public rg::Behaviour {
public:
    float points = 100.0f;
    bool armoured = false;
    rg::Ref<Sentry> owner;
    static void describe(rg::TypeBuilder<Health>& t) {
        t.field("points", &Health::points);
        t.field("armoured", &Health::armoured);
        t.field("owner", &Health::owner);
    }
};

class Badge : public rg::Component {
public:
    int number = 0;
    std::vector<rg::Ref<rg::GameObject>> group;
    static void describe(rg::TypeBuilder<Badge>& t) {
        t.field("number", &Badge::number);
        t.field("group", &Badge::group);
    }
};

std::string branch_name(int b) { return "Branch" + std::to_string(b); }
std::string leaf_name(int b, int l) { return "Leaf" + std::to_string(b) + "_" + std::to_string(l); }

void equip(rg::GameObject& object, rg::GameObject& root, rg::GameObject& parent, int number) {
    auto& sentry = object.add<Sentry>();
    sentry.ammo = number;
    sentry.leader.reset(&parent);
    sentry.pivot.reset(&root.transform());
    auto& health = object.add<Health>();
    health.owner.reset(&sentry);
    auto& badge = object.add<Badge>();
    badge.number = number;
    badge.group = {rg::Ref<rg::GameObject>(&root), rg::Ref<rg::GameObject>(&parent)};
}

std::unique_ptr<rg::GameObject> make_template(rg::Engine& engine) {
    auto root = std::make_unique<rg::GameObject>(engine, "Squad");
    equip(*root, *root, *root, 0);
    int number = 1;
    for (int b = 0; b < branch_count; ++b) {
        rg::GameObject& branch = root->add_child(std::make_unique<rg::GameObject>(engine, branch_name(b)));
        branch.transform().set_local_position({static_cast<float>(b), 0.0f, 0.0f});
        equip(branch, *root, *root, number++);
        for (int l = 0; l < leaves_per_branch; ++l) {
            rg::GameObject& leaf = branch.add_child(std::make_unique<rg::GameObject>(engine, leaf_name(b, l)));
            leaf.transform().set_local_position({0.0f, static_cast<float>(l), 0.0f});
            equip(leaf, *root, branch, number++);
        }
    }
    return root;
}

// --- the two forms of the work ---

struct Fixture {
    rg::Engine engine;
    rg::World& world = engine.world();
    std::unique_ptr<rg::GameObject> prototype;

    Fixture() {
        engine.types().add<Sentry>("Sentry");
        engine.types().add<Health>("Health");
        engine.types().add<Badge>("Badge");
        prototype = make_template(engine);
    }

    void instantiate_and_destroy() {
        rg::GameObject& clone = rg::instantiate(*prototype);
        benchmark::DoNotOptimize(&clone);
        world.destroy(clone);
        world.end_of_frame();
    }

    void create_bare_and_destroy() {
        rg::GameObject& root = world.create("Squad");
        for (int b = 0; b < branch_count; ++b) {
            rg::GameObject& branch = world.create(branch_name(b), &root);
            branch.transform().set_local_position({static_cast<float>(b), 0.0f, 0.0f});
            for (int l = 0; l < leaves_per_branch; ++l) {
                rg::GameObject& leaf = world.create(leaf_name(b, l), &branch);
                leaf.transform().set_local_position({0.0f, static_cast<float>(l), 0.0f});
            }
        }
        benchmark::DoNotOptimize(&root);
        world.destroy(root);
        world.end_of_frame();
    }
};

// --- measuring ---

using Clock = std::chrono::steady_clock;

template <class Work>
double nanoseconds_per_call(Work&& work, std::int64_t calls) {
    const auto begin = Clock::now();
    for (std::int64_t i = 0; i < calls; ++i) work();
    return std::chrono::duration<double, std::nano>(Clock::now() - begin).count() / static_cast<double>(calls);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Median nanoseconds per call of instantiate and of bare create, from batches run in turns.
std::array<double, 2> medians_in_turns(Fixture& f, std::int64_t calls) {
    constexpr int batches = 15;
    const std::int64_t per_batch = std::max<std::int64_t>(1, calls / batches);
    std::vector<double> instantiated, created;
    for (int b = 0; b < batches; ++b) {
        instantiated.push_back(nanoseconds_per_call([&] { f.instantiate_and_destroy(); }, per_batch));
        created.push_back(nanoseconds_per_call([&] { f.create_bare_and_destroy(); }, per_batch));
    }
    return {median(instantiated), median(created)};
}

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.instantiate_and_destroy();
    const auto [instantiate_ns, create_ns] = medians_in_turns(f, std::max<std::int64_t>(state.iterations(), 30));
    state.counters["ns_per_object"] = instantiate_ns / object_count;
    state.counters["ratio_vs_bare_create"] = instantiate_ns / create_ns;
}
BENCHMARK(BM_Instantiate50ObjectTemplate);

void BM_Create50BareObjects(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) f.create_bare_and_destroy();
    state.counters["ns_per_object"] = benchmark::Counter(static_cast<double>(object_count),
                                                         benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
}
BENCHMARK(BM_Create50BareObjects);

}  // namespace
