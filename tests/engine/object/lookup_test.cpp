/*
 * Checks how objects and components are found: by name, path or tag across the world, and by
 * component type on an object, its children, its parents or the whole world. The tests build small
 * hierarchies and switch some objects off, because the searches pass over inactive ones unless
 * told to include them. Where several objects match, hierarchy order decides which comes first.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"

namespace rg::test {
namespace {

struct Marker : Behaviour {};
struct Other : Behaviour {};

struct Lookups : ::testing::Test {
    Engine engine;
    World& world = engine.world();
};

TEST_F(Lookups, FindByNameOrPathSeesActiveObjectsInHierarchyOrder) {
    GameObject& gm = world.create("#GameManager");
    GameObject& player = world.create("Player");
    GameObject& camera = world.create("Camera", &player);
    GameObject& hidden = world.create("Hidden");
    hidden.set_active(false);
    // Active by its own flag but under an inactive parent, so neither the plain name nor the path
    // "Hidden/Camera" may lead to it.
    world.create("Camera", &hidden);

    EXPECT_EQ(world.find("#GameManager"), &gm);
    EXPECT_EQ(world.find("Camera"), &camera);
    EXPECT_EQ(world.find("Player/Camera"), &camera);
    // A leading slash is accepted, and for a path that starts at a root it gives the same result
    // as leaving it out.
    EXPECT_EQ(world.find("/Player/Camera"), &camera);
    EXPECT_EQ(world.find("Hidden"), nullptr);
    EXPECT_EQ(world.find("Hidden/Camera"), nullptr);
    EXPECT_EQ(world.find("Nobody"), nullptr);
}

TEST_F(Lookups, TagsFindOneOrAllActive) {
    GameObject& a = world.create("a");
    GameObject& b = world.create("b", &a);
    GameObject& c = world.create("c");
    for (GameObject* o : {&a, &b, &c}) o->set_tag("VIP");
    c.set_active(false);
    EXPECT_EQ(world.find_with_tag("VIP"), &a);
    // The object tagged "c" is left out because it is inactive, and the rest come parent before
    // child.
    EXPECT_EQ(world.find_all_with_tag("VIP"), (std::vector<GameObject*>{&a, &b}));
    EXPECT_EQ(world.find_with_tag("Enemy"), nullptr);
    EXPECT_TRUE(b.compare_tag("VIP"));
}

TEST_F(Lookups, ComponentsOnTheObjectItsChildrenAndItsParents) {
    GameObject& player = world.create("Player");
    GameObject& rig = world.create("Rig", &player);
    GameObject& gun = world.create("Gun", &rig);
    GameObject& spare = world.create("Spare", &rig);
    auto& m = gun.add<Marker>();
    auto& s = spare.add<Marker>();
    auto& o = player.add<Other>();

    EXPECT_EQ(player.get<Marker>(), nullptr);
    // Found two levels down, past Rig, which has no Marker; Gun comes before Spare because it was
    // created first.
    EXPECT_EQ(player.get_in_children<Marker>(), &m);
    EXPECT_EQ(player.get_all_in_children<Marker>(), (std::vector<Marker*>{&m, &s}));
    EXPECT_EQ(gun.get_in_parent<Other>(), &o);
    // Asking for a base type finds a component of a derived one.
    EXPECT_EQ(gun.get<Behaviour>(), &m);

    // With Gun off, the searches fall through to Spare's marker until inactive objects are asked
    // for.
    gun.set_active(false);
    EXPECT_EQ(player.get_in_children<Marker>(), &s);
    EXPECT_EQ(player.get_in_children<Marker>(/*include_inactive=*/true), &m);
    EXPECT_EQ(world.find_object_of_type<Marker>(), &s);
    EXPECT_EQ(world.find_objects_of_type<Marker>(true).size(), 2u);
}

// Valid layers run from 0 to 31. A value outside is moved to the nearer end, so 99 becomes 31 and
// -3 becomes 0.
TEST_F(Lookups, LayersAreClampedToTheValidRange) {
    GameObject& o = world.create("o");
    o.set_layer(10);
    EXPECT_EQ(o.layer(), 10);
    o.set_layer(99);
    EXPECT_EQ(o.layer(), 31);
    o.set_layer(-3);
    EXPECT_EQ(o.layer(), 0);
}

}  // namespace
}  // namespace rg::test
