// Which point a zombie attacks: the nearest attack point, its custom waypoint, or its route,
// and the log lines of the configurations that cannot work.

#include <glm/geometric.hpp>

#include "engine/nav/nav_mesh_agent.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "tests/game/enemies/zombie_fixture.hpp"

namespace game::test {
namespace {

// The children's positions are relative to a parent at z = 30, so in the world East is at (5, 0,
// 0), Far at (0, 0, 8) and West at (-5, 0, 0). A search that compared local positions would pick
// Far, at 22 m against about 30.4 m for the others.
constexpr const char* kAttackPoints = R"(
  {"name": "#EnemyWaypoints", "position": [0, 0, 30], "children": [
    {"name": "East", "position": [5, 0, -30]},
    {"name": "Far", "position": [0, 0, -22]},
    {"name": "West", "position": [-5, 0, -30]}]},
  {"name": "Target", "position": [3, 0, 7]},
  {"name": "Stop1", "position": [0, 0, 4]},
  {"name": "Stop2", "position": [0, 0, 9]})";

// One row per target mode. The fields are JSON text, and the expected point already contains the
// adjustment.
struct TargetCase {
    const char* name;
    const char* zombie_fields;  // members merged into the template's ZombieAIv2
    glm::vec3 expected;         // waypoint after the start delay (adjustment (0, 0, 1) included)
    const char* error;          // the one error expected, or nullptr
};

class ZombieTargets : public ZombieLevel, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(ZombieTargets, StartDelayEndsWithTheModesWaypointAndOnlyItsError) {
    const TargetCase& c = GetParam();
    // The case's fields are pasted straight after a comma, so they must hold at least one member
    // and neither start nor end with a comma.
    build(std::string(kAttackPoints) + R"(, {"template": "Enemies/Zombie", "components": [{"type": "ZombieAIv2",
        "waypointAdjustment": [0, 0, 1], )" + c.zombie_fields + "}]}");
    step(0.1);

    auto& zombie = component<ZombieAIv2>("Zombie");
    EXPECT_TRUE(zombie.startedMovement);
    EXPECT_LT(glm::distance(zombie.waypoint, c.expected), 1e-4f) << c.name;
    // Height is dropped because the agent's destination lies on the navigation mesh, and the wider
    // 5 cm tolerance leaves room for the same reason.
    const glm::vec3 destination = component<rg::NavMeshAgent>("Zombie").destination();
    EXPECT_LT(glm::distance(glm::vec3(destination.x, 0, destination.z), c.expected), 0.05f) << c.name;
    const auto errors = engine.log().texts(rg::LogLevel::error);
    if (c.error) {
        // Comparing the whole list makes a second error, or the same one logged twice, fail the
        // case.
        EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.name;
    } else {
        EXPECT_TRUE(errors.empty()) << c.name << ": " << (errors.empty() ? "" : errors.front());
    }
}

// Each expected point is the chosen target plus (0, 0, 1): Target at (3, 0, 7) gives (3, 0, 8),
// and Stop1 at (0, 0, 4) gives (0, 0, 5). With an empty route there is no target to add to, so the
// waypoint is the adjustment alone. A missing custom waypoint logs its error and falls back to the
// closest point, East.
INSTANTIATE_TEST_SUITE_P(
    EachMode, ZombieTargets,
    ::testing::Values(
        // East and West tie at 5 m: the earlier child wins.
        TargetCase{"closest", R"("attackWaypoint": "closest")", {5, 0, 1}, nullptr},
        TargetCase{"custom", R"("attackWaypoint": "custom", "customWaypoint": {"object": "Target"})", {3, 0, 8}, nullptr},
        TargetCase{"custom without a waypoint attacks the closest point", R"("attackWaypoint": "custom")", {5, 0, 1},
                   "Error EnmeyAI did not have set waypoint Zombie"},
        TargetCase{"customMultiple starts at its first entry",
                   R"("attackWaypoint": "customMultiple", "customWaypoints": [{"object": "Stop1"}, {"object": "Stop2"}])",
                   {0, 0, 5}, nullptr},
        TargetCase{"customMultiple with an empty list", R"("attackWaypoint": "customMultiple")", {0, 0, 1},
                   "Multiple waypoints selected but not using 'customWaypoints' variable"}),
    [](const auto& p) { return case_name(p.param.name); });

