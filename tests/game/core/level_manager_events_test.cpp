// The level events the level manager publishes: a restart once, each award with what it gave,
// and each newly reached waypoint, which the manager's own waypoint-change handlers hear too.

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core_fixture.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/services/path_follower.hpp"
#include "game/core/level_event_types.hpp"
#include "game/core/level_events.hpp"

namespace game::test {
namespace {

using ::testing::ElementsAre;

/// What a HUD or an effect above core would hear.
class EventRecorder : public rg::Behaviour {
public:
    std::vector<std::string> heard;
    void awake() override {
        LevelEvents& events = engine().shared<LevelEvents>();
        events.subscribe<LevelReloadStarting>(*this, [this](const LevelReloadStarting&) { heard.push_back("reload"); });
        events.subscribe<WeaponAwarded>(*this, [this](const WeaponAwarded& a) {
            heard.push_back("award " + std::to_string(a.gunIndex) + (a.showUI ? " shown" : " quiet"));
        });
        events.subscribe<WaypointReached>(*this, [this](const WaypointReached& w) {
            heard.push_back("waypoint " + std::to_string(w.index));
        });
    }
};

struct LevelManagerEvents : CoreFixture {
    EventRecorder* recorder = nullptr;
    void load(const std::string& objects) {
        load_level(objects);
        recorder = &engine.world().create("Recorder").add<EventRecorder>();
    }
};

TEST_F(LevelManagerEvents, ARestartIsAnnouncedOnceWhenItIsAccepted) {
    load(manager_object());
    manager()->ReloadLevel();
    manager()->ReloadLevel();  // ignored: the level is already ending
    EXPECT_THAT(recorder->heard, ElementsAre("reload"));
}

TEST_F(LevelManagerEvents, EachAwardThatReachesTheCarouselIsAnnouncedWithWhatItGave) {
    load(R"({"name": "Player", "tag": "Player", "children": [{"name": "Weapons", "components": [{"type": "FakeCarousel"}]}]},)" +
         manager_object());
    manager()->AwardNextGun();
    manager()->AwardNextGunAndPrevious(4, false);
    EXPECT_THAT(recorder->heard, ElementsAre("award -1 shown", "award 4 quiet"));
}

TEST_F(LevelManagerEvents, WithoutACarouselNoAwardIsAnnounced) {
    load(manager_object());
    manager()->AwardNextGun();
    manager()->AwardNextGunAndPrevious(2, true);
    EXPECT_TRUE(recorder->heard.empty());
}

TEST_F(LevelManagerEvents, WaypointChangeHandlersAndEventSubscribersHearInSubscriptionOrder) {
    load(R"({"name": "Route", "children": [{"name": "W0", "position": [0, 0, 0]}, {"name": "W1", "position": [0, 0, 2]}]},
            {"name": "Player", "tag": "Player", "components": [{"type": "PathFollower", "route": {"object": "Route"},
             "speed": 4, "start_waypoint": 1}]},)" +
         manager_object(R"(, "sm": {"object": "Player"})"));
    // The load's first frame raised the start waypoint, before the recorder was made.
    manager()->SubscribeToWayPointChange([&](rg::GameObject*, int i) { recorder->heard.push_back("handler " + std::to_string(i)); });
    manager()->sm->start_from(0);
    step(1.5);
    EXPECT_THAT(recorder->heard, ElementsAre("waypoint 0", "handler 0", "waypoint 1", "handler 1"));
}

}  // namespace
}  // namespace game::test
