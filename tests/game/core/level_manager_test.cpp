// The level manager's creation, level start and each-frame steps: help once, the waypoint-change
// event, the checkpoint notice, the ammunition read-out, the next-gun icon, awards and the
// "MobileOnly" objects.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core_fixture.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/services/path_follower.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/view/device.hpp"
#include "engine/view/offscreen_indicator.hpp"
#include "game/core/pref_keys.hpp"
#include "game/waves/enemy_wave_manager.hpp"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Builds small levels out of JSON text, loads them with load_level, moves time on with step or
// frame, and then looks at the objects, the stored preferences, the log and what the recorders
// noted in seen(). Preferences and the device setting have to be in place before load_level,
// because the level start acts on them. Object fragments go in front of manager_object with a
// comma between, and the manager's fields refer to those objects by name. Lookups include inactive
// objects, since several of those under test start hidden. Timed checks stand a little before and
// a little after the expected moment, which leaves room for whole frames.
const std::string helpOverlay = R"({"name": "Help", "active": false})";
// Only refers to an object named "Help", so the level text must contain helpOverlay as well. That
// object starts inactive, so finding it active means that the manager switched it on.
const std::string withHelp = manager_object(R"(, "helpScreen": {"object": "Help"})");

struct LevelManager : CoreFixture {};

TEST_F(LevelManager, BecomesTheSingleInstanceThatTheTaggedObjectCarries) {
    load_level(manager_object());
    ASSERT_NE(manager(), nullptr);
    EXPECT_EQ(manager(), engine.world().find_with_tag("GameManager")->get<GameManager>());
    ASSERT_NE(find_including_inactive("#Pooled Objects"), nullptr) << "the pool holder is made at creation";
    EXPECT_EQ(find_including_inactive("#Pooled Objects")->parent(), nullptr);
}

TEST_F(LevelManager, HelpShowsOnceAfterATenthOfASecondAtTheFirstLevelStartEver) {
    load_level(helpOverlay + "," + withHelp);
    // Read before any step, while the help is still hidden. The mark is thus stored before the
    // help appears, and the choice to show it cannot be made by reading the mark again when the
    // delay ends.
    EXPECT_EQ(engine.prefs().get_int(pref_keys::ShownHelp, 0), 1) << "stored at creation";
    // The two steps lie on either side of the tenth of a second: 0.08 s is short of it and 0.12 s
    // is past it.
    step(0.08);
    EXPECT_FALSE(find_including_inactive("Help")->active_self());
    step(0.04);
    EXPECT_TRUE(find_including_inactive("Help")->active_self());

    // Every later level start, a restart included, shows no help.
    manager()->ReloadLevel();
    step(1.7);
    // One message from the first load and one from the restart, so what follows looks at the
    // restarted level. The further 0.5 s is well past the 0.1 s after which help would have
    // appeared.
    ASSERT_EQ(engine.log().count(levelLoaded), 2u);
    step(0.5);
    EXPECT_FALSE(find_including_inactive("Help")->active_self());
}

TEST_F(LevelManager, ALevelWithoutAHelpScreenStillStoresThatHelpWasShown) {
    load_level(manager_object());
    // The mark does not depend on having something to show. Starting on a level without a help
    // screen therefore uses up the one showing, and a later level that has one keeps it hidden.
    EXPECT_TRUE(engine.prefs().has_key(pref_keys::ShownHelp));
}

TEST_F(LevelManager, HelpStaysHiddenWhenTheStoreSaysItWasShown) {
    // Has to come before the load, because the manager decides about the help while the level
    // starts.
    engine.prefs().set_int(pref_keys::ShownHelp, 1);
    load_level(helpOverlay + "," + withHelp);
    step(1.0);
    EXPECT_FALSE(find_including_inactive("Help")->active_self());
}

// --- waypoint-change event ---

std::string ride(int startWaypoint) {
    // Three waypoints 2 units apart, ridden at speed 4, take half a second a leg: 1 s from W0 to
    // W2, half a second from W1, and nothing from W2. The "Trigger" object carries the recorder
    // that fills seen().waypoints, and "sm" gives the manager the path follower on the player.
    return R"({"name": "Route", "children": [{"name": "W0", "position": [0, 0, 0]}, {"name": "W1", "position": [0, 0, 2]},
               {"name": "W2", "position": [0, 0, 4]}]},
              {"name": "Player", "tag": "Player", "components": [{"type": "PathFollower", "route": {"object": "Route"},
               "speed": 4, "start_waypoint": )" +
           std::to_string(startWaypoint) + R"(}]},
              {"name": "Trigger", "components": [{"type": "WaypointRecorder"}]},)" +
           manager_object(R"(, "sm": {"object": "Player"})");
}