TEST_F(ZombieLevel, NoDestinationBeforeTheStartDelayEnds) {
    build(std::string(kAttackPoints) +
          R"(, {"template": "Enemies/Zombie", "components": [{"type": "ZombieAIv2", "delayedStartInSeconds": 2}]})");
    // The checks sit on both sides of the 2 s delay, at 1.9 s and 2.1 s. Until it ends the
    // waypoint stays at zero, which here cannot be mistaken for a target because East is at (5, 0,
    // 0).
    step(1.9);
    auto& zombie = component<ZombieAIv2>("Zombie");
    EXPECT_FALSE(zombie.startedMovement);
    EXPECT_EQ(zombie.waypoint, glm::vec3(0.0f));
    step(0.2);
    EXPECT_TRUE(zombie.startedMovement);
    EXPECT_LT(glm::distance(zombie.waypoint, glm::vec3(5, 0, 0)), 1e-4f);
}

// With no children to compare, the search falls back to the list object itself, so the zombie
// still gets a usable target.
TEST_F(ZombieLevel, AnAttackPointListWithoutChildrenGivesItsOwnPosition) {
    build(R"({"name": "#EnemyWaypoints", "position": [2, 0, 6]}, {"template": "Enemies/Zombie"})");
    step(0.1);
    EXPECT_LT(glm::distance(component<ZombieAIv2>("Zombie").waypoint, glm::vec3(2, 0, 6)), 1e-4f);
}

TEST_F(ZombieLevel, BothZombieTemplatesWalkWithoutAComplaint) {
    add_level_manager();
    build(R"({"name": "#EnemyWaypoints", "children": [{"name": "Goal", "position": [0, 0, 6]}]},
             {"template": "Enemies/Zombie"}, {"template": "Enemies/ZombieLegacy", "position": [2, 0, 0]})");
    step(2.0);
    // Info lines pass, and so does the one audio message, since this scene sets up no listener.
    // Any other line above or below info level fails and is printed.
    for (const auto& line : engine.log().lines())
        EXPECT_TRUE(line.level == rg::LogLevel::info ||
                    line.text == "Audio: no active AudioListener; positional sounds play flat")
            << line.text;
    EXPECT_GT(object("Zombie").transform().position().z, 0.5f);
    EXPECT_GT(object("Legacy Zombie").transform().position().z, 0.5f);
}

TEST_F(ZombieLevel, GetWaypointCountsTheAttackWaypointsFromOne) {
    build(R"({"name": "Zombie Attack Waypoints", "children": [{"name": "First"}, {"name": "Second"}]},
             {"template": "Enemies/Zombie"})");
    auto& zombie = component<ZombieAIv2>("Zombie");
    // The count starts at one, so 2 is the last valid number here, while 0 and 3 fall just outside
    // and give null. The assert stops the test before the next line could dereference a null.
    ASSERT_NE(zombie.GetWaypoint(2), nullptr);
    EXPECT_EQ(zombie.GetWaypoint(2)->game_object().name(), "Second");
    EXPECT_EQ(zombie.GetWaypoint(0), nullptr);
    EXPECT_EQ(zombie.GetWaypoint(3), nullptr);
}

TEST_F(ZombieLevel, APresidentAttackerAimsItsCustomWaypointAtThePresident) {
    // The scene leaves customWaypoint unset, so it can only point at the president if the zombie
    // finds him itself.
    build(R"({"name": "President", "tag": "VIP", "position": [4, 0, 4]},
             {"template": "Enemies/Zombie", "components": [{"type": "ZombieAIv2", "attacksPresident": true,
              "attackWaypoint": "custom"}]})");
    step(0.1);
    auto& zombie = component<ZombieAIv2>("Zombie");
    ASSERT_TRUE(zombie.customWaypoint);
    EXPECT_EQ(zombie.customWaypoint->game_object().name(), "President");
    EXPECT_LT(glm::distance(zombie.waypoint, glm::vec3(4, 0, 4)), 1e-4f);
}

TEST_F(ZombieLevel, WithoutSpeedVariationEveryZombieGetsExactlyItsSpeed) {
    // Zero variation leaves nothing random to add, which is why the agent's values can be compared
    // exactly.
    build(R"({"template": "Enemies/Zombie", "components": [{"type": "ZombieAIv2", "speed": 2.5, "acceleration": 6,
              "maxSpeedVariation": 0, "maxAccelerationVariation": 0}]})");
    step(0.04);
    EXPECT_EQ(component<rg::NavMeshAgent>("Zombie").speed, 2.5f);
    EXPECT_EQ(component<rg::NavMeshAgent>("Zombie").acceleration, 6.0f);
}

