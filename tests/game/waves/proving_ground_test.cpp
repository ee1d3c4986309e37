#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.hpp"
#include "engine/core/engine_services.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/object/world.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/breakable_glass.hpp"
#include "engine/ui/text.hpp"
#include "game/waves/president_controller.hpp"
#include "game/register_game_types.hpp"

namespace game::test {
namespace {

/// The shipped proving ground, played from the game's own content and build list.
struct ProvingGround : ::testing::Test {
    rg::Engine engine;
    ProvingGround() {
        rg::install_engine_services(engine, {.content_root = RG_TEST_CONTENT_DIR});
        register_game_types(engine.types());
        engine.system<rg::SceneManager>()->load(1);
    }
    std::size_t count(const std::string& line) const { return engine.log().count(line); }
    std::string log_text() const {
        std::string all;
        for (const std::string& line : engine.log().texts()) all += line + "\n";
        return all;
    }
};

TEST_F(ProvingGround, IsBuildIndexOneAndStartsAtWaveOneOfFive) {
    engine.run_frames(2);
    ASSERT_EQ(engine.system<rg::SceneManager>()->active_name(), "Proving Ground") << log_text();
    EXPECT_EQ(engine.system<rg::SceneManager>()->active_index(), 1);
    EXPECT_EQ(count("Announcement: Wave 1 of 5"), 1u);
    EXPECT_EQ(engine.log().count(rg::LogLevel::error), 0u) << log_text();
}

TEST_F(ProvingGround, DrillsEndByThemselvesAndABreachRestartsAtTheCheckpoint) {
    engine.run_frames(45 * 60);  // 45 s of game time at the game's headless frame rate
    EXPECT_EQ(count("Ride halted at waypoint 1"), 1u) << log_text();
    EXPECT_GE(count("Announcement: Wave 2 of 5"), 1u) << log_text();
    EXPECT_GE(count("Checkpoint stored: checkpoint1 = 2"), 1u) << log_text();
    EXPECT_GE(count("Breach countdown ran out over Runner 3"), 1u) << log_text();
    EXPECT_GE(count("Announcement: Wave 3 of 5"), 1u) << log_text();
    EXPECT_GE(count("Loaded scene 'Proving Ground' (index 1)"), 2u) << "a breach restarts the level\n" << log_text();
    // The restarted level resumes at the checkpoint wave, without the opening radio message.
    EXPECT_EQ(count("Announcement: Wave 1 of 5"), 1u);
    EXPECT_GE(count("Announcement: Wave 2 of 5"), 2u) << log_text();
}

TEST_F(ProvingGround, TheWestLaneRunnerBreaksTheGlassOnHisWay) {
    engine.prefs().set_int("checkpoint1", 3);
    engine.run_frames(2);
    rg::GameObject* barrier = engine.world().find("West Lane Glass");
    ASSERT_NE(barrier, nullptr) << log_text();
    rg::Ref<rg::BreakableGlass> glass = barrier->transform().find("Pane")->game_object().get<rg::BreakableGlass>();
    ASSERT_TRUE(glass);
    EXPECT_EQ(glass->state(), rg::GlassState::intact);
    // Within the wave's first 12 s, before any breach can restart the level.
    for (int frame = 0; frame < 12 * 60 && glass && glass->state() != rg::GlassState::shattered; ++frame)
        engine.run_frames(1);
    ASSERT_TRUE(glass) << "the level restarted before the glass broke\n" << log_text();
    EXPECT_EQ(glass->state(), rg::GlassState::shattered);
}

TEST_F(ProvingGround, TheFinalWaveSendsThePresidentToHisPlaneAndComesOffTheDock) {
    engine.prefs().set_int("checkpoint1", 5);
    engine.run_frames(20 * 60);
    EXPECT_EQ(count("Announcement: Final Wave"), 1u) << log_text();
    EXPECT_EQ(count("Navigation mesh baked for scene 'Proving Ground': 48 polygons, 1 links"), 1u) << log_text();
    rg::GameObject* president = engine.world().find("President");
    ASSERT_NE(president, nullptr);
    EXPECT_TRUE(president->get<PresidentController>()->inPlane);
    EXPECT_NE(engine.world().find("Airfield/Door Gear"), nullptr) << "the door gear moves once he is aboard";
    EXPECT_EQ(engine.world().find("HUD/Radio Line")->get<rg::Text>()->text, PresidentController::kEscapeLine);
    // The dock zombie jumps down and reaches its breach point.
    engine.run_frames(12 * 60);
    EXPECT_GE(count("Breach countdown ran out over Runner 1"), 1u) << log_text();
}

}  // namespace
}  // namespace game::test
