/*
 * Bakes small levels put together in code and checks the mesh through what a game asks of it:
 * nearest points, rays, walking agents, and how bad input is answered. Each test has its own
 * engine, so warning counts and meshes do not carry over. A bake has to succeed before queries and
 * agents mean anything, which is why it is asserted first. The second group feeds in geometry and
 * requests that must be refused without disturbing what already works.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "nav_test_level.hpp"

namespace rg {
namespace {

using nav_test::distance_2d;
using nav_test::walled_floor;

TEST(NavBake, BoxesAndTrianglesMakeOneWalkableMesh) {
    nav_test::NavFixture f;
    NavBuildInput in;
    // A floor given as two triangles, and a rotated crate on it.
    const std::vector<glm::vec3> v = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // Taken as 0, 2, 1 the cross product of the edges points up: (20, 0, 20) x (20, 0, 0) = (0,
    // 400, 0). Swapping two indices would turn the floor face down.
    const std::vector<std::uint32_t> i = {0, 2, 1, 0, 3, 2};
    in.add_triangles(v, i);
    in.add_box({3, 0.5f, 3}, {1, 0.5f, 1}, glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
    const NavBakeResult r = f.nav.bake(in);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GT(r.polygon_count, 0);
    EXPECT_TRUE(f.nav.has_mesh());
    // Open floor samples; the crate's centre is off the floor mesh (its top is too small).
    // The mesh lies up to a voxel (cell_height) above the surface it was baked from.
    EXPECT_TRUE(f.nav.sample_position({-5, 0, -5}, 0.25f).has_value());
    // A side face is 1 from the crate's centre at its nearest, whatever the rotation, so a reach
    // of 0.5 ends inside the footprint.
    EXPECT_FALSE(f.nav.sample_position({3, 0, 3}, 0.5f).has_value());
}

TEST(NavBake, SamplePositionFindsTheNearestMeshPointWithinReach) {
    nav_test::NavFixture f;
    ASSERT_TRUE(f.nav.bake(walled_floor()).ok);
    struct Case {
        glm::vec3 point;
        float max_distance;
        bool found;
    };
    // The point 1.5 above the floor is found with a reach of 2 and missed with a reach of 1, so
    // height counts towards the distance.
    for (const Case& c : {Case{{-5, 0, -5}, 0.25f, true}, Case{{-5, 1.5f, -5}, 2.0f, true},
                          Case{{-5, 1.5f, -5}, 1.0f, false}, Case{{30, 0, 0}, 5.0f, false}}) {
        const auto p = f.nav.sample_position(c.point, c.max_distance);
        EXPECT_EQ(p.has_value(), c.found) << c.point.x << " " << c.point.y << " " << c.max_distance;
        if (p) {
            EXPECT_NEAR(p->y, 0.0f, 0.25f);
        }
    }
    EXPECT_TRUE(nav_sample_position(f.engine, {-5, 0, -5}, 0.25f).has_value());
}

TEST(NavBake, RaycastStopsAtTheWallAndPassesOverOpenFloor) {
    nav_test::NavFixture f;
    ASSERT_TRUE(f.nav.bake(walled_floor()).ok);
    const auto blocked = f.nav.raycast({0, 0, -5}, {0, 0, 5});
    ASSERT_TRUE(blocked.has_value());
    EXPECT_TRUE(blocked->hit);
    // The wall's face is at z = -0.5; the mesh stops a radius and up to a voxel short of it.
    EXPECT_NEAR(blocked->position.z, -0.5f - 0.4f - 0.15f, 0.3f);
    // The ray runs towards +z, so the normal of the edge it meets points back at it, close to -1
    // in z.
    EXPECT_LT(blocked->normal.z, -0.9f);
    const auto open = f.nav.raycast({-8, 0, -5}, {-8, 0, 5});
    ASSERT_TRUE(open.has_value());
    EXPECT_FALSE(open->hit);
    EXPECT_FLOAT_EQ(open->fraction, 1.0f);
    // No value means that the ray had no mesh to start on, which is different from a value with
    // hit false, where it reached its end.
    EXPECT_FALSE(f.nav.raycast({50, 0, 50}, {0, 0, 0}).has_value());
}

TEST(NavBake, MissionSizedLevelBakes) {
    nav_test::NavFixture f;
    NavBuildInput in;
    nav_test::add_floor(in, {0, 0, 0}, {100, 0, 100});
    // Eight columns by five rows: the last box, i = 39, is in column 7 and row 4, at x = 85 and z
    // = 60. The angle is i in radians, so the boxes stand at many different angles.
    for (int i = 0; i < 40; ++i)
        in.add_box({-90.0f + static_cast<float>(i % 8) * 25.0f, 1.5f, -80.0f + static_cast<float>(i / 8) * 35.0f},
                   {2.0f + static_cast<float>(i % 3), 1.5f, 1.5f}, glm::angleAxis(static_cast<float>(i), glm::vec3(0, 1, 0)));
    const NavBakeResult r = f.nav.bake(in);
    ASSERT_TRUE(r.ok) << r.error;
    NavMeshAgent& agent = f.spawn({-95, 0, -95});
    EXPECT_TRUE(agent.set_destination({95, 0, 95}));
}

TEST(NavBake, RebakingKeepsAgentsWalkingToTheirDestinations) {
    nav_test::NavFixture f;
    ASSERT_TRUE(f.nav.bake(walled_floor()).ok);
    NavMeshAgent& agent = f.spawn({-8, 0, -8});
    ASSERT_TRUE(agent.set_destination({-8, 0, 8}));
    // Twenty frames leave the agent part of the way along, so the second bake happens while a path
    // is in use.
    f.engine.run_frames(20);
    const glm::vec3 mid = agent.transform().position();
    ASSERT_TRUE(f.nav.bake(walled_floor()).ok);
    EXPECT_LT(distance_2d(agent.next_position(), mid), 0.05f);
    f.run_until([&] { return !agent.has_path() && !agent.path_pending(); });
    // The wait also ends if the path is simply dropped, so only this distance shows that the agent
    // arrived.
    EXPECT_LT(distance_2d(agent.transform().position(), {-8, 0, 8}), 0.1f);
}

TEST(NavBake, AgentTypeIsRegisteredWithItsFields) {
    Engine engine;
    register_nav_types(engine.types());
    const TypeInfo* info = engine.types().find("NavMeshAgent");
    ASSERT_NE(info, nullptr);
    for (const char* name : {"speed", "acceleration", "angular_speed", "stopping_distance", "radius", "height",
                             "base_offset", "auto_traverse_off_mesh_link", "update_position", "update_rotation"})
        EXPECT_NE(info->field(name), nullptr) << name;
}

}  // namespace
}  // namespace rg

namespace rg {
namespace {

TEST(NavBakeBadInput, GeometryThatCannotMakeAMeshFailsWithAReason) {
    struct Case {
        const char* what;
        std::function<void(NavBuildInput&)> make;
        const char* reason;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"nothing", [](NavBuildInput&) {}, "no geometry"},
        {"a vertex not a number", [nan](NavBuildInput& in) { in.add_box({nan, 0, 0}, {1, 1, 1}); }, "not finite"},
        {"only walls", [](NavBuildInput& in) {
             const std::vector<glm::vec3> v = {{0, 0, 0}, {3, 0, 3}, {3, 3, 3}};  // upright, on x = z
             const std::vector<std::uint32_t> i = {0, 1, 2};
             in.add_triangles(v, i);
         }, "nothing walkable"},
        {"cells of no size", [](NavBuildInput& in) {
             // The floor itself is good, so the cell size is the only reason left to fail.
             nav_test::add_floor(in);
             in.settings.cell_size = 0.0f;
         }, "positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nav_test::NavFixture f;
        NavBuildInput in;
        c.make(in);
        const NavBakeResult r = f.nav.bake(in);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_FALSE(f.nav.has_mesh());
        EXPECT_EQ(f.engine.log().count(LogLevel::warning), 1u);
    }
}

TEST(NavBakeBadInput, NonFiniteRequestsAreRefusedAndTheCrowdStaysSound) {
    nav_test::NavFixture f;
    NavBuildInput in;
    nav_test::add_floor(in);
    ASSERT_TRUE(f.nav.bake(in).ok);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    NavMeshAgent& agent = f.spawn({-5, 0, -5});
    EXPECT_FALSE(agent.set_destination({nan, 0, 0}));
    EXPECT_FALSE(agent.warp({0, nan, 0}));
    // These two setters give no result to check; a value they let through would show up in the
    // position after the frames below.
    agent.set_velocity({nan, 0, 0});
    agent.set_next_position({nan, 0, 0});
    EXPECT_FALSE(f.nav.sample_position({nan, 0, 0}, 1.0f).has_value());
    EXPECT_FALSE(f.nav.raycast({0, 0, 0}, {nan, 0, 0}).has_value());
    f.engine.run_frames(5);
    EXPECT_TRUE(std::isfinite(agent.transform().position().x));
    ASSERT_TRUE(agent.set_destination({5, 0, -5}));
    f.run_until([&] { return !agent.has_path(); });
    // A comparison with NaN is false, so this also fails if the agent's position stopped being a
    // number.
    EXPECT_LT(distance_2d(agent.transform().position(), {5, 0, -5}), 0.1f);
}

TEST(NavBakeBadInput, OversizedAgentRadiusWarnsOnceAndIsClamped) {
    nav_test::NavFixture f;
    NavBuildInput in;
    nav_test::add_floor(in);
    ASSERT_TRUE(f.nav.bake(in).ok);
    GameObject& o = f.engine.world().create("Brute");
    o.transform().set_position({-5, 0, -5});
    // The object is inactive while the component is added, so the radius is already 50 when the
    // agent becomes active.
    o.set_active(false);
    NavMeshAgent& agent = o.add<NavMeshAgent>();
    agent.radius = 50.0f;
    o.set_active(true);
    ASSERT_TRUE(f.nav.bake(in).ok);  // rejoins the new crowd without a second warning
    EXPECT_EQ(f.engine.log().count(LogLevel::warning), 1u);
    ASSERT_TRUE(agent.set_destination({5, 0, -5}));
    f.engine.run_frames(30);
    EXPECT_GT(o.transform().position().x, -4.5f);
}

}  // namespace
}  // namespace rg
