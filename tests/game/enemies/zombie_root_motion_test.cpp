// Root motion: the walk clip sets a zombie's pace along its agent's path, frame by frame.

#include <glm/geometric.hpp>

#include "engine/anim/animator.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "tests/game/enemies/zombie_fixture.hpp"

namespace game::test {
namespace {

/// Three zombies side by side walking to their own points 30 m ahead, their animators at full,
/// half and no speed.
class ZombiePaces : public ZombieLevel {
protected:
    ZombiePaces() {
        add_level_manager();
        std::string objects;
        for (const auto& [name, x, speed] : {Walker{"Full", -6, 1.0f}, Walker{"Half", 0, 0.5f}, Walker{"Still", 6, 0.0f}}) {
            const std::string at = std::to_string(x);
            objects += R"({"name": "Goal )" + std::string(name) + R"(", "position": [)" + at + R"(, 0, 30]},
                {"template": "Enemies/Zombie", "name": ")" + name + R"(", "position": [)" + at + R"(, 0, 0],
                 "components": [{"type": "Animator", "speed": )" + std::to_string(speed) + R"(},
                                {"type": "ZombieAIv2", "maxSpeedVariation": 0, "maxAccelerationVariation": 0,
                                 "attackWaypoint": "custom", "customWaypoint": {"object": "Goal )" + name + R"("}}]},)";
        }
        objects.pop_back();
        build(objects);
    }
    struct Walker {
        const char* name;
        int x;
        float speed;
    };
    float walked(const char* name) { return object(name).transform().position().z; }
};

TEST_F(ZombiePaces, TheWalkClipSetsThePaceTheAgentTakesEachFrame) {
    step(1.0);  // started and walking
    // At half speed the clip's pace is half what the agent would walk on its own.
    auto& animator = component<rg::Animator>("Half");
    auto& agent = component<rg::NavMeshAgent>("Half");
    ASSERT_TRUE(animator.is_in_state(0, "Walk"));
    for (int frame = 0; frame < 50; ++frame) {
        const float before = walked("Half");
        step_frames(1);
        // The step the animation hands over is the agent's velocity for its next step.
        const float pace = glm::length(animator.delta_position()) / static_cast<float>(kFrame);
        EXPECT_NEAR(pace, 0.5f * glm::length(agent.desired_velocity()), 0.05f) << "frame " << frame;
        EXPECT_NEAR(glm::length(agent.velocity()), pace, 0.05f) << "frame " << frame;
        EXPECT_NEAR(walked("Half") - before, pace * kFrame, 0.25f * pace * kFrame) << "frame " << frame;
    }
}

TEST_F(ZombiePaces, AZombieWalksAsFastAsItsAnimationPlays) {
    step(4.0);
    const float full = walked("Full");
    EXPECT_GT(full, 2.5f);
    EXPECT_NEAR(walked("Half") / full, 0.5f, 0.1f);
    // Its agent wants to walk, but the animation stands still, and so does the zombie.
    EXPECT_GT(glm::length(component<rg::NavMeshAgent>("Still").desired_velocity()), 0.5f);
    EXPECT_NEAR(walked("Still"), 0.0f, 0.05f);
}

}  // namespace
}  // namespace game::test
