// The engine's layer mechanism without any game: only "Default" is named and every pair of
// layers collides until a table is installed; installing one names its layers for content and
// resets the physics matrix to its pairs.

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/setup/install_layers.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/layers.hpp"

namespace rg::test {
namespace {

TEST(LayerTable, AnEngineWithoutAGameTableKnowsOnlyDefaultAndKeepsNoPairApart) {
    Engine engine;
    PhysicsWorld& physics = engine.add_system<PhysicsWorld>(engine);
    const LayerTable& table = engine.shared<LayerTable>();
    EXPECT_EQ(table.index_of("Default"), 0);
    EXPECT_EQ(table.index_of("Enemy"), std::nullopt);
    EXPECT_EQ(table.name_of(8), "");
    ASSERT_EQ(table.names().size(), 1u);
    for (int a = 0; a < layer_count; ++a)
        for (int b = 0; b < layer_count; ++b) ASSERT_TRUE(physics.layers_collide(a, b)) << a << " " << b;
}

TEST(LayerTable, InstallingATableNamesItsLayersAndResetsThePhysicsPairs) {
    Engine engine;
    PhysicsWorld& physics = engine.add_system<PhysicsWorld>(engine);
    physics.set_layers_collide(3, 4, false);
    install_layers(engine, LayerTable({{5, "Water"}, {9, "Ghost"}}, {{9, 9}, {5, 9}}));
    const LayerTable& table = engine.shared<LayerTable>();
    EXPECT_EQ(table.index_of("Water"), 5);
    EXPECT_EQ(table.name_of(9), "Ghost");
    EXPECT_EQ(table.index_of("ghost"), std::nullopt) << "exact case";
    EXPECT_FALSE(physics.layers_collide(9, 9));
    EXPECT_FALSE(physics.layers_collide(9, 5));
    EXPECT_TRUE(physics.layers_collide(5, 5));
    EXPECT_TRUE(physics.layers_collide(3, 4)) << "the earlier change is forgotten";

    // A physics world made after the installation starts from the installed table.
    Engine later;
    install_layers(later, LayerTable({{9, "Ghost"}}, {{9, 9}}));
    EXPECT_FALSE(later.add_system<PhysicsWorld>(later).layers_collide(9, 9));
}

}  // namespace
}  // namespace rg::test
