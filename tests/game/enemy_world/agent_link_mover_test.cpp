#include <algorithm>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>

#include "enemy_world_fixture.hpp"
#include "engine/anim/animation_curve.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "game/enemies/agent_link_mover.hpp"

namespace game::test {
namespace {

/// Two floors with a gap between them, joined by one 20 m jump link along +X.
class JumpLinkLevel : public EnemyWorld {
protected:
    static constexpr float kLinkHalf = 10.0f;
    const glm::vec3 goal{16, 0, 0};

    JumpLinkLevel() {
        rg::NavBuildInput in;
        // Floor edges 0.6 m short of the link's ends, so both ends anchor on the mesh.
        const float edge = kLinkHalf - 0.6f;
        in.add_box({-(edge + 8), -0.1f, 0}, {8, 0.1f, 4});
        in.add_box({edge + 8, -0.1f, 0}, {8, 0.1f, 4});
        in.add_link({-kLinkHalf, 0, 0}, {kLinkHalf, 0, 0}, false, 0.6f);
        EXPECT_TRUE(nav().bake(in).ok);
    }

    /// A zombie at the far west end, heading for the goal across the link.
    rg::NavMeshAgent& spawn_zombie(LinkMoveMethod method) {
        rg::GameObject& zombie = engine.world().create("Zombie");
        zombie.transform().set_position({-16, 0, 0});
        auto& agent = zombie.add<rg::NavMeshAgent>();
        agent.speed = 10.0f;
        zombie.add<AgentLinkMover>().method = method;
        return agent;
    }

    struct Crossing {
        int frames = 0;  ///< frames that ended with the agent still on the link
        float peak = -std::numeric_limits<float>::infinity();  ///< highest point over the straight line
        glm::vec3 last{0.0f};   ///< where the last crossing frame left the zombie
        glm::vec3 end{0.0f};    ///< the link's end, as the agent reports it
        glm::vec3 after{0.0f};  ///< where the zombie stood once the link was completed
    };

