// The autopilot's choice of target: a running breach countdown first, then the zombie nearest
// what it goes for, then the nearest to the player; the current target is kept among equals.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/autopilot/threat.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "support/engine_fixture.hpp"

namespace rg::app {
namespace {

struct Seen {
    bool countdown;
    float to_goal;
    float distance;
};

struct ThreatCase {
    const char* name;
    std::vector<Seen> zombies;
    int current;   ///< index of last frame's target, or -1
    int expected;  ///< index chosen, or -1 for none
};

class ThreatOrder : public ::testing::TestWithParam<ThreatCase> {};

TEST_P(ThreatOrder, PicksTheMostDangerousZombieInView) {
    const ThreatCase& c = GetParam();
    rg::test::EngineHarness harness;
    View view;
    std::vector<GameObject*> objects;
    for (std::size_t i = 0; i < c.zombies.size(); ++i) {
        GameObject& o = harness.engine.world().create("Zombie " + std::to_string(i));
        objects.push_back(&o);
        SeenZombie z;
        z.object = Ref<GameObject>(&o);
        z.countdown = c.zombies[i].countdown;
        z.to_goal = c.zombies[i].to_goal;
        z.distance = c.zombies[i].distance;
        view.zombies.push_back(z);
    }
    const GameObject* current = c.current >= 0 ? objects[static_cast<std::size_t>(c.current)] : nullptr;
    const SeenZombie* chosen = choose_target(view, current);
    if (c.expected < 0) {
        EXPECT_EQ(chosen, nullptr);
        return;
    }
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->object.get(), objects[static_cast<std::size_t>(c.expected)]);
}

INSTANTIATE_TEST_SUITE_P(
    Autopilot, ThreatOrder,
    ::testing::Values(
        ThreatCase{"none_in_view", {}, -1, -1},
        ThreatCase{"a_countdown_beats_a_nearer_one", {{false, 2, 3}, {true, 9, 20}}, -1, 1},
        ThreatCase{"then_the_one_nearest_its_goal", {{false, 8, 5}, {false, 3, 15}}, -1, 1},
        ThreatCase{"then_the_nearest_to_the_player", {{false, 4, 12}, {false, 4, 6}}, -1, 1},
        ThreatCase{"the_current_target_is_kept_among_equals", {{false, 8, 5}, {false, 3, 15}}, 0, 0},
        ThreatCase{"a_new_countdown_takes_over_from_the_current_target", {{false, 1, 2}, {true, 9, 20}}, 0, 1}),
    [](const ::testing::TestParamInfo<ThreatCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rg::app
