/*
 * Tests the breach countdown by setting the wave index, activating the countdown child over a
 * zombie and stepping frames until the shared GameManager raises its reloading flag. The wave
 * index has to be set before the child is activated, because the length depends on the wave at
 * which the countdown starts. That length also sits in the shared GUICountDown, so one countdown
 * can change the next. The later tests damage the countdown template on disk before the level
 * starts and count the error lines over two loads of the same scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/reflect/type_registry.hpp"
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
    // countdown() fetches this entry as child 0, so another child listed ahead of it would be
    // taken for the countdown.
    z["children"] = json::array({{{"template", "Prefabs/Countdown"}, {"active", false}}});
    return z;
}

struct Breach : ::testing::Test {
    // The plan is filled by a lambda called on the spot, because the two extra zombies must be in
    // it before the Mission is constructed.
    Mission mission{[] {
        MissionPlan plan;
        plan.extra_objects = json::array({breacher("BreacherA"), breacher("BreacherB")});
        return plan;
    }()};

    Breach() { mission.start(); }

    // The result of find is dereferenced unchecked, so the name must belong to a zombie in the
    // running scene. A zombie killed one frame ago can still be looked up.
    rg::GameObject& countdown(const std::string& zombie_name) {
        return mission.world().find(zombie_name)->child(0);
    }
    /// Starts the countdown over `zombie_name` while the mission is at `wave`; returns the game
    /// seconds until it asked for the restart (or -1 within 20 s).
    double time_to_restart(const std::string& zombie_name, int wave) {
        EnemyWaveManager::SetWaveIndex(mission.engine, wave);
        countdown(zombie_name).set_active(true);
        // The clock is read before the countdown's first frame, so that frame counts towards the
        // result; the callers allow two frames of tolerance.
        const double started = mission.now();
        mission.frame();  // its first frame
        // On a timeout the result is -1, which is far from both 8.0 and 6.5 and so fails the
        // caller's comparison.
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

// The cases lie on both sides of the change: waves 1 and 2 give 8 seconds, waves 3 and 5 give 6.5.
INSTANTIATE_TEST_SUITE_P(Breach, BreachAtWave,
                         ::testing::Values(WaveSeconds{1, 8.0}, WaveSeconds{2, 8.0}, WaveSeconds{3, 6.5},
                                           WaveSeconds{5, 6.5}));

// The length outlives the countdown that set it. Started on its own at wave 5, a countdown lasts
// 6.5 seconds, but here BreacherA's at wave 1 has already put 8 into the shared state, so
// BreacherB's lasts 8 as well.
TEST_F(Breach, AnEarlyWaveCountdownMakesEveryLaterOneLastEightSeconds) {
    EnemyWaveManager::SetWaveIndex(mission.engine, 1);
    countdown("BreacherA").set_active(true);
    // Two frames let the countdown start and store its length, and are far too short for it to run
    // out and ask for a restart.
    mission.step_frames(2);
    mission.world().find("BreacherA")->get<ZombieAIv2>()->Kill();
    mission.frame();
    EXPECT_FALSE(countdown("BreacherA").active_self()) << "the countdown goes when its zombie dies";
    EXPECT_FLOAT_EQ(mission.engine.shared<GUICountDown>().seconds, 8.0f);

    EXPECT_NEAR(time_to_restart("BreacherB", 5), 8.0, 2 * kFrame);
    EXPECT_FLOAT_EQ(mission.engine.shared<GUICountDown>().seconds, 8.0f) << "never set back";
}

TEST_F(Breach, TheDiscFillsAsTheTimeRunsOut) {
    EnemyWaveManager::SetWaveIndex(mission.engine, 1);
    rg::GameObject& timer = countdown("BreacherA");
    timer.set_active(true);
    auto* quad = timer.get<rg::MeshRenderer>();
    ASSERT_NE(quad, nullptr);
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the texture name begins with "builtin:".
    EXPECT_EQ(quad->material.texture.rfind("builtin:", 0), 0u);
    mission.frame();
    EXPECT_NEAR(quad->material.get_float("_Cutoff"), 1.0f, 0.01f);
    mission.step(4.0);
    // The cutoff follows the share of time left: 4 of the 8 seconds have gone, so it stands near 4
    // / 8 = 0.5.
    EXPECT_NEAR(quad->material.get_float("_Cutoff"), 0.5f, 0.02f);
    // This brings the total to just over 8.1 seconds, past the end. The cutoff then rests at
    // 0.0001 and does not reach zero or go below it.
    mission.step(4.1);
    EXPECT_FLOAT_EQ(quad->material.get_float("_Cutoff"), 0.0001f);
}

TEST_F(Breach, AZombieKilledInTimeStopsTheRestart) {
    EnemyWaveManager::SetWaveIndex(mission.engine, 1);
    countdown("BreacherA").set_active(true);
    mission.step(5.0);
    mission.world().find("BreacherA")->get<ZombieAIv2>()->Kill();
    // The kill comes at 5 of 8 seconds. Six more bring the total to 11, well past the moment when
    // a countdown still running would have raised the flag.
    mission.step(6.0);
    EXPECT_FALSE(mission.engine.shared<GameManager>().reloading);
}

/// The countdown template as a scene finds it, and which zombie wakes first.
struct TemplateState {
    const char* label;
    bool remove;                // the file is gone
    const char* replacement;    // else, when set, the file's new text
    bool legacyFirst;           // an older-kind zombie stands in the scene from the start
    const char* named;          // the zombie the error names, or nullptr for no error
};

class CountdownTemplateState : public ::testing::TestWithParam<TemplateState> {};

/// Error lines naming the countdown template.
std::vector<std::string> template_errors(const Mission& mission) {
    // The match includes the quotation marks, so a line that gives only the file's path is not
    // counted. The log is kept across scene loads, so the result covers every load so far.
    std::vector<std::string> out;
    for (const std::string& line : mission.engine.log().texts(rg::LogLevel::error))
        if (line.find("\"Prefabs/Countdown\"") != std::string::npos) out.push_back(line);
    return out;
}

TEST_P(CountdownTemplateState, AMissingOrBrokenOneIsLoggedOnceASceneLoadNamingTheFirstZombie) {
    const TemplateState& state = GetParam();
    MissionPlan plan;  // every wave brings two zombies of the current kind
    // This zombie stands in the scene before the first wave is placed, so it is the first to need
    // the template and the error names it. Without it the first is "Zombie0" from wave 1.
    if (state.legacyFirst)
        plan.extra_objects = json::array(
            {{{"template", "Enemies/ZombieLegacy"}, {"name", "Old Crawler"}, {"position", {30, 0, 0}}}});
    Mission mission(plan);
    // The file can be changed only between these two points: the content folder is known once the
    // Mission exists, and start() loads the scene that uses it.
    if (state.remove) std::filesystem::remove(mission.content_root() / "Prefabs/Countdown.json");
    if (state.replacement) mission.write_content("Prefabs/Countdown.json", state.replacement);
    mission.start();

    // Three waves, six more zombies waking over some hundreds of frames.
    auto play_three_waves = [&] {
        for (int wave = 0; wave < 3; ++wave) {
            // A failed ASSERT leaves only this lambda; the test itself carries on to the error
            // counts below.
            ASSERT_TRUE(mission.run_until([&] { return mission.living_zombies().size() >= 2; }));
            mission.step(3.0);
            EXPECT_GE(mission.kill_all(), 2);
        }
        mission.step(2.0);
    };
    const std::size_t per_load = state.named ? 1 : 0;
    play_three_waves();
    std::vector<std::string> errors = template_errors(mission);
    ASSERT_EQ(errors.size(), per_load) << mission.log_text();
    if (state.named) {
        EXPECT_NE(errors[0].find("zombie \"" + std::string(state.named) + "\""), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("content/Prefabs/Countdown.json"), std::string::npos) << "and where: " << errors[0];
    }

    mission.scenes().reload();
    mission.frame();
    play_three_waves();
    // The first load's line is still in the log, so a broken template gives 2 * 1 = 2 lines here
    // and the shipped one gives 0.
    EXPECT_EQ(template_errors(mission).size(), 2 * per_load) << "once more for the new load\n" << mission.log_text();
}

// "shipped" is the control case with no error. "not_json" breaks off in the middle of the text,
// while "unknown_component" parses but names a component type that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Breach, CountdownTemplateState,
    ::testing::Values(
        TemplateState{"shipped", false, nullptr, true, nullptr},
        TemplateState{"missing", true, nullptr, true, "Old Crawler"},
        TemplateState{"missing_current_kind_first", true, nullptr, false, "Zombie0"},
        TemplateState{"not_json", false, "{\"template\": \"Countdown\", \"root\": ", true, "Old Crawler"},
        TemplateState{"unknown_component", false,
                      R"({"template": "Countdown", "root": {"name": "Countdown", "components": [{"type": "NoSuchThing"}]}})",
                      false, "Zombie0"}),
    [](const ::testing::TestParamInfo<TemplateState>& param) { return std::string(param.param.label); });

// No scene is loaded: registering the types is enough to read the assets they declare. The size is
// asserted first because the checks after it index element 0.
TEST(BreachTemplate, BothZombieKindsDeclareTheCountdownTemplateForTheContentCheck) {
    rg::Engine engine;
    register_game_types(engine.types());
    for (const char* kind : {"ZombieAI", "ZombieAIv2"}) {
        const rg::TypeInfo* type = engine.types().find(kind);
        ASSERT_NE(type, nullptr) << kind;
        ASSERT_EQ(type->required_assets.size(), 1u) << kind;
        EXPECT_EQ(type->required_assets[0].name, "Prefabs/Countdown") << kind;
        EXPECT_EQ(type->required_assets[0].kind, "template") << kind;
    }
}

}  // namespace
}  // namespace game::test
