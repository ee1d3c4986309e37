#include <gtest/gtest.h>

#include "engine/render_data/mesh_renderer.hpp"
#include "game/core/game_manager.hpp"
#include "game/waves/enemy_wave_manager.hpp"
#include "game/waves/gui_count_down.hpp"
#include "wave_test_support.hpp"

namespace game::test {
namespace {

/// A zombie standing outside the waves with an inactive breach countdown (the template copy)
/// over its head, so a test chooses the wave at which the countdown starts.
json breacher(const std::string& name) {
    json z = zombie(name, {40, 0, 0});
    z["children"] = json::array({{{"template", "Prefabs/Countdown"}, {"active", false}}});
    return z;
}

struct Breach : ::testing::Test {
    Mission mission{[] {
        MissionPlan plan;
        plan.extra_objects = json::array({breacher("BreacherA"), breacher("BreacherB")});
        return plan;
    }()};

    Breach() { mission.start(); }

    rg::GameObject& countdown(const std::string& zombie_name) {
        return mission.world().find(zombie_name)->child(0);
    }
    /// Starts the countdown over `zombie_name` while the mission is at `wave`; returns the game
    /// seconds until it asked for the restart (or -1 within 20 s).
    double time_to_restart(const std::string& zombie_name, int wave) {
        mission.engine.shared<EnemyWaveManager>().waveIndex = wave;
        countdown(zombie_name).set_active(true);
        const double started = mission.now();
        mission.step();  // its first frame
        if (!mission.run_until([&] { return mission.engine.shared<GameManager>().reloading; }, 20.0)) return -1.0;
        return mission.now() - started;
    }
};

struct WaveSeconds {
    int wave;
    double seconds;
};

class BreachAtWave : public Breach, public ::testing::WithParamInterface<WaveSeconds> {};

TEST_P(BreachAtWave, LastsEightSecondsFromAnEarlyWaveOtherwiseSixAndAHalf) {
    EXPECT_NEAR(time_to_restart("BreacherA", GetParam().wave), GetParam().seconds, 2 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Breach, BreachAtWave,
                         ::testing::Values(WaveSeconds{1, 8.0}, WaveSeconds{2, 8.0}, WaveSeconds{3, 6.5},
                                           WaveSeconds{5, 6.5}));

TEST_F(Breach, AnEarlyWaveCountdownMakesEveryLaterOneLastEightSeconds) {
    mission.engine.shared<EnemyWaveManager>().waveIndex = 1;
    countdown("BreacherA").set_active(true);
    mission.step(2);
    mission.world().find("BreacherA")->get<ZombieAIv2>()->Kill();
    mission.step();
    EXPECT_FALSE(countdown("BreacherA").active_self()) << "the countdown goes when its zombie dies";
    EXPECT_FLOAT_EQ(mission.engine.shared<GUICountDown>().seconds, 8.0f);

    EXPECT_NEAR(time_to_restart("BreacherB", 5), 8.0, 2 * kFrame);
    EXPECT_FLOAT_EQ(mission.engine.shared<GUICountDown>().seconds, 8.0f) << "never set back";
}

TEST_F(Breach, TheDiscFillsAsTheTimeRunsOut) {
    mission.engine.shared<EnemyWaveManager>().waveIndex = 1;
    rg::GameObject& timer = countdown("BreacherA");
    timer.set_active(true);
    auto* quad = timer.get<rg::MeshRenderer>();
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->material.texture.rfind("builtin:", 0), 0u);
    mission.step();
    EXPECT_NEAR(quad->material.get_float("_Cutoff"), 1.0f, 0.01f);
    mission.run_for(4.0);
    EXPECT_NEAR(quad->material.get_float("_Cutoff"), 0.5f, 0.02f);
    mission.run_for(4.1);
    EXPECT_FLOAT_EQ(quad->material.get_float("_Cutoff"), 0.0001f);
}

TEST_F(Breach, AZombieKilledInTimeStopsTheRestart) {
    mission.engine.shared<EnemyWaveManager>().waveIndex = 1;
    countdown("BreacherA").set_active(true);
    mission.run_for(5.0);
    mission.world().find("BreacherA")->get<ZombieAIv2>()->Kill();
    mission.run_for(6.0);
    EXPECT_FALSE(mission.engine.shared<GameManager>().reloading);
}

}  // namespace
}  // namespace game::test
