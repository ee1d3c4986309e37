/*
 * Takes an agent over a jump link between two floors that nothing else joins, and checks who moves
 * it, at what speed, and in which direction the link works. Each test bakes the floors and the
 * link first, then spawns an agent, sends it off and steps the engine. The id given when the link
 * is added is kept in the fixture and compared with the link the agent reports.
 */
#include <gtest/gtest.h>

#include "nav_test_level.hpp"

namespace rg {
namespace {

using nav_test::distance_2d;

// Two floors with a 2 m gap between x = -1 and x = 1, joined by one jump link.
class NavJumpLink : public ::testing::Test, public nav_test::NavFixture {
protected:
    void bake_with_link(bool bidirectional) {
        NavBuildInput in;
        // Centre and half size: 4.5 m either side of -5.5 covers x from -10 to -1, and the second
        // floor 1 to 10.
        nav_test::add_floor(in, {-5.5f, 0, 0}, {4.5f, 0, 4});
        nav_test::add_floor(in, {5.5f, 0, 0}, {4.5f, 0, 4});
        link_id = in.add_link(link_start, link_end, bidirectional, 0.6f);
        const NavBakeResult r = nav.bake(in);
        ASSERT_TRUE(r.ok);
        ASSERT_EQ(r.link_count, 1);
    }

    // Both ends lie 0.6 m in from the floors' edges, since the mesh is held back from an edge by
    // the agent's radius and an end needs mesh to anchor to.
    const glm::vec3 link_start{-1.6f, 0, 0};
    const glm::vec3 link_end{1.6f, 0, 0};
    const glm::vec3 goal{8, 0, 0};
    std::uint32_t link_id = 0;
};

TEST_F(NavJumpLink, AgentCrossesTheGapByItself) {
    bake_with_link(true);
    NavMeshAgent& agent = spawn({-8, 0, 0});
    ASSERT_TRUE(agent.set_destination(goal));
    bool was_on_link = false;
    float lowest_abs_x_speed_on_link = 100.0f;
    run_until([&] {
        if (agent.on_off_mesh_link()) {
            was_on_link = true;
            EXPECT_EQ(agent.current_off_mesh_link()->id, link_id);
            // Samples only between the gap's edges at x = -1 and 1, so slowing down near either
            // floor doesn't count.
            if (std::abs(agent.transform().position().x) < 0.9f)
                lowest_abs_x_speed_on_link = std::min(lowest_abs_x_speed_on_link, agent.velocity().x);
        }
        return !agent.has_path() && !agent.path_pending();
    });
    EXPECT_TRUE(was_on_link);
    EXPECT_FALSE(agent.path_partial());
    EXPECT_NEAR(lowest_abs_x_speed_on_link, agent.speed, 0.01f);  // over the gap at its own speed
    EXPECT_LT(distance_2d(agent.transform().position(), goal), 0.1f);
}

TEST_F(NavJumpLink, UnderManualControlTheGameMovesTheAgentAcross) {
    bake_with_link(true);
    NavMeshAgent& agent = spawn({-8, 0, 0});
    agent.auto_traverse_off_mesh_link = false;
    ASSERT_TRUE(agent.set_destination(goal));
    run_until([&] { return agent.on_off_mesh_link(); });
    ASSERT_TRUE(agent.on_off_mesh_link());
    const auto link = agent.current_off_mesh_link();
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->id, link_id);
    // The bake anchors each end on the mesh: within a voxel or so of where it was asked.
    EXPECT_LT(glm::length(link->start - link_start), 0.3f);
    EXPECT_LT(glm::length(link->end - link_end), 0.3f);
    EXPECT_LE(distance_2d(agent.transform().position(), link->start), agent.radius + 0.01f);

    // It waits there for the game.
    engine.run_frames(60);
    EXPECT_TRUE(agent.on_off_mesh_link());
    EXPECT_LE(distance_2d(agent.transform().position(), link->start), agent.radius + 0.01f);

    // The game's jump, then the hand-back.
    agent.transform().set_position({0, 1.0f, 0});
    // The agent is in mid-air over the gap when this is called; the call itself puts it on the
    // link's far end and keeps the rest of its path.
    agent.complete_off_mesh_link();
    EXPECT_FALSE(agent.on_off_mesh_link());
    EXPECT_LT(glm::length(agent.transform().position() - link->end), 0.01f);
    EXPECT_TRUE(agent.has_path());
    run_until([&] { return !agent.has_path() && !agent.path_pending(); });
    EXPECT_LT(distance_2d(agent.transform().position(), goal), 0.1f);
}

TEST_F(NavJumpLink, OneWayLinkIsNotTakenBackwards) {
    bake_with_link(false);
    NavMeshAgent& agent = spawn({8, 0, 0});
    ASSERT_TRUE(agent.set_destination({-8, 0, 0}));
    bool was_on_link = false;
    run_until([&] {
        was_on_link = was_on_link || agent.on_off_mesh_link();
        return !agent.has_path() && !agent.path_pending();
    });
    EXPECT_FALSE(was_on_link);
    EXPECT_TRUE(agent.path_partial());
    // The east floor begins at x = 1: the partial path ends on the agent's own side.
    EXPECT_GT(agent.transform().position().x, 1.0f);
}

TEST_F(NavJumpLink, CompletingWhenNotOnALinkChangesNothing) {
    bake_with_link(true);
    NavMeshAgent& agent = spawn({-8, 0, 0});
    ASSERT_TRUE(agent.set_destination({-4, 0, 0}));
    engine.run_frames(10);
    const glm::vec3 before = agent.transform().position();
    agent.complete_off_mesh_link();
    // No frame runs between the two readings, so any difference would come from the call.
    EXPECT_EQ(agent.transform().position(), before);
    EXPECT_FALSE(agent.current_off_mesh_link().has_value());
}

}  // namespace
}  // namespace rg
