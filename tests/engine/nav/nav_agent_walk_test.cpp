/*
 * Runs navigation agents over small baked levels inside a real engine and checks where they end
 * up, frame by frame. A test bakes a mesh, spawns an agent, gives it a destination or a velocity,
 * runs frames, then reads the transform or the agent's own state. Distances are compared with
 * tolerances, because the crowd simulation brakes, avoids and erodes edges rather than hitting
 * exact points. Later tests cover the states around walking: no mesh, no navigation world, a full
 * crowd, a world added late and a scene change. The order of baking, spawning and asking for a
 * destination is often the very thing under test.
 */
#include <gtest/gtest.h>

#include "nav_test_level.hpp"

namespace rg {
namespace {

using nav_test::distance_2d;
using nav_test::frame;

class NavAgentWalk : public ::testing::Test, public nav_test::NavFixture {
protected:
    void SetUp() override {
        // Boxes are given by centre and half extents, so the wall stands on the floor from y = 0
        // to 2 and is 1 thick, from z = -0.5 to 0.5.
        NavBuildInput in;
        nav_test::add_floor(in);
        // A wall across the middle, open at both ends: x in [-6, 6] at z = 0.
        in.add_box({0, 1, 0}, {6, 1, 0.5f});
        // A fatal failure in SetUp makes googletest skip the test body, so no test walks on a
        // level that failed to bake.
        ASSERT_TRUE(nav.bake(in).ok);
    }
};

// Start and goal face each other across the middle of the wall, so the straight line between them
// is blocked.
TEST_F(NavAgentWalk, WalksAroundAWallAndStopsWithinStoppingDistance) {
    NavMeshAgent& agent = spawn({0, 0, -5});
    agent.stopping_distance = 0.5f;
    const glm::vec3 goal(0, 0, 5);
    ASSERT_TRUE(agent.set_destination(goal));
    float min_abs_x_near_wall = 100.0f;
    run_until([&] {
        const glm::vec3 p = agent.transform().position();
        // Only positions level with the wall's thickness count, which makes this the agent's
        // smallest distance from x = 0 while it passes the wall.
        if (std::abs(p.z) < 0.5f) min_abs_x_near_wall = std::min(min_abs_x_near_wall, std::abs(p.x));
        return !agent.has_path() && !agent.path_pending();
    });
    // The condition is never true, so run_until uses up its whole limit of 60.
    run_until([] { return false; }, 60);  // let it come to rest
    const glm::vec3 p = agent.transform().position();
    // The stopping distance of 0.5 plus a small tolerance. The next check shows that the agent
    // really stopped short instead of walking onto the goal.
    EXPECT_LE(distance_2d(p, goal), 0.5f + 0.05f);
    EXPECT_GT(distance_2d(p, goal), 0.0f);
    // It went round the end of the wall (half-length 6 plus its radius), not through it.
    EXPECT_GE(min_abs_x_near_wall, 6.0f);
    EXPECT_LT(glm::length(agent.velocity()), 0.05f);
}

TEST_F(NavAgentWalk, StoppedAgentHaltsAndKeepsItsPathUntilResumed) {
    NavMeshAgent& agent = spawn({-8, 0, -8});
    // x = -8 lies beyond the wall's end at -6, so this walk is a straight line and only the stop
    // interrupts it.
    ASSERT_TRUE(agent.set_destination({-8, 0, 8 - 0.0f}));
    engine.run_frames(30);
    agent.set_stopped(true);
    engine.run_frames(60);  // time to brake
    // Taken after the braking frames, since the agent may still slide while it slows down. From
    // here on it may move less than a thousandth of a unit.
    const glm::vec3 held = agent.transform().position();
    engine.run_frames(60);
    EXPECT_LT(glm::length(agent.transform().position() - held), 1e-3f);
    EXPECT_TRUE(agent.has_path());
    agent.set_stopped(false);
    // No new destination is given after resuming, so arriving proves that the old path was kept.
    run_until([&] { return !agent.has_path(); });
    EXPECT_LT(distance_2d(agent.transform().position(), {-8, 0, 8}), 0.1f);
}

TEST_F(NavAgentWalk, DestinationOffTheMeshIsProjectedOntoIt) {
    NavMeshAgent& agent = spawn({-5, 0, -5});
    // Above the floor, and inside the wall.
    struct Case { glm::vec3 asked; };
    // Both requests are made before any frame runs. The second replaces the first, so the walk
    // below heads for the point projected out of the wall.
    for (const Case c : {Case{{-5, 3, 5}}, Case{{3, 1, 0}}}) {
        ASSERT_TRUE(agent.set_destination(c.asked));
        const glm::vec3 d = agent.destination();
        EXPECT_NEAR(d.y, 0.0f, 0.3f);
        // A search radius of 0.01 around the reported destination succeeds only if that point
        // itself lies on the mesh, not merely near it.
        EXPECT_TRUE(nav.sample_position(d, 0.01f).has_value());
    }
    run_until([&] { return !agent.has_path(); });
    // The point in the wall projects onto the floor beside it; the agent comes to rest within
    // a couple of radii of that edge point (avoidance keeps it off the mesh's edge).
    EXPECT_LT(distance_2d(agent.transform().position(), agent.destination()), 2 * agent.radius);
    // Half the wall's thickness: the agent must have come to rest outside the wall.
    EXPECT_GE(std::abs(agent.transform().position().z), 0.5f);
}

TEST_F(NavAgentWalk, WarpPlacesTheAgentAndItWalksOnFromThere) {
    NavMeshAgent& agent = spawn({-8, 0, -8});
    ASSERT_TRUE(agent.set_destination({8, 0, 8}));
    engine.run_frames(5);
    // The point is 2 above the floor and warp brings it down onto the mesh. The destination
    // survives the warp: the agent walks on to (8, 0, 8) without being asked again.
    ASSERT_TRUE(agent.warp({7, 2, 7}));
    EXPECT_LT(distance_2d(agent.transform().position(), {7, 0, 7}), 0.01f);
    EXPECT_NEAR(agent.transform().position().y, 0.0f, 0.3f);
    run_until([&] { return !agent.has_path(); }, 200);
    EXPECT_LT(distance_2d(agent.transform().position(), {8, 0, 8}), 0.1f);
    EXPECT_FALSE(agent.warp({100, 0, 100}));  // nowhere near the mesh
}

TEST_F(NavAgentWalk, VelocityOverrideMovesTheAgentThatWay) {
    NavMeshAgent& agent = spawn({-5, 0, -5});
    const glm::vec3 start = agent.transform().position();
    // Thirty frames of 1/60 second at 2 units per second make 1 unit along x. The velocity is
    // handed over again before every frame.
    for (int i = 0; i < 30; ++i) {
        agent.set_velocity({2, 0, 0});
        engine.run_frame(frame);
    }
    const glm::vec3 moved = agent.transform().position() - start;
    EXPECT_NEAR(moved.x, 1.0f, 0.05f);
    EXPECT_NEAR(moved.z, 0.0f, 0.05f);
    EXPECT_NEAR(agent.velocity().x, 2.0f, 1e-3f);
}

TEST_F(NavAgentWalk, AnAgentSteeredByVelocityGoesWhereToldAndOthersStillAvoidIt) {
    // The crowd samples no avoidance velocity for a steered agent; the others must still see it.
    NavMeshAgent& steered = spawn({-5, 0, -5}, "Steered");
    NavMeshAgent& walker = spawn({5, 0, -5}, "Walker");
    ASSERT_TRUE(walker.set_destination({-5, 0, -5}));
    const glm::vec3 start = steered.transform().position();
    float closest = 100.0f;
    for (int i = 1; i <= 240; ++i) {
        steered.set_velocity({1, 0, 0});
        engine.run_frame(frame);
        const glm::vec3 at = steered.transform().position();
        // At 1 unit per second the steered agent must be i / 60 further along after frame i, for
        // example 4 units after frame 240. Any sidestep or slowing for the walker would break
        // this, so all the avoiding is left to the walker.
        EXPECT_NEAR(at.x, start.x + static_cast<float>(i) / 60.0f, 0.01f) << "frame " << i;
        EXPECT_NEAR(at.z, start.z, 0.01f) << "frame " << i;
        closest = std::min(closest, distance_2d(at, walker.transform().position()));
    }
    // Avoiding, the walker keeps about 1.1 m off; with the crowd's overlap pushes alone it
    // comes within 0.75 m (radii 0.4 each).
    EXPECT_GT(closest, 0.95f) << "the walker steered round it";
}

TEST_F(NavAgentWalk, WithPositionUpdatesOffTheTransformStaysAndNextPositionMoves) {
    NavMeshAgent& agent = spawn({-5, 0, -5});
    // The agent goes on moving in the simulation, readable through next_position, but no longer
    // writes to the transform. That is why the transform can be compared exactly below.
    agent.update_position = false;
    ASSERT_TRUE(agent.set_destination({5, 0, -5}));
    engine.run_frames(60);
    EXPECT_EQ(agent.transform().position(), glm::vec3(-5, 0, -5));
    EXPECT_GT(agent.next_position().x, -4.0f);
    // The game moves the object; the agent follows it along the mesh and walks on.
    agent.transform().set_position({0, 0, -6});
    // Moving the transform alone doesn't move the simulated agent; this call carries the new place
    // over. The path to (5, 0, -5) stays in force, and the transform remains where the test put
    // it.
    agent.set_next_position(agent.transform().position());
    EXPECT_LT(distance_2d(agent.next_position(), {0, 0, -6}), 0.01f);
    run_until([&] { return !agent.has_path(); });
    EXPECT_LT(distance_2d(agent.next_position(), {5, 0, -5}), 0.1f);
    EXPECT_EQ(agent.transform().position(), glm::vec3(0, 0, -6));
}

// Both walk along the same line z = -5 in opposite directions, so they would meet head on unless
// they step aside.
TEST_F(NavAgentWalk, TwoAgentsWalkingAtEachOtherKeepApart) {
    NavMeshAgent& a = spawn({-8, 0, -5}, "A");
    NavMeshAgent& b = spawn({8, 0, -5}, "B");
    ASSERT_TRUE(a.set_destination({8, 0, -5}));
    ASSERT_TRUE(b.set_destination({-8, 0, -5}));
    float closest = 100.0f;
    run_until([&] {
        closest = std::min(closest, distance_2d(a.transform().position(), b.transform().position()));
        return !a.has_path() && !b.has_path();
    });
    // Allows a tenth of overlap: with radii of 0.4 the centres may come as close as 0.72.
    EXPECT_GE(closest, (a.radius + b.radius) * 0.9f);
    EXPECT_LT(distance_2d(a.transform().position(), {8, 0, -5}), 0.5f);
    EXPECT_LT(distance_2d(b.transform().position(), {-8, 0, -5}), 0.5f);
}

TEST_F(NavAgentWalk, DisablingTakesTheAgentOutOfTheCrowd) {
    NavMeshAgent& agent = spawn({-5, 0, -5});
    EXPECT_EQ(nav.agent_count(), 1);
    ASSERT_TRUE(agent.set_destination({5, 0, -5}));
    // Disabling takes effect at once, before any frame runs: the count drops, and the agent
    // refuses destinations until it is enabled again.
    agent.set_enabled(false);
    EXPECT_EQ(nav.agent_count(), 0);
    const glm::vec3 held = agent.transform().position();
    engine.run_frames(30);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_FALSE(agent.set_destination({5, 0, -5}));
    agent.set_enabled(true);
    EXPECT_EQ(nav.agent_count(), 1);
    EXPECT_TRUE(agent.set_destination({5, 0, -5}));
}

TEST_F(NavAgentWalk, TurnsTowardItsMotionAtItsAngularSpeed) {
    NavMeshAgent& agent = spawn({-5, 0, -5});
    agent.angular_speed = 90.0f;
    ASSERT_TRUE(agent.set_destination({5, 0, -5}));  // +X: a yaw of 90 degrees from +Z
    engine.run_frames(30);
    // Half a second at 90 degrees per second: no more than 45 degrees turned.
    EXPECT_LE(agent.transform().euler_angles().y, 45.5f);
    engine.run_frames(60);
    EXPECT_NEAR(agent.transform().forward().x, 1.0f, 0.02f);
}

// Two floors with a gap from x = -2 to 2 and nothing joining them. The request is still accepted,
// and the path leads to the nearest reachable place and is marked as partial.
TEST(NavAgentIsland, UnreachableDestinationGetsAsCloseAsTheMeshAllows) {
    nav_test::NavFixture f;
    NavBuildInput in;
    nav_test::add_floor(in, {-6, 0, 0}, {4, 0, 4});  // x in [-10, -2]
    nav_test::add_floor(in, {6, 0, 0}, {4, 0, 4});                         // x in [2, 10]
    ASSERT_TRUE(f.nav.bake(in).ok);
    NavMeshAgent& agent = f.spawn({-8, 0, 0});
    ASSERT_TRUE(agent.set_destination({8, 0, 0}));
    f.run_until([&] { return !agent.has_path() && !agent.path_pending(); });
    EXPECT_TRUE(agent.path_partial());
    // At the near edge of its own island: within the erosion for its radius, a voxel, and the
    // radius avoidance keeps from the mesh's edge.
    EXPECT_GT(agent.transform().position().x, -2.0f - 0.4f - 0.3f - 0.8f);
    EXPECT_LT(agent.transform().position().x, -2.0f);
}

// The agent is spawned before any bake. Requests that need a mesh return false or an empty result,
// and the calls without a result must leave the agent where it is.
TEST(NavAgentNoMesh, NothingHappensAndNothingCrashes) {
    nav_test::NavFixture f;
    NavMeshAgent& agent = f.spawn({1, 0, 1});
    EXPECT_FALSE(agent.set_destination({5, 0, 5}));
    EXPECT_FALSE(agent.warp({2, 0, 2}));
    agent.set_velocity({1, 0, 0});
    agent.set_stopped(true);
    agent.complete_off_mesh_link();
    f.engine.run_frames(10);
    EXPECT_EQ(agent.transform().position(), glm::vec3(1, 0, 1));
    EXPECT_FALSE(agent.has_path());
    EXPECT_FALSE(f.nav.sample_position({0, 0, 0}, 10.0f));
    EXPECT_FALSE(f.nav.raycast({0, 0, 0}, {1, 0, 0}));
    EXPECT_FALSE(nav_sample_position(f.engine, {0, 0, 0}, 10.0f));
    // A failed bake leaves the same state, with one warning.
    const NavBakeResult r = f.nav.bake(NavBuildInput{});
    EXPECT_FALSE(r.ok);
    // The count covers the whole test, so it also shows that the earlier calls without a mesh
    // logged no warning of their own.
    EXPECT_EQ(f.engine.log().count(LogLevel::warning), 1u);
    EXPECT_FALSE(agent.set_destination({5, 0, 5}));
    f.engine.run_frames(10);
}

// Here the engine gets no NavigationWorld at all. Adding the agent, switching it off and on,
// asking for a destination and running frames must together log a single warning, not one for each
// attempt.
TEST(NavAgentNoWorld, AnAgentWithoutANavigationWorldWarnsOnceAndStays) {
    Engine engine;
    register_nav_types(engine.types());
    GameObject& o = engine.world().create("Lost");
    NavMeshAgent& agent = o.add<NavMeshAgent>();
    agent.set_enabled(false);
    agent.set_enabled(true);
    EXPECT_FALSE(agent.set_destination({1, 0, 1}));
    engine.run_frames(3);
    EXPECT_EQ(engine.log().count(LogLevel::warning), 1u);
}

}  // namespace
}  // namespace rg

