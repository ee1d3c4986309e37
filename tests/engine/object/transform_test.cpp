/*
 * Checks how a transform turns angles into axes, places an object through its parents, moves it
 * between parents and finds descendants by path. Apart from the plain angle round trip, the tests
 * build their own Engine with a few objects, set values on one of them and read the result from it
 * or from a relative. No frame is run in between, so a change has to show in the very next read.
 * Vectors are compared with near(), which allows a small error per component.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"

namespace rg::test {
namespace {

::testing::AssertionResult near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    // The test is strict and made per component, so a NaN on either side counts as a mismatch.
    if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

struct EulerCase {
    glm::vec3 degrees;
    glm::vec3 forward, right, up;
};

TEST(Transform, EulerAnglesTurnTheAxesTheDocumentedWay) {
    // The last row fixes the order of the turns: pitch is applied before yaw. Pitching by 30 takes
    // forward to {0, -0.5, 0.87} and the yaw of 90 then swings its Z onto X; the other order would
    // leave forward at {1, 0, 0}.
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},   // yaw right
        {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},   // pitch down
        {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},   // roll
        {{30, 90, 0}, {std::cos(glm::radians(30.0f)), -0.5f, 0}, {0, 0, -1}, {0.5f, std::cos(glm::radians(30.0f)), 0}},
    };
    Engine engine;
    GameObject& o = engine.world().create("o");
    for (const auto& c : cases) {
        // One object serves all rows, so the call must replace the former rotation and not add to
        // it.
        o.transform().set_euler_angles(c.degrees);
        EXPECT_TRUE(near(o.transform().forward(), c.forward)) << c.degrees.x << "," << c.degrees.y << "," << c.degrees.z;
        EXPECT_TRUE(near(o.transform().right(), c.right));
        EXPECT_TRUE(near(o.transform().up(), c.up));
    }
}

TEST(Transform, EulerAnglesReadBackInZeroTo360) {
    const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 10, 0}, {0, -90, 0}, {45, 180, 45}};
    // near() compares plain numbers, not angles, so 359.99 where 0 is expected would fail. Only
    // the -90 changes on the way, to 270.
    const glm::vec3 expected[] = {{10, 20, 30}, {0, 270, 0}, {350, 10, 0}, {0, 270, 0}, {45, 180, 45}};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_TRUE(near(to_euler_degrees(euler_degrees(cases[i])), expected[i], 1e-2f)) << i;
}

TEST(Transform, WorldPlacementFollowsTheParentChain) {
    Engine engine;
    World& world = engine.world();
    GameObject& root = world.create("root");
    GameObject& arm = world.create("arm", &root);
    GameObject& hand = world.create("hand", &arm);
    root.transform().set_local_position({10, 0, 0});
    root.transform().set_local_euler_angles({0, 90, 0});
    root.transform().set_local_scale({2, 2, 2});
    arm.transform().set_local_position({0, 0, 1});
    hand.transform().set_local_position({0, 1, 0});

    // The arm's local {0, 0, 1} is scaled by the root to {0, 0, 2}, turned to {2, 0, 0} and moved
    // to {12, 0, 0}. The order is scale, rotation, position.
    EXPECT_TRUE(near(arm.transform().position(), {12, 0, 0}));
    EXPECT_TRUE(near(hand.transform().position(), {12, 2, 0}));
    EXPECT_TRUE(near(hand.transform().forward(), {1, 0, 0}));
    EXPECT_TRUE(near(hand.transform().lossy_scale(), {2, 2, 2}));

    // Moving the root after a read must not leave stale cached values below it.
    root.transform().set_local_position({0, 0, 0});
    EXPECT_TRUE(near(hand.transform().position(), {2, 2, 0}));

    // A world position has to be taken back through the parents: with the arm at {2, 0, 0}, the
    // hand's local position becomes {0, 0, -1} after undoing the turn and the scale of 2.
    hand.transform().set_position({0, 0, 0});
    EXPECT_TRUE(near(hand.transform().position(), {0, 0, 0}));
    EXPECT_TRUE(near(hand.transform().inverse_transform_point(hand.transform().transform_point({1, 2, 3})), {1, 2, 3}));
}

TEST(Transform, ReparentingKeepsOrResetsTheWorldPlacement) {
    Engine engine;
    World& world = engine.world();
    GameObject& a = world.create("a");
    GameObject& b = world.create("b");
    a.transform().set_position({5, 0, 0});
    a.transform().set_euler_angles({0, 90, 0});
    b.transform().set_position({1, 2, 3});

    // Keeping the world placement means working out new local values: b ends up at {-3, 2, -4} in
    // a's turned frame.
    b.transform().set_parent(&a.transform(), /*keep_world=*/true);
    EXPECT_TRUE(near(b.transform().position(), {1, 2, 3}));
    EXPECT_TRUE(near(b.transform().forward(), {0, 0, 1}));
    EXPECT_EQ(a.child_count(), 1u);
    EXPECT_EQ(world.root_count(), 1u);

    // Detaching first makes the next call a real change of parent, not a repeat of the current
    // one.
    b.transform().set_parent(nullptr, /*keep_world=*/false);
    b.transform().set_parent(&a.transform(), /*keep_world=*/false);
    EXPECT_TRUE(near(b.transform().position(), a.transform().transform_point(b.transform().local_position())));
}

TEST(Transform, FindWalksSlashSeparatedPathsAndKeepsChildOrder) {
    Engine engine;
    World& world = engine.world();
    GameObject& zombie = world.create("Zombie");
    GameObject& group = world.create("Group", &zombie);
    GameObject& main = world.create("Main", &group);
    GameObject& root_m = world.create("Root_M", &main);
    world.create("Other", &group);
    main.set_active(false);  // inactive nodes are still found by path

    // The path starts below the object searched from, so "Zombie" is not part of it.
    EXPECT_EQ(zombie.transform().find("Group/Main/Root_M"), &root_m.transform());
    EXPECT_EQ(zombie.transform().find("Group"), &group.transform());
    EXPECT_EQ(zombie.transform().find("Group/Missing/Root_M"), nullptr);
    EXPECT_EQ(zombie.transform().find(""), nullptr);
    EXPECT_EQ(group.transform().child(1).game_object().name(), "Other");
    EXPECT_EQ(root_m.transform().root().game_object().name(), "Zombie");
    EXPECT_TRUE(root_m.transform().is_child_of(group.transform()));
}

TEST(Transform, ParentingAnObjectUnderItsOwnChildIsRefused) {
    Engine engine;
    World& world = engine.world();
    GameObject& a = world.create("a");
    GameObject& b = world.create("b", &a);
#ifdef NDEBUG
    // Without asserts the call returns and must leave a where it was, at the top level.
    a.transform().set_parent(&b.transform());
    EXPECT_EQ(a.parent(), nullptr);
#else
    // EXPECT_DEATH runs the call in a child process, so the assert does not end the test run.
    EXPECT_DEATH(a.transform().set_parent(&b.transform()), "under itself");
#endif
}

}  // namespace
}  // namespace rg::test