TEST_F(ZombieLevel, ARouteFollowerMovesToTheNextEntryWithinTheArrivalRadius) {
    build(R"({"name": "Stop1", "position": [0, 0, 3]}, {"name": "Stop2", "position": [0, 0, 12]},
             {"template": "Enemies/Zombie", "components": [{"type": "ZombieAIv2", "speed": 3, "maxSpeedVariation": 0,
              "attackWaypoint": "customMultiple", "customWaypoints": [{"object": "Stop1"}, {"object": "Stop2"}]}]})");
    // Stop1 is 3 m away and the speed is 3 m/s, so two seconds are enough to come within its
    // radius but not to reach Stop2 at 12 m. The agent's destination must have changed along with
    // the index.
    step(2.0);
    auto& zombie = component<ZombieAIv2>("Zombie");
    EXPECT_EQ(zombie.waypointIndex, 1);
    EXPECT_TRUE(logged("Agent moved to the next waypoint"));
    const glm::vec3 destination = component<rg::NavMeshAgent>("Zombie").destination();
    EXPECT_NEAR(destination.z, 12.0f, 0.05f);
}

TEST_F(ZombieLevel, ABlockedRouteFollowerWidensItsRadiusUntilTheEntryCountsAsReached) {
    // Without its controller the pelvis holds still, so a held zombie's distance stays the same.
    build(R"({"name": "Stop1", "position": [0, 0, 5]}, {"name": "Stop2", "position": [0, 0, 12]},
             {"template": "Enemies/Zombie", "components": [{"type": "Animator", "controller": null}, {"type": "ZombieAIv2", "speed": 3, "maxSpeedVariation": 0,
              "attackWaypoint": "customMultiple", "customWaypoints": [{"object": "Stop1"}, {"object": "Stop2"}]}]})");
    auto& zombie = component<ZombieAIv2>("Zombie");
    auto& agent = component<rg::NavMeshAgent>("Zombie");
    step(0.2);
    // The zombie has to be walking before it is held, because the test is about a follower that
    // gets stuck on its way.
    ASSERT_TRUE(zombie.startedWalking);
    agent.set_stopped(true);  // held short of Stop1
    step(1.0);
    ASSERT_EQ(zombie.waypointIndex, 0);
    // The radius has already grown past its starting value, yet the entry is not reached.
    // Measuring from here checks the growth alone: 10 frames at 0.025 add 0.25.
    const float before = zombie.waypointT;
    EXPECT_GT(before, ZombieAIv2::kWaypointMax);
    step_frames(10);
    EXPECT_NEAR(zombie.waypointT - before, 10 * 0.025f, 1e-4f);

    // At 0.025 a frame, 500 frames could widen the radius by 12.5 m, well over the 5 m to Stop1,
    // so the limit only ends the loop if the widening fails. On reaching the entry the radius must
    // drop back to its starting value for the next one.
    for (int frame = 0; frame < 500 && zombie.waypointIndex == 0; ++frame) step_frames(1);
    EXPECT_EQ(zombie.waypointIndex, 1);
    EXPECT_FLOAT_EQ(zombie.waypointT, ZombieAIv2::kWaypointMax);
}

}  // namespace
}  // namespace game::test