namespace rg {
namespace {

// The same floor as above without the wall, for checks on how the object sits and faces.
class NavAgentPlacement : public ::testing::Test, public nav_test::NavFixture {
protected:
    void SetUp() override {
        NavBuildInput in;
        nav_test::add_floor(in);
        ASSERT_TRUE(nav.bake(in).ok);
    }
};

TEST_F(NavAgentPlacement, ObjectSitsBaseOffsetAboveTheMeshPoint) {
    GameObject& o = engine.world().create("Tall");
    o.transform().set_position({-5, 1.0f, -5});
    NavMeshAgent& agent = o.add<NavMeshAgent>();
    // The object starts 1 above the floor, which matches this offset. The transform then stays 1
    // above next_position, which itself follows the mesh.
    agent.base_offset = 1.0f;
    ASSERT_TRUE(agent.set_destination({5, 0, -5}));
    engine.run_frames(30);
    EXPECT_NEAR(o.transform().position().y - agent.next_position().y, 1.0f, 1e-4f);
    EXPECT_NEAR(agent.next_position().y, 0.0f, 0.25f);
}

TEST_F(NavAgentPlacement, WithRotationUpdatesOffTheObjectKeepsFacing) {
    NavMeshAgent& agent = spawn({-5, 0, -5});
    agent.update_rotation = false;
    ASSERT_TRUE(agent.set_destination({5, 0, -5}));
    engine.run_frames(60);
    EXPECT_GT(agent.transform().position().x, -4.0f);
    // The agent walks along +X while the object still faces +Z, the direction it started with.
    EXPECT_NEAR(agent.transform().forward().z, 1.0f, 1e-5f);
}

TEST(NavAgentCrowd, AgentsBeyondTheCrowdsCapacityWarnAndStay) {
    Engine engine;
    register_nav_types(engine.types());
    // The second argument limits the crowd to two agents, so the third one added below finds no
    // room.
    NavigationWorld& nav = engine.add_system<NavigationWorld>(engine, 2);
    NavBuildInput in;
    nav_test::add_floor(in);
    ASSERT_TRUE(nav.bake(in).ok);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 3; ++i) {
        GameObject& o = engine.world().create("Z" + std::to_string(i));
        // Places the agents at x = -5, -3 and -1. The last is the one left out, and it must still
        // be at exactly -1 after the frames.
        o.transform().set_position({-5.0f + 2.0f * static_cast<float>(i), 0, -5});
        agents.push_back(&o.add<NavMeshAgent>());
    }
    EXPECT_EQ(engine.log().count(LogLevel::warning), 1u);
    EXPECT_TRUE(agents[0]->set_destination({-3, 0, 5}));
    EXPECT_FALSE(agents[2]->set_destination({-1, 0, 5}));
    engine.run_frames(30);
    EXPECT_EQ(agents[2]->transform().position(), glm::vec3(-1, 0, -5));
}

TEST(NavAgentLateWorld, AgentEnabledBeforeTheWorldJoinsOnItsFirstDestination) {
    Engine engine;
    register_nav_types(engine.types());
    GameObject& o = engine.world().create("Early");
    o.transform().set_position({-5, 0, -5});
    // Added while the engine has no navigation world yet, so the agent can't join a crowd at this
    // point.
    NavMeshAgent& agent = o.add<NavMeshAgent>();
    NavigationWorld& nav = engine.add_system<NavigationWorld>(engine);
    NavBuildInput in;
    nav_test::add_floor(in);
    ASSERT_TRUE(nav.bake(in).ok);
    // Asking for a destination makes the agent look for the world again and join it, so it needn't
    // be disabled and enabled first.
    EXPECT_TRUE(agent.set_destination({5, 0, -5}));
    EXPECT_EQ(nav.agent_count(), 1);
    engine.run_frames(30);
    EXPECT_GT(o.transform().position().x, -4.5f);
}

TEST(NavAgentScenes, LeavingTheSceneDropsTheMeshAndAgentsStay) {
    nav_test::NavFixture f;
    NavBuildInput in;
    nav_test::add_floor(in);
    ASSERT_TRUE(f.nav.bake(in).ok);
    NavMeshAgent& agent = f.spawn({-5, 0, -5});
    ASSERT_TRUE(agent.set_destination({5, 0, -5}));
    // Without this the agent's object would go away with the scene, and the reference used below
    // would dangle.
    f.engine.world().keep_across_loads(agent.game_object());
    f.engine.run_frames(10);
    // The systems are told before the objects go and again once the change is done. The mesh has
    // to be gone by the end of this sequence.
    f.engine.notify_scene_unloading();
    f.engine.world().unload_scene();
    f.engine.notify_scene_loaded();
    EXPECT_FALSE(f.nav.has_mesh());
    const glm::vec3 held = agent.transform().position();
    f.engine.run_frames(10);
    EXPECT_EQ(agent.transform().position(), held);
    EXPECT_FALSE(agent.set_destination({5, 0, -5}));
    // The next scene's bake puts it back on a mesh, and it heads on.
    ASSERT_TRUE(f.nav.bake(in).ok);
    // No destination is given after the new bake, so the agent must have remembered the one it had
    // when the old mesh was dropped.
    f.run_until([&] { return !agent.has_path() && !agent.path_pending(); });
    EXPECT_LT(distance_2d(agent.transform().position(), {5, 0, -5}), 0.1f);
}

}  // namespace
}  // namespace rg
