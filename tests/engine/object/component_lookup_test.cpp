// Component look-ups (get, get_all, get_in_children, get_all_in_children, get_in_parent and the
// world's find_object(s)_of_type) over a hierarchy of registered classes, abstract bases and an
// interface, in registries set up three ways: each must answer exactly as a dynamic_cast of
// every component would, in component order, skipping components being destroyed.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg::test {
namespace {

// An interface beside Component, implemented by a behaviour and by a plain component.
struct Aimable {
    virtual ~Aimable() = default;
    virtual float zoom() const = 0;
};
struct Weapon : Behaviour {};
struct Rifle : Weapon, Aimable {
    float zoom() const override { return 2.0f; }
};
struct Sniper : Rifle {
    float zoom() const override { return 8.0f; }
};
struct Pistol : Weapon {};
struct Unlisted : Rifle {};  // never registered anywhere
// Component is its second base, so a Scope* and its Component* differ.
struct Scope : Aimable, Component {
    float zoom() const override { return 4.0f; }
};
// An abstract base, which cannot be registered.
struct Gear : Behaviour {
    virtual int weight() const = 0;
};
struct Helmet : Gear {
    int weight() const override { return 2; }
};
struct Badge : Component {};
struct Medkit : Behaviour {};  // registered, never on the kit

// The kit's components, by index.
enum : int { pistol, scope, sniper, unlisted, helmet, rifle_being_destroyed, badge };

// A root "Rig" with no components, its child "Kit" holding the components above, and the kit's
// empty child "Tip".
struct Rig {
    GameObject* root;
    GameObject* kit;
    GameObject* tip;
};

Rig build_rig(World& world) {
    GameObject& root = world.create("Rig");
    GameObject& kit = world.create("Kit", &root);
    GameObject& tip = world.create("Tip", &kit);
    kit.add<Pistol>();
    kit.add<Scope>();
    kit.add<Sniper>();
    kit.add<Unlisted>();
    kit.add<Helmet>();
    kit.add<Rifle>();
    kit.add<Badge>();
    world.destroy(kit.component(rifle_being_destroyed));  // pending until the end of the frame
    return {&root, &kit, &tip};
}

// Every look-up for T on every rig of one world, against the components at `expected` seen as T
// (by a dynamic_cast, so interface pointers must point at the right part of the object).
template <class T>
void check_lookups(World& world, const std::vector<Rig>& rigs, const std::vector<int>& expected) {
    std::vector<T*> everywhere;
    for (const Rig& rig : rigs) {
        std::vector<T*> want;
        for (int i : expected) want.push_back(dynamic_cast<T*>(&rig.kit->component(static_cast<std::size_t>(i))));
        T* first = want.empty() ? nullptr : want.front();
        EXPECT_EQ(rig.kit->get<T>(), first) << "get";
        EXPECT_EQ(rig.kit->get_all<T>(), want) << "get_all";
        EXPECT_EQ(rig.root->get<T>(), nullptr) << "get on an object without components";
        EXPECT_EQ(rig.root->get_in_children<T>(), first) << "get_in_children";
        EXPECT_EQ(rig.root->get_all_in_children<T>(), want) << "get_all_in_children";
        EXPECT_EQ(rig.tip->get_in_parent<T>(), first) << "get_in_parent";
        everywhere.insert(everywhere.end(), want.begin(), want.end());
    }
    EXPECT_EQ(world.find_object_of_type<T>(), everywhere.empty() ? nullptr : everywhere.front()) << "find_object_of_type";
    EXPECT_EQ(world.find_objects_of_type<T>(), everywhere) << "find_objects_of_type";
}

struct LookupCase {
    const char* asked;
    std::vector<int> expected;
    void (*check)(World&, const std::vector<Rig>&, const std::vector<int>&);
};

const std::vector<LookupCase>& lookup_cases() {
    static const std::vector<LookupCase> cases = {
        {"a base finds every class derived from it", {pistol, sniper, unlisted}, &check_lookups<Weapon>},
        {"a middle class finds itself and the classes below it", {sniper, unlisted}, &check_lookups<Rifle>},
        {"const T answers as T", {sniper, unlisted}, &check_lookups<const Rifle>},
        {"a leaf class finds only itself", {sniper}, &check_lookups<Sniper>},
        {"a sibling class is not found by its sibling's type", {pistol}, &check_lookups<Pistol>},
        {"an interface finds behaviours and components that implement it", {scope, sniper, unlisted}, &check_lookups<Aimable>},
        {"a component whose Component part is not first", {scope}, &check_lookups<Scope>},
        {"an abstract unregistered base", {helmet}, &check_lookups<Gear>},
        {"a class derived from an abstract base", {helmet}, &check_lookups<Helmet>},
        {"an unregistered class", {unlisted}, &check_lookups<Unlisted>},
        {"a plain component", {badge}, &check_lookups<Badge>},
        {"a class no component is", {}, &check_lookups<Medkit>},
        {"Behaviour", {pistol, sniper, unlisted, helmet}, &check_lookups<Behaviour>},
        {"Component", {pistol, scope, sniper, unlisted, helmet, badge}, &check_lookups<Component>},
    };
    return cases;
}

// How an engine's registry knows the classes above.
enum class Registration { bases_first, derived_first, only_some };

void register_classes(TypeRegistry& types, Registration how) {
    switch (how) {
        case Registration::bases_first:
            types.add<Weapon>("Weapon");
            types.add<Rifle>("Rifle");
            types.add<Sniper>("Sniper");
            types.add<Pistol>("Pistol");
            types.add<Scope>("Scope");
            types.add<Helmet>("Helmet");
            types.add<Badge>("Badge");
            types.add<Medkit>("Medkit");
            break;
        case Registration::derived_first:
            types.add<Medkit>("Medkit");
            types.add<Badge>("Badge");
            types.add<Helmet>("Helmet");
            types.add<Scope>("Scope");
            types.add<Sniper>("Sniper");
            types.add<Pistol>("Pistol");
            types.add<Rifle>("Rifle");
            types.add<Weapon>("Weapon");
            break;
        case Registration::only_some:  // the rest fall back to asking each component
            types.add<Pistol>("Pistol");
            types.add<Sniper>("Sniper");
            types.add<Badge>("Badge");
            break;
    }
}

// One engine, two rigs of the same classes: the second rig is answered from what the first
// taught, and every case is asked twice (the first time learns, the second reads).
struct ComponentLookups : ::testing::TestWithParam<Registration> {
    Engine engine;
    World& world = engine.world();
    std::vector<Rig> rigs;
    void SetUp() override {
        register_classes(engine.types(), GetParam());
        rigs = {build_rig(world), build_rig(world)};
    }
};

TEST_P(ComponentLookups, AnswerAsADynamicCastOfEachComponentInOrderSkippingDestroyedOnes) {
    for (int round = 0; round < 2; ++round)
        for (const LookupCase& c : lookup_cases()) {
            SCOPED_TRACE(std::string(c.asked) + ", round " + std::to_string(round + 1));
            c.check(world, rigs, c.expected);
        }
}

TEST_P(ComponentLookups, AComponentAddedOrRemovedLaterIsSeenByTheNextLookup) {
    GameObject& kit = *rigs[0].kit;
    EXPECT_EQ(kit.get<Medkit>(), nullptr);
    auto& medkit = kit.add<Medkit>();
    EXPECT_EQ(kit.get<Medkit>(), &medkit);
    EXPECT_EQ(kit.get<Behaviour>(), &kit.component(pistol));
    world.destroy(kit.component(pistol));
    EXPECT_EQ(kit.get<Pistol>(), nullptr);
    EXPECT_EQ(kit.get<Weapon>(), &kit.component(sniper));
    engine.run_frame(1.0 / 60.0);  // the destroyed ones go
    EXPECT_EQ(kit.get_all<Weapon>(), (std::vector<Weapon*>{dynamic_cast<Weapon*>(&kit.component(1)),
                                                            dynamic_cast<Weapon*>(&kit.component(2))}));
    EXPECT_EQ(kit.get_all<Behaviour>().back(), &medkit);
}

INSTANTIATE_TEST_SUITE_P(Registries, ComponentLookups,
                         ::testing::Values(Registration::bases_first, Registration::derived_first, Registration::only_some));

TEST(ComponentLookupsAcrossEngines, TwoEnginesAtOnceEachAnswerForTheirOwnRegistry) {
    // Asked in turns, so whatever one registry learns is in place when the other is asked.
    Engine full, partial;
    register_classes(full.types(), Registration::bases_first);
    register_classes(partial.types(), Registration::only_some);
    std::vector<Rig> full_rigs = {build_rig(full.world())};
    std::vector<Rig> partial_rigs = {build_rig(partial.world())};
    for (int round = 0; round < 2; ++round)
        for (const LookupCase& c : lookup_cases()) {
            SCOPED_TRACE(std::string(c.asked) + ", round " + std::to_string(round + 1));
            c.check(partial.world(), partial_rigs, c.expected);
            c.check(full.world(), full_rigs, c.expected);
        }
}

// Many distinct classes, so that look-ups ask for more types than a class record keeps in
// itself and the later answers go to its growing part.
struct ProbeBase : Behaviour {};
template <int N>
struct Probe : ProbeBase {};
constexpr int probe_count = 150;

template <int... N>
std::vector<int> probes_found(const GameObject& o, std::integer_sequence<int, N...>) {
    std::vector<int> found;
    ((o.get<Probe<N>>() ? found.push_back(N) : void()), ...);
    return found;
}

TEST(ComponentLookupsAcrossEngines, AProgramAskingForManyTypesGetsTheSameAnswers) {
    Engine engine;
    GameObject& o = engine.world().create("o");
    o.add<Probe<3>>();
    o.add<Probe<100>>();
    o.add<Probe<149>>();
    engine.types().add<Probe<3>>("Probe3");
    GameObject& late = engine.world().create("late");  // registered after the first were added
    late.add<Probe<3>>();
    engine.types().add<Probe<100>>("Probe100");
    engine.types().add<Probe<149>>("Probe149");
    late.add<Probe<100>>();
    late.add<Probe<149>>();
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(probes_found(o, std::make_integer_sequence<int, probe_count>()), (std::vector<int>{3, 100, 149}));
        EXPECT_EQ(probes_found(late, std::make_integer_sequence<int, probe_count>()), (std::vector<int>{3, 100, 149}));
        EXPECT_EQ(late.get_all<ProbeBase>().size(), 3u);
        EXPECT_EQ(late.get<Weapon>(), nullptr);
    }
}

TEST(ComponentLookupsAcrossEngines, TemplatePrototypesOutsideAnyWorldAnswerTheSame) {
    Engine engine;
    register_classes(engine.types(), Registration::bases_first);
    GameObject prototype(engine, "Prototype");
    prototype.add<Pistol>();
    prototype.add<Scope>();
    prototype.add<Sniper>();
    EXPECT_EQ(prototype.get<Rifle>(), &prototype.component(2));
    EXPECT_EQ(prototype.get<Aimable>(), dynamic_cast<Aimable*>(&prototype.component(1)));
    EXPECT_EQ(prototype.get_all<Weapon>().size(), 2u);
}

TEST(ComponentLookupsAcrossEngines, AttachingUnderAnotherClassIsAProgrammingError) {
    // Look-ups answer for a whole class at once, so a component must be attached as its own class.
#ifdef NDEBUG
    GTEST_SKIP() << "an assertion: checked in debug builds";
#else
    Engine engine;
    register_classes(engine.types(), Registration::bases_first);
    GameObject& o = engine.world().create("o");
    EXPECT_DEATH(o.attach(std::make_unique<Sniper>(), typeid(Rifle), 0), "own class");
#endif
}

}  // namespace
}  // namespace rg::test
