// The game's set-up of an engine: its layer table is installed, so its zombies stand on
// "Enemy" and pass through each other; its declared names reach the handlers its types
// register.

#include <gtest/gtest.h>

#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/scene/layers.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/layers.hpp"
#include "game/core/message_names.hpp"
#include "game/enemies/message_names.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "support/game_fixture.hpp"

namespace game::test {
namespace {

// Checks that a freshly set up engine and the game's own constants agree, without loading a level.
// Layer numbers are compared between the installed table, the constants in code and a zombie made
// from its template, and then the collision rules are read from the physics world. Message and
// routine names are looked up in the type registry, where both the type and the handler must be
// found. The last test sends one message for real and looks at what the receiver stored.
struct GameSetUp : GameFixture {};

TEST_F(GameSetUp, TheGamesLayerTableIsInstalledSoAZombieIsOnEnemyAndEnemiesPassThroughEachOther) {
    const rg::LayerTable& table = engine.shared<rg::LayerTable>();
    EXPECT_EQ(table.index_of("Enemy"), 8);
    EXPECT_EQ(table.index_of("Glass"), 10);
    EXPECT_EQ(table.index_of("Default"), 0);

    rg::TemplateLookup zombie = engine.system<rg::SceneManager>()->content().get_template("Enemies/Zombie");
    ASSERT_TRUE(zombie.ok()) << zombie.error;
    rg::GameObject& copy = rg::instantiate(*zombie.root);
    // Ties the content to the code: the layer in the zombie template has to come out as the same
    // number as the constant, which the collision checks below rely on.
    EXPECT_EQ(copy.layer(), layers::Enemy.index);

    const rg::PhysicsWorld& physics = *engine.system<rg::PhysicsWorld>();
    // The exclusion covers the pair Enemy with Enemy alone. Enemies still meet the default layer,
    // and Glass still meets Glass, so a layer does not ignore itself by default.
    EXPECT_FALSE(physics.layers_collide(layers::Enemy.index, layers::Enemy.index));
    EXPECT_TRUE(physics.layers_collide(layers::Enemy.index, 0));
    EXPECT_TRUE(physics.layers_collide(layers::Glass.index, layers::Glass.index));
}

TEST_F(GameSetUp, EachDeclaredNameIsHandledByTheTypesItNames) {
    struct Case {
        const char* type;
        rg::NameId id;
    };
    // The same name can be answered by several types: ReloadLevel is checked on four of them,
    // because each registers its own handler and one could lose it unnoticed.
    const Case methods[] = {
        {"ZombieAIv2", msg::NotifyMeOnDisable.id()}, {"ZombieAI", msg::ReloadLevelIfAlive.id()},
        {"AppearIFTT", msg::ObjectDeactivated.id()}, {"GameManager", msg::ReloadLevel.id()},
        {"PresidentController", msg::ReloadLevel.id()}, {"VIPController", msg::ReloadLevel.id()},
        {"AF1", msg::ReloadLevel.id()},
    };
    for (const Case& c : methods) {
        const rg::TypeInfo* type = engine.types().find(c.type);
        // Must stop the test here, since the next check reads through the pointer. The type's name
        // in the message tells which row failed.
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_NE(type->method(c.id), nullptr) << c.type;
    }
    // Routines have a list of their own because the registry looks them up through routine() and
    // not method(); an id registered as one is not shown to exist as the other.
    const Case routines[] = {
        {"ZombieAIv2", routine::StartMovement.id()}, {"ZombieAIv2", routine::DelayedDestory.id()},
        {"ZombieAIv2", routine::VIPAttackRestart.id()}, {"ZombieAI", routine::SlowFlameOff.id()},
        {"GameManager", routine::ReloadRoutine.id()}, {"PooledObject", routine::ReturnAfterLifeSpan.id()},
    };
    for (const Case& c : routines) {
        const rg::TypeInfo* type = engine.types().find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_NE(type->routine(c.id), nullptr) << c.type;
    }
}

TEST_F(GameSetUp, ADeclaredNotifyReachesAZombieWithTheNodeToAnswer) {
    rg::GameObject& holder = world().create("Holder");
    rg::GameObject& zombie = world().create("Zombie");
    auto& ai = zombie.add<ZombieAIv2>();
    // send_message returns how many handlers it reached, here the one behaviour added above. The
    // holder passed along must end up as the node that the zombie will answer.
    EXPECT_EQ(rg::send_message(zombie, msg::NotifyMeOnDisable, &holder), 1);
    EXPECT_EQ(ai.notifyMeNode.get(), &holder);
}

}  // namespace
}  // namespace game::test
