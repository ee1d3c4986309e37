/*
 * Tests the escort scenes and story messages by switching on triggers or handing over a collision,
 * then measuring the game time until the effect appears. Bullet hits do not come from simulated
 * flight; the fixture builds the collision and calls the target's handler itself. Restarts are
 * followed through the shared GameManager's reloading flag and the count of scene-load lines in
 * the log, both of which can be read across a reload. Pointers to scene objects cannot, so they
 * are fetched again after one.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.hpp"
#include "engine/nav/nav_mesh_agent.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/collision.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/game_manager.hpp"
#include "game/waves/president_controller.hpp"
#include "game/waves/story.hpp"
#include "game/waves/vip_controller.hpp"
#include "wave_test_support.hpp"

namespace game::test {
namespace {

// The objects are wired together by name: each {"object": ...} entry refers to another entry's
// name or path, so renaming one means changing its references and the lookups in the tests too.
json escort_objects() {
    // Several numbers here are tied to the tests. The Hangar at x = 30 is the president's
    // waypoint, the Bullet hangs 50 units up so that it touches nobody by itself, and the
    // briefing's startDelay of 1 lies between the two moments at which its test listens.
    return json::array({
        {{"name", "Hangar"}, {"position", {30, 0, 0}}},
        {{"name", "RadioLabel"}, {"components", json::array({{{"type", "Text"}}})}},
        {{"name", "RadioPanel"}, {"active", false}},
        {{"name", "GearMoving"}, {"active", false}},
        {{"name", "GearStatic"}},
        {{"name", "President"},
         {"tag", "VIP"},
         {"components", json::array({{{"type", "NavMeshAgent"}},
                                     {{"type", "PresidentController"},
                                      {"waypoint", {{"object", "Hangar"}}},
                                      {"storyText", {{"object", "RadioLabel"}}},
                                      {"storyObject", {{"object", "RadioPanel"}}},
                                      {"gear", {{"object", "GearMoving"}}},
                                      {"gearStatic", {{"object", "GearStatic"}}}}})}},
        {{"name", "Civilian"}, {"tag", "VIP"}, {"position", {-4, 0, 0}}, {"components", json::array({{{"type", "VIPController"}}})}},
        {{"name", "AirForceOne"}, {"tag", "AF1"}, {"position", {32, 0, 0}}, {"components", json::array({{{"type", "AF1"}}})}},
        {{"name", "Bullet"}, {"tag", "Weapon"}, {"position", {0, 50, 0}},
         {"components", json::array({{{"type", "SphereCollider"}, {"radius", 0.05}}})}},
        {{"name", "Briefing"},
         {"components", json::array({{{"type", "AudioSource"}, {"clip", "sounds/checkpoint_chime"}, {"play_on_awake", false}},
                                     {{"type", "StoryTeller"}, {"audioSource", {{"object", "Briefing"}}}, {"startDelay", 1}}})}},
        {{"name", "Hidden"},
         {"children",
          json::array({{{"name", "EscapeTrigger"}, {"active", false}, {"components", json::array({{{"type", "StartEscape"}}})}},
                       {{"name", "RadioMessage"},
         {"active", false},
         {"components", json::array({{{"type", "Text"}, {"text", "Bravo team, hold the line"}},
                                     {{"type", "StoryTextController"}, {"radioImg", {{"object", "Hidden/RadioMessage/Icon"}}}}})},
         {"children", json::array({{{"name", "Icon"}, {"components", json::array({{{"type", "Image"}}})}}})}}})}},
    });
}

struct Escort : ::testing::Test {
    Mission mission{[] {
        MissionPlan plan;
        plan.extra_objects = escort_objects();
        return plan;
    }()};

    Escort() { mission.start(); }

    rg::GameObject& object(const std::string& name) { return mission.object(name); }
    /// Objects that start inactive sit beneath the root "Hidden".
    rg::GameObject& hidden(const std::string& name) { return *mission.find_including_inactive("Hidden/" + name); }
    PresidentController& president() { return *object("President").get<PresidentController>(); }

    /// A player's bullet touching `target`, as the physics step reports it.
    void shoot(rg::Behaviour& target) {
        // Only the collider and the game object are filled in; the "Weapon" tag that marks the hit
        // as a bullet is on that object.
        rg::Collision hit;
        hit.collider = object("Bullet").get<rg::Collider>();
        hit.game_object = &object("Bullet");
        target.on_collision_enter(hit);
    }
    // The text must match the engine's own message exactly. The log outlives a reload, so the
    // count goes from 1 after the start to 2 after a restart.
    std::size_t scene_loads() const { return mission.engine.log().count("Loaded scene 'Under Test' (index 1)"); }
};

TEST_F(Escort, TheEscapeLineComesAtOnceAndThePresidentRunsFiveSecondsLater) {
    hidden("EscapeTrigger").set_active(true);
    mission.frame();
    EXPECT_EQ(object("RadioLabel").get<rg::Text>()->text, "Mr President, run to Airforce One. I will cover you!");
    const double started = mission.now();
    // RadioPanel starts inactive and find passes over inactive objects, so a result other than
    // null means that the panel has been switched on.
    ASSERT_TRUE(mission.run_until([&] { return mission.world().find("RadioPanel") != nullptr; }, 5.0));
    EXPECT_NEAR(mission.now() - started, 3.0, 2 * kFrame);
    // Both times are measured from the trigger, but this limit counts from the panel's appearance
    // at about 3 seconds, so the wait could last until about 8.
    ASSERT_TRUE(mission.run_until([&] { return president().run; }, 5.0));
    EXPECT_NEAR(mission.now() - started, 5.0, 2 * kFrame);
}

TEST_F(Escort, TheGearMovesTwoSecondsAfterThePresidentReachesThePlane) {
    // This is one unit short of the Hangar at x = 30, close enough to count as having arrived.
    object("President").transform().set_position({29, 0, 0});
    // The agent is switched off so that it cannot move the president from the spot where the test
    // has just put him.
    object("President").get<rg::NavMeshAgent>()->set_enabled(false);
    mission.frame();
    ASSERT_TRUE(president().inPlane);
    const double arrived = mission.now();
    ASSERT_TRUE(mission.run_until([&] { return mission.world().find("GearMoving") != nullptr; }, 4.0));
    EXPECT_NEAR(mission.now() - arrived, 2.0, 2 * kFrame);
    EXPECT_EQ(mission.world().find("GearStatic"), nullptr);
}

// behaviour is the component's registered type name, which target_behaviour() compares as text, so
// it must match the name used in the scene data.
struct HitCase {
    const char* target;
    const char* behaviour;
};

class ShotBystander : public Escort, public ::testing::WithParamInterface<HitCase> {
protected:
    // The component is searched for by name because a test parameter cannot carry a type. The cast
    // is unchecked, so the named component must derive from Behaviour.
    rg::Behaviour& target_behaviour() {
        rg::GameObject& target = object(GetParam().target);
        for (std::size_t i = 0; i < target.component_count(); ++i)
            if (target.component(i).type_name() == GetParam().behaviour)
                return static_cast<rg::Behaviour&>(target.component(i));
        // ADD_FAILURE records the failure but does not leave the function, which still has to
        // return a reference; any Behaviour on the object will do for that.
        ADD_FAILURE() << "no " << GetParam().behaviour;
        return *target.get<rg::Behaviour>();
    }
};

// Counted from the first hit, the reloading flag goes up at 1.0 seconds and the scene loads at
// 2.6, which leaves 1.6 seconds for the fade.
TEST_P(ShotBystander, RestartsTheLevelOnceOneSecondPlusTheFadeLater) {
    ASSERT_EQ(scene_loads(), 1u);
    // This refers to an object of the first load, so it may be used only until the restart.
    rg::Behaviour& target = target_behaviour();
    const double hit = mission.now();
    shoot(target);
    mission.frame();
    shoot(target);  // several bullets, one restart
    ASSERT_TRUE(mission.run_until([&] { return mission.engine.shared<GameManager>().reloading; }, 3.0));
    EXPECT_NEAR(mission.now() - hit, 1.0, 2 * kFrame);
    ASSERT_TRUE(mission.run_until([&] { return scene_loads() == 2; }, 4.0));
    EXPECT_NEAR(mission.now() - hit, 2.6, 3 * kFrame);
    // A restart caused by the second hit would come about one frame after the first one's, so four
    // more seconds are ample to reveal it.
    mission.step(4.0);
    EXPECT_EQ(scene_loads(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Escort, ShotBystander,
                         ::testing::Values(HitCase{"Civilian", "VIPController"}, HitCase{"AirForceOne", "AF1"},
                                           HitCase{"President", "PresidentController"}));

TEST_F(Escort, TheBriefingPlaysOncePerProgramRun) {
    auto* voice = object("Briefing").get<rg::AudioSource>();
    // With a start delay of 1 second the voice is still silent at 0.5 and is playing at 1.1.
    mission.step(0.5);
    EXPECT_FALSE(voice->is_playing());
    mission.step(0.6);
    EXPECT_TRUE(voice->is_playing());
    // The flag is in the engine's shared state and not in the scene, so it is still false after
    // the reload and keeps the briefing from playing again.
    EXPECT_FALSE(mission.engine.shared<StoryTeller>().firstRun);

    GameManager::GetStaticGameManager(mission.engine)->ReloadLevel();
    ASSERT_TRUE(mission.run_until([&] { return scene_loads() == 2; }, 3.0));
    mission.step(2.0);
    // The source is looked up again because voice points into the scene that was unloaded. Two
    // seconds have passed, twice the start delay, so a second briefing would be heard by now.
    EXPECT_FALSE(object("Briefing").get<rg::AudioSource>()->is_playing());
}

TEST_F(Escort, ARadioMessageShowsTwoSecondsAfterItAppearsForThreeSeconds) {
    rg::GameObject& message = hidden("RadioMessage");
    auto* text = message.get<rg::Text>();
    auto* icon = message.transform().find("Icon")->game_object().get<rg::Image>();
    // The message appears a second into the level, which shows that its times count from its own
    // activation and not from the level start.
    mission.step(1.0);
    message.set_active(true);
    mission.frame();
    const double shown = mission.now();
    EXPECT_FALSE(text->enabled());
    EXPECT_FALSE(icon->enabled());
    ASSERT_TRUE(mission.run_until([&] { return text->enabled(); }, 3.0));
    EXPECT_NEAR(mission.now() - shown, 2.0, 2 * kFrame);
    EXPECT_TRUE(icon->enabled());
    // The second wait ends 3 seconds after the text appeared, so 2 + 3 = 5 seconds after the
    // activation. The icon must follow the text both on and off.
    ASSERT_TRUE(mission.run_until([&] { return !text->enabled(); }, 4.0));
    EXPECT_NEAR(mission.now() - shown, 5.0, 2 * kFrame);
    EXPECT_FALSE(icon->enabled());
}

}  // namespace
}  // namespace game::test
