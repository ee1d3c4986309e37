// Jump links: "Jump" while the agent is on a link, "Walk" once it is off, and no attack started
// on a link.

#include "engine/anim/animator.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "tests/game/enemies/zombie_fixture.hpp"

namespace game::test {
namespace {

/// Two floors with a 20 m gap, joined by one jump link along +X.
class GapLevel : public ZombieLevel {
protected:
    GapLevel() {
        rg::NavBuildInput in;
        in.add_box({-17.4f, -0.1f, 0}, {8, 0.1f, 4});
        in.add_box({17.4f, -0.1f, 0}, {8, 0.1f, 4});
        in.add_link({-10, 0, 0}, {10, 0, 0}, false, 0.6f);
        EXPECT_TRUE(engine.system<rg::NavigationWorld>()->bake(in).ok);
    }
};

TEST_F(GapLevel, AZombieJumpsTheLinkWithoutStartingAnAttackOnIt) {
    add_level_manager();
    build(R"({"name": "#EnemyWaypoints", "children": [{"name": "Far Side", "position": [12, 0, 0]}]},
             {"template": "Enemies/Zombie", "position": [-12, 0, 0], "components": [{"type": "ZombieAIv2",
              "speed": 3, "maxSpeedVariation": 0}]})");
    auto& zombie = component<ZombieAIv2>("Zombie");
    auto& agent = component<rg::NavMeshAgent>("Zombie");
    // The zombie looks at the link state its agent had after the previous frame's step, so
    // each switch shows one frame later.
    int link_frames = 0, jumping_on_link = 0;
    bool left_link = false;
    for (int frame = 0; frame < 1500 && !left_link; ++frame) {
        step_frames(1);
        if (agent.on_off_mesh_link()) {
            ++link_frames;
            if (zombie.jumping) ++jumping_on_link;
            EXPECT_FALSE(zombie.attacking);
        } else if (link_frames > 0) {
            left_link = true;
        }
    }
    ASSERT_TRUE(left_link);
    EXPECT_GT(link_frames, 10);
    EXPECT_EQ(jumping_on_link, link_frames - 1);
    step_frames(1);
    EXPECT_FALSE(zombie.jumping);  // "Walk" fired as it came off
    step(6.0);
    EXPECT_TRUE(zombie.attacking);  // at its goal on the far side
    EXPECT_GT(zombie.transform().position().x, 10.0f);
}

TEST_F(GapLevel, WithoutTheJumpingAnimationTheZombieCrossesWithoutJumping) {
    add_level_manager();
    build(R"({"name": "#EnemyWaypoints", "children": [{"name": "Far Side", "position": [12, 0, 0]}]},
             {"template": "Enemies/Zombie", "position": [-12, 0, 0], "components": [{"type": "ZombieAIv2",
              "speed": 3, "maxSpeedVariation": 0, "showJumpingAnimation": false}]})");
    auto& zombie = component<ZombieAIv2>("Zombie");
    auto& agent = component<rg::NavMeshAgent>("Zombie");
    int link_frames = 0;
    for (int frame = 0; frame < 1500 && (link_frames == 0 || agent.on_off_mesh_link()); ++frame) {
        step_frames(1);
        if (agent.on_off_mesh_link()) ++link_frames;
        EXPECT_FALSE(zombie.jumping);
    }
    EXPECT_GT(link_frames, 10);
    EXPECT_GT(zombie.transform().position().x, 9.0f);
}

}  // namespace
}  // namespace game::test
