/*
 * Registers a behaviour and a type derived from it, then uses their descriptions as a loader or
 * editor would: looking up types and fields by name, creating a component, calling a method and
 * copying or writing fields. Each test gets its own Engine, and the fixture fills its registry
 * before the test body runs.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg::test {
namespace {

class Gun : public Behaviour {
public:
    int rounds = 30;
    float spread = 0.5f;
    Ref<GameObject> muzzle;
    // Left out of describe() on purpose: the copying test relies on the registry not knowing it.
    int fired = 0;
    void Fire() { ++fired; }
    // The empty override is enough to give the type its update hook.
    void update() override {}
    static void describe(TypeBuilder<Gun>& t) {
        t.field("rounds", &Gun::rounds).range(0, 999).units("rounds");
        t.field("spread", &Gun::spread).units("degrees");
        t.field("muzzle", &Gun::muzzle);
        t.method("Fire", &Gun::Fire);
    }
};

class Shotgun : public Gun {
public:
    int pellets = 8;
    static void describe(TypeBuilder<Shotgun>& t) {
        // Inheriting first puts Gun's three fields ahead of pellets, so pellets has index 3.
        t.inherit<Gun>();
        t.field("pellets", &Shotgun::pellets);
    }
};

struct Registry : ::testing::Test {
    Engine engine;
    void SetUp() override {
        engine.types().add<Gun>("Gun");
        engine.types().add<Shotgun>("Shotgun");
    }
};

TEST_F(Registry, DescriptionsCarryFieldsDefaultsUnitsAndHooks) {
    const TypeInfo* gun = engine.types().find("Gun");
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(engine.types().find<Gun>(), gun);
    EXPECT_TRUE(gun->is_behaviour);
    // Equality, not a bit test: update is the only hook Gun may report.
    EXPECT_EQ(gun->hooks, hook_update);
    const FieldInfo* rounds = gun->field("rounds");
    ASSERT_NE(rounds, nullptr);
    EXPECT_EQ(rounds->type_name, "int");
    // The default is the member's initial value, 30, and not a number given in describe().
    EXPECT_EQ(rounds->default_value, json(30));
    EXPECT_EQ(rounds->units, "rounds");
    EXPECT_EQ(*rounds->max, 999.0);
    EXPECT_EQ(gun->field("muzzle")->default_value, json(nullptr));
    EXPECT_EQ(gun->field("nope"), nullptr);
}

TEST_F(Registry, DerivedTypesInheritFieldsAndMethodsThatWorkOnThem) {
    const TypeInfo* shotgun = engine.types().find("Shotgun");
    ASSERT_NE(shotgun, nullptr);
    ASSERT_EQ(shotgun->fields.size(), 4u);
    EXPECT_EQ(shotgun->fields[0].name, "rounds");
    EXPECT_EQ(shotgun->fields[3].name, "pellets");

    GameObject& o = engine.world().create("o");
    auto created = shotgun->create();
    // create() hands over ownership, which moves into the object; the reference returned by attach
    // is what stays usable.
    Component& c = o.attach(std::move(created), shotgun->type, shotgun->hooks);
    auto& s = static_cast<Shotgun&>(c);
    EXPECT_EQ(c.type_info(), shotgun);
    EXPECT_EQ(c.type_name(), "Shotgun");
    // Fire was registered with a pointer to a Gun member, yet is found on Shotgun's description
    // and called through a plain Component.
    ASSERT_EQ(shotgun->method("Fire")->call(c, {}), CallResult::called);
    EXPECT_EQ(s.fired, 1);

    // Field access through the base description reaches the derived object's members.
    s.rounds = 12;
    EXPECT_EQ(shotgun->field("rounds")->access->write(c), json(12));
}

TEST_F(Registry, CopyingFieldsCopiesOnlyDescribedOnes) {
    Gun a, b;
    a.rounds = 5;
    a.fired = 9;
    for (const auto& f : engine.types().find("Gun")->fields) f.access->copy(a, b);
    EXPECT_EQ(b.rounds, 5);
    // The 9 in a.fired stays behind, because copying walks the described fields only.
    EXPECT_EQ(b.fired, 0);
}

TEST_F(Registry, NamesAreListedSorted) {
    EXPECT_EQ(engine.types().names(), (std::vector<std::string>{"Gun", "Shotgun"}));
}

}  // namespace
}  // namespace rg::test