struct WaypointCase {
    int startWaypoint;
    // Every index expected, in order and with the start included. Starting at 2 leaves no leg to
    // ride, so the list is just {2}.
    std::vector<int> raised;
};

struct WaypointEvent : CoreFixture, ::testing::WithParamInterface<WaypointCase> {};

TEST_P(WaypointEvent, IsRaisedOncePerNewlyReachedWaypointStartingWithTheStartWaypoint) {
    load_level(ride(GetParam().startWaypoint));
    // Long enough for the first frames, but at speed 4 the player covers only about 0.2 of the 2
    // units to the next waypoint, so the start waypoint is the only one that can have been raised.
    step(0.05);
    ASSERT_FALSE(seen().waypoints.empty()) << "the start waypoint is raised on the first frames";
    EXPECT_EQ(seen().waypoints.front(), GetParam().startWaypoint);
    step(3.0);  // the ride is over after at most 1 s
    // Comparing the whole list catches a waypoint raised twice or left out, which a check of the
    // last index would miss.
    EXPECT_EQ(seen().waypoints, GetParam().raised);
    step(2.0);  // standing still at the last waypoint raises nothing further
    EXPECT_EQ(seen().waypoints, GetParam().raised);
}

INSTANTIATE_TEST_SUITE_P(Rides, WaypointEvent,
                         ::testing::Values(WaypointCase{0, {0, 1, 2}}, WaypointCase{1, {1, 2}}, WaypointCase{2, {2}}));

TEST_F(LevelManager, HandlersRunInSubscriptionOrder) {
    // Starting at the last waypoint means that the load's own ride is over before the handlers
    // subscribe. The six entries expected below then all come from the new ride: three waypoints,
    // two handlers each.
    load_level(ride(2));
    std::vector<std::string> order;
    manager()->SubscribeToWayPointChange([&](rg::GameObject* sender, int) {
        // The sender is null for this event, so a handler must not use it without checking.
        EXPECT_EQ(sender, nullptr);
        order.push_back("first");
    });
    manager()->SubscribeToWayPointChange([&](rg::GameObject*, int) { order.push_back("second"); });
    // Sends the follower over the whole route again. The ride takes 1 s, so the 1.5 s step covers
    // it.
    manager()->sm->start_from(0);
    step(1.5);
    EXPECT_THAT(order, ElementsAre("first", "second", "first", "second", "first", "second"));
}

TEST_F(LevelManager, WithoutAPathFollowerNoEventIsRaised) {
    // The recorder is there and listening, so an empty list means that nothing was raised, not
    // that nobody was there to hear it.
    load_level(R"({"name": "Trigger", "components": [{"type": "WaypointRecorder"}]},)" + manager_object());
    step(1.0);
    EXPECT_THAT(seen().waypoints, IsEmpty());
}

// --- checkpoint notice ---

TEST_F(LevelManager, CheckpointNoticeShowsAfterHalfASecondForTwoSecondsWithItsSound) {
    // The notice starts inactive and the chime has play_on_awake off, so both can start only
    // through ShowCheckpointUI.
    load_level(R"({"name": "Checkpoint", "active": false},
                  {"name": "Chime", "components": [{"type": "AudioSource", "clip": "sounds/checkpoint_chime", "play_on_awake": false}]},)" +
               manager_object(R"(, "checkpointGO": {"object": "Checkpoint"}, "checkpointFX": {"object": "Chime"})"));
    rg::GameObject* notice = find_including_inactive("Checkpoint");
    auto* chime = find_including_inactive("Chime")->get<rg::AudioSource>();
    manager()->ShowCheckpointUI();
    // The checks fall at 0.45 s and 0.55 s around the start, and at 2.45 s and 2.55 s around the
    // end: half a second of waiting plus two seconds on show makes 2.5 s.
    step(0.45);
    EXPECT_FALSE(notice->active_self());
    EXPECT_FALSE(chime->is_playing());
    step(0.1);
    EXPECT_TRUE(notice->active_self());
    EXPECT_TRUE(chime->is_playing());
    step(1.9);  // 2.45 s
    EXPECT_TRUE(notice->active_self());
    step(0.1);
    EXPECT_FALSE(notice->active_self());
}

