// The rig's facing in a whole mission: the wave director reads the stored checkpoint while the
// scene is created, and the rig turns for that wave when the level starts.

#include <cmath>
#include <optional>
#include <vector>

#include "engine/object/transform.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/waves/wave_test_support.hpp"

namespace game::test {
namespace {

struct ResumeCase {
    std::optional<int> stored;  // "checkpoint1"; none for a fresh start
    float yaw;                  // degrees, as the rig ends up
};

class ResumeFacing : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(ResumeFacing, TheRigFacesTheWaveTheMissionResumesAt) {
    MissionPlan plan;
    plan.waves = std::vector<WavePlan>(8);
    plan.extra_objects.push_back({{"name", "Rig"}, {"rotation", {0, 15, 0}},
                                  {"components", json::array({{{"type", "SetPlayerOrentation"}}})}});
    Mission mission(plan);
    if (GetParam().stored) mission.engine.prefs().set_int("checkpoint1", *GetParam().stored);
    mission.start();
    const float yaw = mission.world().find("Rig")->transform().local_euler_angles().y;
    EXPECT_NEAR(std::remainder(yaw - GetParam().yaw, 360.0f), 0.0f, 1e-3f) << yaw;
}

INSTANTIATE_TEST_SUITE_P(Checkpoints, ResumeFacing,
                         ::testing::Values(ResumeCase{std::nullopt, -57.0f}, ResumeCase{1, -57.0f}, ResumeCase{4, -130.0f},
                                           ResumeCase{8, -30.0f},
                                           // Outside the mission's waves: the director starts at 1.
                                           ResumeCase{11, -57.0f}));

}  // namespace
}  // namespace game::test