    /// Walks the zombie to the link, puts it `from_end` away from the link's end as the crossing
    /// begins (so the crossing's length is exact), and records the crossing frame by frame.
    std::optional<Crossing> cross(rg::NavMeshAgent& agent, glm::vec3 from_end) {
        EXPECT_TRUE(agent.set_destination(goal));
        for (int i = 0; i < 1500 && !agent.on_off_mesh_link(); ++i) frame();
        if (!agent.on_off_mesh_link()) return std::nullopt;
        Crossing c;
        c.end = agent.current_off_mesh_link()->end;
        const glm::vec3 start = c.end + from_end;
        const glm::vec3 land = c.end + glm::vec3(0, agent.base_offset, 0);
        agent.transform().set_position(start);
        for (int i = 0; i < 1000; ++i) {
            frame();
            const glm::vec3 p = agent.transform().position();
            if (!agent.on_off_mesh_link()) {
                c.after = p;
                return c;
            }
            ++c.frames;
            const float along = (p.x - start.x) / (land.x - start.x);
            c.peak = std::max(c.peak, p.y - (start.y + (land.y - start.y) * along));
            c.last = p;
        }
        return std::nullopt;
    }
};

struct CrossingCase {
    const char* name;
    LinkMoveMethod method;
    float length;            ///< metres from the crossing's start to the link's end
    float expected_seconds;  ///< crossing time
    float expected_peak;     ///< metres over the straight line
};

class CrossingMethods : public JumpLinkLevel, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(CrossingMethods, TakeTheirTimeAndPeakAtTheirHeight) {
    const CrossingCase& c = GetParam();
    rg::NavMeshAgent& agent = spawn_zombie(c.method);
    const auto crossing = cross(agent, {-c.length, 0, 0});
    ASSERT_TRUE(crossing.has_value());
    EXPECT_NEAR(crossing->frames * kFrame, c.expected_seconds, kFrame * 1.01) << c.name;
    EXPECT_NEAR(crossing->peak, c.expected_peak, 0.02f) << c.name;
    // Completing the link hands the zombie back to the mesh at the link's end.
    EXPECT_LT(glm::distance(crossing->after, crossing->end), 0.05f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    AgentLinkMover, CrossingMethods,
    ::testing::Values(
        // 3.5 m high and 1.5 s long, whatever the link's length.
        CrossingCase{"parabola over 20 m", LinkMoveMethod::Parabola, 20.0f, 1.5f, 3.5f},
        CrossingCase{"parabola over 4 m", LinkMoveMethod::Parabola, 4.0f, 1.5f, 3.5f},
        // d / 10 seconds, peaking at d / 8.
        CrossingCase{"custom over 20 m", LinkMoveMethod::Custom, 20.0f, 2.0f, 2.5f},
        CrossingCase{"custom over 1 m", LinkMoveMethod::Custom, 1.0f, 0.1f, 0.125f},
        // The default empty curve reads 0: a straight line in 0.5 s.
        CrossingCase{"empty curve", LinkMoveMethod::Curve, 20.0f, 0.5f, 0.0f},
        // At the agent's speed (10 m/s here), in a straight line.
        CrossingCase{"normal speed over 20 m", LinkMoveMethod::NormalSpeed, 20.0f, 2.0f, 0.0f}),
    [](const ::testing::TestParamInfo<CrossingCase>& param) {
        std::string name = param.param.name;
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(JumpLinkLevel, TeleportAndUnknownMethodsCompleteTheLinkInTheFrameTheyFindIt) {
    for (LinkMoveMethod method : {LinkMoveMethod::Teleport, static_cast<LinkMoveMethod>(7)}) {
        rg::NavMeshAgent& agent = spawn_zombie(method);
        const auto crossing = cross(agent, {-20, 0, 0});
        ASSERT_TRUE(crossing.has_value());
        EXPECT_EQ(crossing->frames, 0);
        EXPECT_LT(glm::distance(crossing->after, crossing->end), 0.05f);
        engine.world().destroy(agent.game_object());
        frame();
    }
}

TEST_F(JumpLinkLevel, CurveMethodRisesByTheAuthoredCurve) {
    rg::NavMeshAgent& agent = spawn_zombie(LinkMoveMethod::Curve);
    agent.game_object().get<AgentLinkMover>()->curve =
        rg::AnimationCurve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.2f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}});
    const auto crossing = cross(agent, {-20, 0, 0});
    ASSERT_TRUE(crossing.has_value());
    EXPECT_NEAR(crossing->frames * kFrame, 0.5, kFrame * 1.01);
    EXPECT_NEAR(crossing->peak, 1.2f, 0.02f);
}

TEST_F(JumpLinkLevel, TimedCrossingsStopShortOfTheEndAndTheAgentLandsTheZombie) {
    // 2.5 m with Custom: 0.25 s, so the last frame (t = 0.96 at 0.02 s a frame) is 0.1 m short.
    rg::NavMeshAgent& agent = spawn_zombie(LinkMoveMethod::Custom);
    const auto crossing = cross(agent, {-2.5f, 0, 0});
    ASSERT_TRUE(crossing.has_value());
    EXPECT_EQ(crossing->frames, 13);
    EXPECT_NEAR(crossing->last.x, crossing->end.x - 0.1f, 1e-3f);
    EXPECT_NEAR(crossing->last.y - crossing->end.y, 1.25f * (0.96f - 0.96f * 0.96f), 1e-3f);
    EXPECT_LT(glm::distance(crossing->after, crossing->end), 0.05f);
}

TEST_F(JumpLinkLevel, NormalSpeedArrivesAtTheEndRaisedByTheBaseOffset) {
    rg::NavMeshAgent& agent = spawn_zombie(LinkMoveMethod::NormalSpeed);
    agent.base_offset = 1.0f;
    const auto crossing = cross(agent, {-20, 1, 0});
    ASSERT_TRUE(crossing.has_value());
    EXPECT_LT(glm::distance(crossing->last, crossing->end + glm::vec3(0, 1, 0)), 1e-4f);
}

TEST_F(JumpLinkLevel, TheMoverTakesOverTheLinksAndTheZombieWalksOnToItsGoal) {
    rg::NavMeshAgent& agent = spawn_zombie(LinkMoveMethod::Parabola);
    frame();
    EXPECT_FALSE(agent.auto_traverse_off_mesh_link);
    ASSERT_TRUE(agent.set_destination(goal));
    bool crossed = false;
    for (int i = 0; i < 2000 && (agent.has_path() || agent.path_pending()); ++i) {
        frame();
        crossed = crossed || agent.on_off_mesh_link();
    }
    EXPECT_TRUE(crossed);
    EXPECT_LT(glm::distance(agent.transform().position(), goal), 0.5f);
}

}  // namespace
}  // namespace game::test
