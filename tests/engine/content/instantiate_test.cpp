/*
 * Builds a small hierarchy of objects outside the world and checks what cloning it produces.
 * instantiate puts the copy into the world, where its components wake, while clone_tree hands back
 * a detached copy plus a map from originals to copies. Fields, flags and hierarchy are carried
 * over, references that point inside the source are turned to the matching part of the copy, and
 * the rest keep their target. The fixture's prototype holds references of both sorts, and the
 * tests compare addresses to tell a re-pointed one from a kept one.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content_test_support.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/log/log.hpp"
#include "engine/object/world.hpp"

namespace rg::test {
namespace {

using ::testing::ElementsAre;

// Compares with a tolerance because angles and positions pass through rotations and parent
// transforms, which round. A failure is reported at these lines and not at the caller's.
void expect_near(const glm::vec3& actual, const glm::vec3& wanted) {
    EXPECT_NEAR(actual.x, wanted.x, 1e-4f);
    EXPECT_NEAR(actual.y, wanted.y, 1e-4f);
    EXPECT_NEAR(actual.z, wanted.z, 1e-4f);
}

/// A prototype built in code: Turret > (Barrel > Muzzle, Base), with references inside and out.
struct Cloning : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    // Owns the whole prototype. The raw pointers to barrel, muzzle and base are valid as long as
    // this lives, while outsider belongs to the world. It is declared after engine so that it is
    // destroyed before it.
    std::unique_ptr<GameObject> turret;
    GameObject* barrel = nullptr;
    GameObject* muzzle = nullptr;
    GameObject* base = nullptr;
    GameObject* outsider = nullptr;

    Cloning() {
        register_test_types(engine);
        // The one object here made through the world, so the world starts each test with one root.
        // The turret is constructed directly and stays out of it.
        outsider = &world.create("Outsider");
        turret = std::make_unique<GameObject>(engine, "Turret");
        turret->set_tag("Defence");
        turret->set_layer(3);
        turret->transform().set_local_position({1, 0, 0});
        // add_child takes ownership and returns a reference to the same object, so the pointer
        // kept here stays good after the unique_ptr has been moved.
        barrel = &turret->add_child(std::make_unique<GameObject>(engine, "Barrel"));
        barrel->transform().set_local_euler_angles({0, 45, 0});
        barrel->transform().set_local_scale({1, 1, 3});
        muzzle = &barrel->add_child(std::make_unique<GameObject>(engine, "Muzzle"));
        base = &turret->add_child(std::make_unique<GameObject>(engine, "Base"));
        base->set_active(false);

        auto& aim = turret->add<Spinner>();
        aim.speed = 12.5f;
        aim.count = 4;
        aim.label = "aim";
        aim.offset = {0, 2, 0};
        // The references cover different cases: a grandchild object, a child's transform, and a
        // list mixing a child, an object outside the hierarchy and the root itself.
        aim.target.reset(muzzle);
        aim.pivot.reset(&barrel->transform());
        aim.targets = {Ref<GameObject>(base), Ref<GameObject>(outsider), Ref<GameObject>(turret.get())};
        // Set to something other than 0 so that a 0 on the clone shows the value was not carried
        // over.
        aim.not_described = 7;
        auto& recoil = barrel->add<Spinner>();
        recoil.set_enabled(false);
        // Points from a child up to a component on its parent, the opposite direction to the
        // references above.
        recoil.partner.reset(&aim);
        recoil.target.reset(outsider);
        barrel->add<Marker>().value = 9;
    }
};

TEST_F(Cloning, TheWholeHierarchyIsCopiedWithFieldsAndFlags) {
    GameObject& clone = instantiate(*turret);
    EXPECT_EQ(clone.name(), "Turret") << "clones keep the original's name";
    EXPECT_EQ(clone.tag(), "Defence");
    EXPECT_EQ(clone.layer(), 3);
    expect_near(clone.transform().local_position(), {1, 0, 0});
    ASSERT_EQ(clone.child_count(), 2u);
    GameObject& c_barrel = clone.child(0);
    EXPECT_EQ(c_barrel.name(), "Barrel");
    expect_near(c_barrel.transform().local_euler_angles(), {0, 45, 0});
    expect_near(c_barrel.transform().local_scale(), {1, 1, 3});
    EXPECT_EQ(c_barrel.child(0).name(), "Muzzle");
    EXPECT_FALSE(clone.child(1).active_self());

    auto* aim = clone.get<Spinner>();
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->speed, 12.5f);
    EXPECT_EQ(aim->count, 4);
    EXPECT_EQ(aim->label, "aim");
    EXPECT_EQ(aim->offset, glm::vec3(0, 2, 0));
    EXPECT_EQ(aim->not_described, 0) << "only described fields are copied";
    auto* recoil = c_barrel.get<Spinner>();
    ASSERT_NE(recoil, nullptr);
    EXPECT_FALSE(recoil->enabled());
    EXPECT_EQ(c_barrel.get<Marker>()->value, 9);
    // Spinner and Marker; the transform is not included in this count.
    EXPECT_EQ(c_barrel.component_count(), 2u);
}

// Child 0 is Barrel and child 1 is Base, in the order the fixture added them, which lets each
// expected target be found by position in the clone.
TEST_F(Cloning, ReferencesInsideThePrototypeArePointedAtTheCloneAndOthersKept) {
    GameObject& clone = instantiate(*turret);
    GameObject& c_barrel = clone.child(0);
    auto* aim = clone.get<Spinner>();
    EXPECT_EQ(aim->target.get(), &c_barrel.child(0));
    EXPECT_EQ(aim->pivot.get(), &c_barrel.transform());
    ASSERT_EQ(aim->targets.size(), 3u);
    EXPECT_EQ(aim->targets[0].get(), &clone.child(1));
    EXPECT_EQ(aim->targets[1].get(), outsider) << "outside the hierarchy: kept";
    EXPECT_EQ(aim->targets[2].get(), &clone);
    auto* recoil = c_barrel.get<Spinner>();
    EXPECT_EQ(recoil->partner.get(), aim) << "component references are re-pointed too";
    EXPECT_EQ(recoil->target.get(), outsider);
}

// Clones twice, once through each overload, then looks for leaks back into the source: a reference
// turned to a clone, a moved transform or a changed owner.
TEST_F(Cloning, ThePrototypeIsLeftAsItWas) {
    instantiate(*turret);
    // glm's quaternion constructor takes w first, so this is the identity rotation.
    instantiate(*turret, {5, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(turret->is_prototype());
    auto* aim = turret->get<Spinner>();
    EXPECT_EQ(aim->target.get(), muzzle);
    EXPECT_EQ(aim->targets[2].get(), turret.get());
    EXPECT_EQ(barrel->get<Spinner>()->partner.get(), aim);
    expect_near(turret->transform().local_position(), {1, 0, 0});
    // Outsider and the two clones. The turret itself would make it four.
    EXPECT_EQ(world.root_count(), 3u);
}

// Root and B refer to each other. Root reports seeing B in its own awake, before B has woken, so
// all references must be in place before the first hook runs. Waking goes depth first, parent
// before child, with awake and on_enable together for each object, and the inactive Off adds no
// line.
TEST_F(Cloning, ACloneWakesInHierarchyOrderWhenItJoinsTheWorld) {
    auto root = std::make_unique<GameObject>(engine, "Root");
    auto tracer = [&](GameObject& o, const char* label, GameObject* target) {
        auto& t = o.add<Tracer>();
        t.label = label;
        t.target.reset(target);
    };
    GameObject& a = root->add_child(std::make_unique<GameObject>(engine, "A"));
    GameObject& a1 = a.add_child(std::make_unique<GameObject>(engine, "A1"));
    GameObject& b = root->add_child(std::make_unique<GameObject>(engine, "B"));
    GameObject& off = root->add_child(std::make_unique<GameObject>(engine, "Off"));
    off.set_active(false);
    tracer(*root, "Root", &b);
    tracer(a, "A", nullptr);
    tracer(a1, "A1", nullptr);
    tracer(b, "B", root.get());
    tracer(off, "Off", nullptr);
    // A reference to the list shared through the engine, so lines written while cloning below
    // appear in it without fetching it again.
    auto& trace = engine.shared<TraceLog>().lines;
    EXPECT_TRUE(trace.empty()) << "prototypes run nothing";

    instantiate(*root);
    EXPECT_THAT(trace, ElementsAre("Root.awake", "Root.awake sees B", "Root.on_enable", "A.awake", "A.on_enable",
                                   "A1.awake", "A1.on_enable", "B.awake", "B.awake sees Root", "B.on_enable"));
}

// The position and rotation given are in world space, also when there is a parent. The holder is
// moved and turned so that local and world values differ.
TEST_F(Cloning, PositionAndRotationPlaceTheCloneBeforeItWakes) {
    GameObject& holder = world.create("Holder");
    holder.transform().set_local_position({10, 0, 0});
    holder.transform().set_local_euler_angles({0, 90, 0});
    const glm::quat facing = euler_degrees({0, 180, 0});

    GameObject& loose = instantiate(*turret, {1, 2, 3}, facing);
    expect_near(loose.transform().position(), {1, 2, 3});
    expect_near(loose.transform().euler_angles(), {0, 180, 0});

    GameObject& held = instantiate(*turret, {1, 2, 3}, facing, &holder);
    EXPECT_EQ(held.transform().parent(), &holder.transform());
    expect_near(held.transform().position(), {1, 2, 3});
    expect_near(held.transform().euler_angles(), {0, 180, 0});
    // The holder is turned 90 degrees about y, so a world angle of 180 leaves a local angle of 180
    // - 90 = 90.
    expect_near(held.transform().local_euler_angles(), {0, 90, 0});
}

// The Marker sits between two unregistered components, which shows that leaving one out does not
// stop the copying of those after it, and that the two are counted into one warning.
TEST_F(Cloning, LiveObjectsCloneUnderAParentAndComponentsOfUnlistedTypesAreLeftOutWithOneWarning) {
    GameObject& live = world.create("Crate");
    live.add<Unlisted>();
    live.add<Marker>().value = 2;
    live.add<Unlisted>();
    GameObject& shelf = world.create("Shelf");
    GameObject& copy = instantiate(live, &shelf);
    EXPECT_EQ(copy.transform().parent(), &shelf.transform());
    EXPECT_EQ(copy.component_count(), 1u);
    EXPECT_EQ(copy.get<Marker>()->value, 2);
    EXPECT_THAT(engine.log().texts(LogLevel::warning),
                ElementsAre("Cloning 'Crate': left out 2 components of a type not in the type registry"));
}

// The map leads from each original object or component to its copy.
TEST_F(Cloning, CloneTreeGivesADetachedCopyAndTheMapOfWhatWasCopied) {
    ObjectRemap map;
    std::unique_ptr<GameObject> copy = clone_tree(*turret, &map);
    EXPECT_TRUE(copy->is_prototype());
    EXPECT_EQ(map.at(turret.get()), copy.get());
    EXPECT_EQ(map.at(muzzle), &copy->child(0).child(0));
    // The entries are Object pointers, so the component pointers are converted to that base on
    // both sides before comparing.
    EXPECT_EQ(map.at(static_cast<const Object*>(turret->get<Spinner>())), static_cast<Object*>(copy->get<Spinner>()));
    EXPECT_EQ(map.size(), 4u + 3u);  // four objects, three components
    // Just Outsider: unlike instantiate, this adds nothing to the world.
    EXPECT_EQ(world.root_count(), 1u);
}

}  // namespace
}  // namespace rg::test
