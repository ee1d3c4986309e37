/*
 * Checks the engine's shared quality levels and the notices sent when the level changes. Every
 * request passes through clamping first, and listeners are told only if the resulting level
 * differs from the current one. Warnings go to the log passed into each call, so the tests count
 * them there. Tests start on level 1 of 0 to 2, and the expected counts depend on that.
 */
#include <string>
#include <vector>

#include "view_fixture.hpp"

namespace rg::test {
namespace {

struct QualityTest : ::testing::Test {
    Engine engine;
    Quality& quality = engine.shared<Quality>();
    Log& log = engine.log();
    std::vector<QualityChange> changes;

    QualityTest() {
        // This listener stays registered for the whole test, so changes holds every notice in
        // order, including those caused by setup calls.
        quality.add_listener([this](const QualityChange& c) { changes.push_back(c); });
    }
};

TEST_F(QualityTest, ThreeNamedLevelsRisingInCostStartingOnMedium) {
    EXPECT_EQ(quality.names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    EXPECT_EQ(quality.level(), 1);
    EXPECT_EQ(quality.settings().name, "Medium");
    const auto& levels = quality.levels();
    for (std::size_t i = 1; i < levels.size(); ++i) {
        EXPECT_GT(levels[i].shadow_resolution, levels[i - 1].shadow_resolution);
        EXPECT_GT(levels[i].render_scale, levels[i - 1].render_scale);
        EXPECT_GT(levels[i].particle_density, levels[i - 1].particle_density);
    }
    EXPECT_EQ(levels[0].shadow_resolution, 0) << "Low draws no shadows";
    EXPECT_FALSE(levels[0].anti_aliasing);
    EXPECT_TRUE(levels[2].anti_aliasing);
    EXPECT_FLOAT_EQ(levels[2].render_scale, 1.0f);
}

TEST_F(QualityTest, OutOfRangeLevelsAreClampedWithOneWarningEach) {
    struct Case {
        int asked;
        int expected;
        bool warns;
    };
    // The order matters, as each case starts from the level the last one left. Asking for 3 and 99
    // while already on 2, and for -1000 while on 0, shows that a clamped request warns even when
    // the level does not move.
    const Case cases[] = {{2, 2, false}, {-1, 0, true}, {3, 2, true}, {99, 2, true}, {0, 0, false}, {-1000, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        log.clear();
        EXPECT_EQ(quality.set_level(c.asked, true, log), c.expected);
        EXPECT_EQ(quality.level(), c.expected);
        EXPECT_EQ(log.count(LogLevel::warning), c.warns ? 1u : 0u);
    }
    log.clear();
    quality.set_level(5, true, log);
    EXPECT_TRUE(log.contains("Quality: level 5 is out of range 0..2; using 2 (High)"));
}

TEST_F(QualityTest, ListenersHearEachRealChangeWithTheExpensiveFlag) {
    quality.set_level(2, false, log);
    quality.set_level(2, true, log);  // no change: nobody is told
    quality.set_level(0, true, log);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].previous, 1);
    EXPECT_EQ(changes[0].current, 2);
    EXPECT_FALSE(changes[0].apply_expensive_changes);
    EXPECT_EQ(changes[1].previous, 2);
    EXPECT_EQ(changes[1].current, 0);
    EXPECT_TRUE(changes[1].apply_expensive_changes);
}

TEST_F(QualityTest, ListenersSeeTheNewLevelAlreadyCurrentAndCanBeRemoved) {
    std::vector<int> seen;
    // The callback reads level() instead of the notice it is given, so it would record the old
    // level 1 if listeners were called before the new level was stored.
    const int id = quality.add_listener([&](const QualityChange&) { seen.push_back(quality.level()); });
    quality.set_level(0, true, log);
    quality.remove_listener(id);
    quality.set_level(2, true, log);
    EXPECT_EQ(seen, (std::vector<int>{0}));
    EXPECT_EQ(changes.size(), 2u) << "the other listener stays";
}

TEST_F(QualityTest, StepsUpAndDownStopAtTheEndsWithoutWarning) {
    EXPECT_EQ(quality.increase_level(true, log), 2);
    EXPECT_EQ(quality.increase_level(true, log), 2);
    EXPECT_EQ(quality.decrease_level(true, log), 1);
    EXPECT_EQ(quality.decrease_level(true, log), 0);
    EXPECT_EQ(quality.decrease_level(true, log), 0);
    EXPECT_EQ(log.count(LogLevel::warning), 0u);
    // Five steps from level 1 go 2, 2, 1, 0, 0. The two that stop at an end change nothing, so
    // three notices remain.
    EXPECT_EQ(changes.size(), 3u);
}

TEST_F(QualityTest, ContentCanNameItsOwnLevelsAndAnEmptyListIsRefused) {
    quality.set_level(2, true, log);
    quality.set_levels({{"Potato", 0, 0.5f, 0.25f, false}, {"Fine", 512, 1.0f, 1.0f, true}}, log);
    EXPECT_EQ(quality.names(), (std::vector<std::string>{"Potato", "Fine"}));
    // Level 2 does not exist in a list of two, so the current level falls to 1, the last one. That
    // happens without a warning: the single one counted below comes from asking for level 2 again.
    EXPECT_EQ(quality.level(), 1) << "the current level is kept in range";
    EXPECT_EQ(quality.set_level(2, true, log), 1);
    EXPECT_EQ(log.count(LogLevel::warning), 1u);

    log.clear();
    quality.set_levels({}, log);
    // The refused list leaves the two earlier levels in place, so there is still a valid current
    // level.
    EXPECT_EQ(quality.level_count(), 2);
    EXPECT_EQ(log.count(LogLevel::warning), 1u);
}

}  // namespace
}  // namespace rg::test
