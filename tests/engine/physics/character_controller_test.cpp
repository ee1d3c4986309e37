/*
 * Walks a CharacterController about on flat ground: landing, sliding along a wall, climbing a
 * step, being seen by rays and setting off a trigger. The tests move it through walk(), which
 * follows each simple_move with one physics step, so 50 steps cover one second of the given speed.
 * Every test begins with a walk at zero speed, because the player starts in the air and has to
 * land first.
 */
#include "physics_fixture.hpp"

namespace rg::test {
namespace {

struct Walker : PhysicsTest {
    // Members are initialised from top to bottom, and controller needs player, so their order
    // matters.
    GameObject& floor = ground();
    GameObject& player = world.create("Player");
    CharacterController& controller = player.add<CharacterController>();

    Walker() {
        player.transform().set_position({0, 1.5f, 0});  // feet 0.5 m up
        controller.set_radius(0.4f);
        // The transform marks the middle of the capsule: at height 2 the feet are 1 m below it, so
        // standing on the ground reads y = 1.
        controller.set_height(2.0f);
    }
    void walk(glm::vec3 speed, int steps) {
        for (int i = 0; i < steps; ++i) {
            controller.simple_move(speed);
            step(1);
        }
    }
};

TEST_F(Walker, FallsOntoTheGroundAndStandsThere) {
    EXPECT_FALSE(controller.is_grounded());
    walk({0, 0, 0}, 60);
    EXPECT_TRUE(controller.is_grounded());
    EXPECT_NEAR(player.transform().position().y, 1.0f, 0.05f);
    walk({0, 0, 0}, 60);
    EXPECT_NEAR(player.transform().position().y, 1.0f, 0.05f) << "no sinking while standing";
}

TEST_F(Walker, SlidesAlongAWallInsteadOfStopping) {
    box("Wall", {2, 1, 0}, {0.2f, 2, 40});
    walk({0, 0, 0}, 30);
    walk({3, 0, 3}, 100);  // diagonally into the wall for 2 s
    const glm::vec3 p = player.transform().position();
    EXPECT_LT(p.x, 2.0f - 0.1f - 0.4f + 0.01f) << "stays out of the wall";
    EXPECT_GT(p.x, 1.3f) << "got up to the wall";
    // Two seconds at 3 m/s would cover 6 m along Z, so the wall may cost only little of that.
    EXPECT_GT(p.z, 4.5f) << "slid along it";
    EXPECT_TRUE(controller.is_grounded());
}

TEST_F(Walker, ClimbsALowStepButNotAHighWall) {
    box("Step", {0, 0.1f, 3}, {4, 0.2f, 2});   // 0.2 m high, under the 0.3 m step offset
    box("Ledge", {0, 0.5f, -3}, {4, 1, 2});     // 1 m high
    walk({0, 0, 0}, 30);
    walk({0, 0, 3}, 50);
    EXPECT_GT(player.transform().position().z, 2.5f) << "walked up onto the step";
    // The step's top at 0.2 plus half the height of 2 gives 1.2.
    EXPECT_NEAR(player.transform().position().y, 1.2f, 0.06f);
    walk({0, 0, -3}, 100);
    EXPECT_LT(player.transform().position().z, -1.0f + 0.01f) << "stopped by the ledge, not climbing it";
    // The ledge's face is at z = -2, so a radius of 0.4 stops the player near -1.6.
    EXPECT_GT(player.transform().position().z, -1.7f);
}

TEST_F(Walker, IsHitByRaysButIgnoresItselfWhenMoving) {
    walk({0, 0, 0}, 40);
    auto hit = physics.raycast({0, 1, -5}, {0, 0, 1}, 10.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider, &controller);
    walk({0, 0, 2}, 10);
    // Ten steps at 2 m/s make 0.4 m; a player blocked by its own shape would stay near 0.
    EXPECT_GT(player.transform().position().z, 0.3f);
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

TEST_F(Walker, WalkingIntoATriggerReportsItOnBothSides) {
    GameObject& pickup = box("Pickup", {0, 0.5f, 2}, {1, 1, 1});
    pickup.get<BoxCollider>()->set_trigger(true);
    auto& pickup_ear = pickup.add<PhysicsEar>();
    auto& player_ear = player.add<PhysicsEar>();
    walk({0, 0, 0}, 30);
    walk({0, 0, 3}, 100);
    EXPECT_GT(player.transform().position().z, 4.0f) << "walked through it";
    EXPECT_EQ(pickup_ear.events, (std::vector<std::string>{"trigger_enter Player", "trigger_exit Player"}));
    EXPECT_EQ(player_ear.events, (std::vector<std::string>{"trigger_enter Pickup", "trigger_exit Pickup"}));
}

}  // namespace
}  // namespace rg::test
