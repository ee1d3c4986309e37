/*
 * Breaks BreakableGlass panes and checks their state, events, collision and shards. A request to
 * break moves a pane from intact to shattered, or through cracked first when crack_first is set.
 * GlassTest runs without physics, while PhysicalGlassTest adds a PhysicsWorld and its types before
 * any pane is made. The pane helper records both events in order, and shards are counted by name
 * among the world's roots.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene/layers.hpp"
#include "engine/services/services.hpp"

namespace rg {
namespace {

constexpr int glass_layer = 10;

/// An engine without physics; PhysicalGlassTest adds it.
struct GlassTest : ::testing::Test {
    Engine engine;
    World& world = engine.world();
    std::vector<std::string> events;

    GlassTest() { register_services_types(engine.types()); }

    /// A 2 x 2 m pane, 5 cm thick, standing across the +Z axis at z = 3.
    BreakableGlass& pane(bool crack_first) {
        GameObject& o = world.create("Window");
        o.set_layer(glass_layer);
        o.transform().set_position({0, 1, 3});
        // Only a world with physics gets the collider, so the same helper serves both fixtures.
        if (engine.system<PhysicsWorld>()) o.add<BoxCollider>().set_size({2, 2, 0.05f});
        auto& glass = o.add<BreakableGlass>();
        glass.crack_first = crack_first;
        glass.add_cracked_listener([this] { events.push_back("cracked"); });
        glass.add_shattered_listener([this] { events.push_back("shattered"); });
        return glass;
    }
    std::size_t shards() const {
        std::size_t count = 0;
        // Looks at root objects only, so shards must stay roots and keep "Shard" in their names to
        // be counted.
        for (std::size_t i = 0; i < world.root_count(); ++i)
            if (world.root(i).name().find("Shard") != std::string::npos) ++count;
        return count;
    }
};

struct PhysicalGlassTest : GlassTest {
    PhysicsWorld& physics = engine.add_system<PhysicsWorld>(engine);
    PhysicalGlassTest() { register_physics_types(engine.types()); }

    bool ray_hits_glass() {
        // The ray starts 3 m in front of the pane, at its middle height, and tests only the glass
        // layer.
        return physics.raycast({0, 1, 0}, {0, 0, 1}, 10.0f, layer_bit(glass_layer)).has_value();
    }
};

TEST_F(PhysicalGlassTest, CrackFirstGoesIntactCrackedShatteredAndThenIgnoresRequests) {
    auto& glass = pane(true);
    EXPECT_EQ(glass.state(), GlassState::intact);

    glass.request_break();
    EXPECT_EQ(glass.state(), GlassState::cracked);
    EXPECT_EQ(shards(), 0u);
    EXPECT_TRUE(ray_hits_glass()) << "cracked glass still stops things";

    // The second request gives a point and a force; the first gave neither. Both forms move the
    // pane on by one state.
    glass.request_break({0, 1, 3}, {0, 0, 2});
    EXPECT_EQ(glass.state(), GlassState::shattered);
    EXPECT_EQ(shards(), 8u);

    glass.request_break();
    EXPECT_EQ(glass.state(), GlassState::shattered);
    EXPECT_EQ(shards(), 8u) << "no second shower of shards";
    EXPECT_EQ(events, (std::vector<std::string>{"cracked", "shattered"}));
}

TEST_F(PhysicalGlassTest, WithoutCrackFirstTheFirstRequestShatters) {
    auto& glass = pane(false);
    glass.request_break();
    EXPECT_EQ(glass.state(), GlassState::shattered);
    EXPECT_EQ(events, (std::vector<std::string>{"shattered"}));
}

TEST_F(PhysicalGlassTest, ARayPassesThroughOnceThePaneShatters) {
    auto& glass = pane(false);
    engine.run_frame(0.02);
    ASSERT_TRUE(ray_hits_glass());
    glass.request_break();
    // Checked before another frame runs, so the pane must stop blocking as part of the request
    // itself.
    EXPECT_FALSE(ray_hits_glass()) << "at once, in the same frame";
    engine.run_frame(0.02);
    EXPECT_FALSE(ray_hits_glass());
    EXPECT_EQ(glass.game_object().get<Collider>(), nullptr);
}

TEST_F(PhysicalGlassTest, ShardsAreBodiesThatFlyWithTheForceAndVanishAfterTheirLifetime) {
    auto& glass = pane(false);
    glass.shard_lifetime = 1.0f;
    glass.request_break({0, 1, 3}, {0, 0, 0.5f});
    ASSERT_EQ(shards(), 8u);
    // New objects join the end of the roots, so the last root is a shard. This reference must not
    // be used once the shards have vanished.
    GameObject& shard = world.root(world.root_count() - 1);
    ASSERT_NE(shard.get<RigidBody>(), nullptr);
    ASSERT_NE(shard.get<BoxCollider>(), nullptr);
    float start_z = shard.transform().position().z;

    engine.run_frames(25, 0.02);  // half a second
    EXPECT_EQ(shards(), 8u);
    EXPECT_GT(shard.transform().position().z, start_z + 0.1f) << "pushed along the force";

    // With the 25 frames before, this makes 51 frames or 1.02 s, just past the lifetime of 1 s.
    engine.run_frames(26, 0.02);
    EXPECT_EQ(shards(), 0u);
}

TEST_F(PhysicalGlassTest, ShardsOfAPaneOnTheFloorFallApartAtOnceWithoutAPush) {
    GameObject& floor = world.create("Floor");
    // The floor is 1 m thick and centred at -0.5, so its top is at y = 0, where the pane's lower
    // edge rests.
    floor.transform().set_position({0, -0.5f, 3});
    floor.add<BoxCollider>().set_size({20, 1, 20});
    auto& glass = pane(false);  // 2 m high, standing on the floor
    // Nine shards make three rows of three, each row 2/3 m high.
    glass.shard_count = 9;
    glass.request_break();  // as a barrier breaks it: no point, no force
    ASSERT_EQ(shards(), 9u);
    std::vector<GameObject*> pieces;
    for (std::size_t i = 0; i < world.root_count(); ++i)
        if (world.root(i).name().find("Shard") != std::string::npos) pieces.push_back(&world.root(i));
    std::vector<float> start;
    for (GameObject* piece : pieces) {
        start.push_back(piece->transform().position().y);
        glm::vec3 size = piece->get<BoxCollider>()->size();
        EXPECT_EQ(size, glass.shard_size());
        EXPECT_NEAR(size.z, 0.05f, 1e-6f) << "as thin as the pane";
        EXPECT_LT(size.y, 2.0f / 3) << "shorter than its row, so it rests on no other piece";
    }
    engine.run_frames(15, 0.02);  // 0.3 s
    // The first three pieces form the bottom row, which has little room to fall. For the others,
    // free fall over 0.3 s is about 0.44 m under normal gravity, so 0.2 m leaves a margin.
    for (std::size_t i = 3; i < pieces.size(); ++i)  // the two upper rows
        EXPECT_LT(pieces[i]->transform().position().y, start[i] - 0.2f) << pieces[i]->name() << " hangs in the air";
}

// The pane still changes state and stops blocking the ray, so neither depends on any shards being
// made.
TEST_F(PhysicalGlassTest, ZeroShardsShattersWithoutDebris) {
    auto& glass = pane(false);
    glass.shard_count = 0;
    glass.request_break();
    EXPECT_EQ(glass.state(), GlassState::shattered);
    EXPECT_EQ(shards(), 0u);
    EXPECT_FALSE(ray_hits_glass());
}

TEST_F(GlassTest, WithoutPhysicsShardsArePlainObjectsThatStillVanish) {
    auto& glass = pane(false);
    glass.shard_count = 5;
    glass.request_break();
    ASSERT_EQ(shards(), 5u);
    EXPECT_EQ(world.root(world.root_count() - 1).get<RigidBody>(), nullptr);
    ASSERT_EQ(glass.shards().size(), 5u) << "the pane hands over the shards it made, in order";
    EXPECT_EQ(glass.shards()[4].get(), &world.root(world.root_count() - 1));
    engine.run_frames(3, 1.0);  // each frame is clipped to a third of a second: one second in all
    EXPECT_EQ(shards(), 5u);
    // Seven more thirds of a second bring the total to about 3.3 s, past the default lifetime.
    engine.run_frames(7, 1.0 / 3.0);
    EXPECT_EQ(shards(), 0u);
    for (const auto& shard : glass.shards()) EXPECT_FALSE(shard) << "gone shards read empty";
}

// With crack_first set, the two requests would fire both events that pane() listens for. Removing
// the listeners silences them but does not stop the state changes.
TEST_F(GlassTest, RemoveAllListenersSilencesBothEvents) {
    auto& glass = pane(true);
    glass.remove_all_listeners();
    glass.request_break();
    glass.request_break();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(glass.state(), GlassState::shattered);
}

}  // namespace
}  // namespace rg
