#include <gtest/gtest.h>

#include "engine/anim/animation.hpp"
#include "engine/nav/navigation.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "support/engine_fixture.hpp"

namespace rg::test {
namespace {

/// Hands the animator's root motion to the navigation agent as this frame's velocity, the way
/// a walking zombie lets its animation set its pace while the agent keeps it on the mesh.
class RootMotionDriver : public Behaviour, public RootMotionReceiver {
public:
    void on_animator_move(Animator& animator) override {
        auto* agent = game_object().get<NavMeshAgent>();
        float dt = engine().time().delta_time();
        if (agent && dt > 0.0f) agent->set_velocity(animator.delta_position() / dt);
    }
};

/// The engine's standard set-up at 60 frames a second, a flat mesh and a walking figure.
struct RootMotionAgent : EngineFixture {
    GameObject* zombie = nullptr;

    RootMotionAgent() : EngineFixture({.frame_seconds = 1.0 / 60.0}) {
        engine.types().add<RootMotionDriver>("RootMotionDriver");
        NavBuildInput level;
        level.add_box({0, -0.5f, 0}, {20, 0.5f, 20}, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(engine.system<NavigationWorld>()->bake(level).ok);

        auto stride = std::make_shared<AnimationClip>();
        stride->name = "Stride";
        stride->length = 1.0f;
        stride->loop = true;
        stride->root_motion.position_z = AnimationCurve::linear(0, 0, 1, 1.2f);  // 1.2 m per second
        auto controller = std::make_shared<AnimatorController>();
        controller->add_layer("Base").add_state("Walk", stride);

        zombie = &engine.world().create("Zombie");
        zombie->add<NavMeshAgent>();
        zombie->add<Animator>().set_controller(controller);
        zombie->add<RootMotionDriver>();
    }
};

TEST_F(RootMotionAgent, TheAnimationsRootMotionWalksTheAgentOverTheMesh) {
    step_frames(120);  // two seconds
    glm::vec3 p = zombie->transform().position();
    EXPECT_NEAR(p.z, 2.4f, 0.15f);
    EXPECT_NEAR(p.x, 0.0f, 0.05f);
}

TEST_F(RootMotionAgent, TheMeshStillHoldsTheAgentWhereTheAnimationWouldLeaveIt) {
    zombie->transform().set_position({0, 0, 18.5f});
    zombie->get<NavMeshAgent>()->warp({0, 0, 18.5f});
    step_frames(240);  // the stride would carry it 4.8 m, far past the 20 m edge
    EXPECT_LT(zombie->transform().position().z, 20.0f);
}

}  // namespace
}  // namespace rg::test