// --- ammunition read-out ---

TEST_F(LevelManager, AmmoReadOutShowsTheActiveGunsRoundsAndKeepsItsTextWithoutOne) {
    // The text starts as "--", which the rounds/total format can never produce, so any write made
    // without a gun would be noticed.
    load_level(R"({"name": "Ammo", "components": [{"type": "Text", "text": "--"}]},
                  {"name": "Gun", "components": [{"type": "FakeGun"}]},)" +
               manager_object(R"(, "ammoStatusText": {"object": "Ammo"})"));
    auto* ammo = find_including_inactive("Ammo")->get<rg::Text>();
    step(0.1);
    EXPECT_EQ(ammo->text, "--") << "no active gun: the read-out keeps its text";

    auto* gun = find_including_inactive("Gun")->get<FakeGun>();
    gun->inClip = 7;
    gun->total = 30;
    manager()->SetWeapon(gun);
    frame();
    EXPECT_EQ(ammo->text, "7/30");
    // Nothing tells the manager about the shot. It reads the gun again on each frame, so one frame
    // is enough for "7/30" to become "6/30".
    gun->inClip = 6;
    frame();
    EXPECT_EQ(ammo->text, "6/30");

    // The manager still holds the gun it was given and has to notice that it is gone. `gun` points
    // at a destroyed component from here on and must not be used.
    engine.world().destroy(*find_including_inactive("Gun"));
    step(0.1);
    EXPECT_EQ(ammo->text, "6/30");
}

// --- HUD, carousel and awards ---

std::string hudLevel(const std::string& nextSprite, const std::string& managerFields = "") {
    // `nextSprite` is what the fake carousel offers as the next gun's icon. The "Unlocked" object
    // serves as both the notice and its picture, so tests check its active state and its sprite in
    // one place. `managerFields` is pasted in after the other fields and so has to begin with a
    // comma.
    return R"({"name": "#GUI", "components": [{"type": "OffscreenIndicator"}]},
              {"name": "Player", "tag": "Player", "children": [{"name": "Weapons", "components": [{"type": "FakeCarousel", "nextSprite": ")" +
           nextSprite + R"("}]}]},
              {"name": "NextGun", "components": [{"type": "Image"}]},
              {"name": "Unlocked", "active": false, "components": [{"type": "Image"}],
               "children": [{"name": "GunNameText", "components": [{"type": "Text"}]}]},)" +
           manager_object(R"(, "NextGunSprite": {"object": "NextGun"}, "gunUnlocked": {"object": "Unlocked"},
                             "GunUnlockedSprite": {"object": "Unlocked"})" + managerFields);
}

TEST_F(LevelManager, LevelStartFindsTheHudIndicatorAndTheCarouselBeneathThePlayer) {
    load_level(hudLevel("ui/guns/next"));
    // The fields that hudLevel adds wire neither the GUI object, its indicator nor the carousel,
    // so the manager must have looked them up itself when the level started.
    EXPECT_EQ(manager()->GUI.get(), find_including_inactive("#GUI"));
    EXPECT_EQ(engine.shared<GameManager>().offscreenIndicatorManager.get(), find_including_inactive("#GUI")->get<rg::OffscreenIndicator>());
    EXPECT_EQ(manager()->carousel(), find_including_inactive("Player/Weapons")->get<FakeCarousel>());
    auto* next = find_including_inactive("NextGun")->get<rg::Image>();
    EXPECT_EQ(next->sprite, rg::SpriteRef::named("ui/guns/next"));
    EXPECT_TRUE(next->enabled());
}

TEST_F(LevelManager, OnTheLastWeaponTheNextGunImageIsDisabled) {
    load_level(hudLevel(""));
    auto* next = find_including_inactive("NextGun")->get<rg::Image>();
    EXPECT_FALSE(next->sprite.set());
    EXPECT_FALSE(next->enabled());
}

TEST_F(LevelManager, WeaponSwitchesAndAwardsGoToTheCarousel) {
    load_level(hudLevel("ui/guns/next"));
    manager()->NextWeapon();
    manager()->PreviousWeapon();
    manager()->AwardNextGun();
    // Three calls to the manager make four to the carousel, because an award first unlocks and
    // then selects. The order matters: a gun that is still locked could not be picked as the best.
    EXPECT_THAT(seen().carouselCalls, ElementsAre("NextGun", "PreviousGun", "UnlockNextGun", "SelectBestGun"));
    EXPECT_TRUE(find_including_inactive("Unlocked")->active_self());
    // The notice shows the carousel's current gun, the one just selected, and not the next one
    // that hudLevel was given.
    EXPECT_EQ(find_including_inactive("Unlocked")->get<rg::Image>()->sprite, rg::SpriteRef::named("ui/guns/current"));
}

// One award: the wave it happens in, what the caller asks for and what must be visible afterwards.
// Waves count from 0. In FirstWave the caller asks for the notice and it is held back, yet the
// gun's name is already written into it; in LaterWave the same request shows it.
struct AwardCase {
    const char* name;
    int waveIndex;
    bool showUI;
    bool noticeShown;
    const char* gunNameText;
};

struct AwardUntilGun : CoreFixture, ::testing::WithParamInterface<AwardCase> {};

TEST_P(AwardUntilGun, UnlocksSelectsAndShowsTheNoticeOnlyAfterTheFirstWave) {
    const AwardCase& c = GetParam();
    load_level(hudLevel("ui/guns/next"));
    // Set after the load and before the award, because the award looks at the wave at the moment
    // it is made.
    EnemyWaveManager::SetWaveIndex(engine, c.waveIndex);
    manager()->AwardNextGunAndPrevious(4, c.showUI);
    // The same two calls are expected in all three cases: the wave and `showUI` decide about the
    // notice only, never about the gun itself.
    EXPECT_THAT(seen().carouselCalls, ElementsAre("UnlockGunsUntilGun 4", "SelectBestGun"));
    EXPECT_EQ(find_including_inactive("Unlocked")->active_self(), c.noticeShown);
    EXPECT_EQ(find_including_inactive("Unlocked/GunNameText")->get<rg::Text>()->text, c.gunNameText);
}

INSTANTIATE_TEST_SUITE_P(Awards, AwardUntilGun,
                         ::testing::Values(AwardCase{"FirstWave", 0, true, false, "Bullpup Rifle"},
                                           AwardCase{"LaterWave", 2, true, true, "Bullpup Rifle"},
                                           AwardCase{"Quiet", 2, false, false, ""}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST_F(LevelManager, WithoutACarouselWeaponCallsAndAwardsAreSkipped) {
    load_level(R"({"name": "Unlocked", "active": false},)" + manager_object(R"(, "gunUnlocked": null)"));
    // There is no player and no carousel in this level, so each of these calls has to return
    // quietly instead of using a missing one.
    manager()->NextWeapon();
    manager()->AwardNextGun();
    manager()->AwardNextGunAndPrevious(3, true);
    EXPECT_THAT(seen().carouselCalls, IsEmpty());
    EXPECT_FALSE(find_including_inactive("Unlocked")->active_self());
}

// --- "MobileOnly" objects ---

struct MobileOnly : CoreFixture, ::testing::WithParamInterface<bool> {};

TEST_P(MobileOnly, ObjectsAreActiveOnADeviceAndInactiveInTheEditor) {
    const bool inEditor = GetParam();
    // Has to be set before the load, since the objects are switched during the level start.
    engine.shared<rg::Device>().in_editor = inEditor;
    // Each starts the other way round from what the level start must leave.
    const std::string startsAs = inEditor ? "true" : "false";
    // One tagged object is at the root and one under a parent, so the manager has to search below
    // the roots too. On a device both start inactive, so the search must also find inactive
    // objects.
    load_level(R"({"name": "Touch", "tag": "MobileOnly", "active": )" + startsAs + R"(},
                  {"name": "Panel", "children": [{"name": "Stick", "tag": "MobileOnly", "active": )" + startsAs + R"(}]},
                  {"name": "Other", "active": )" + startsAs + "}," + manager_object());
    EXPECT_EQ(find_including_inactive("Touch")->active_self(), !inEditor);
    EXPECT_EQ(find_including_inactive("Panel/Stick")->active_self(), !inEditor);
    // `startsAs` follows `inEditor`, so for this object the expected value is simply the state it
    // started in.
    EXPECT_EQ(find_including_inactive("Other")->active_self(), inEditor) << "untagged objects are left alone";
}

INSTANTIATE_TEST_SUITE_P(Devices, MobileOnly, ::testing::Bool(),
                         [](const auto& param_info) { return param_info.param ? std::string("InEditor") : std::string("OnDevice"); });

}  // namespace
}  // namespace game::test
