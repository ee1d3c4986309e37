#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/autopilot/aim.hpp"
#include "app/autopilot/autopilot.hpp"
#include "app/autopilot/player_controls.hpp"
#include "app/autopilot/skill.hpp"
#include "app/run_stats.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/world.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ui/text.hpp"
#include "engine/view/camera.hpp"
#include "game/enemies/zombie_ai_v2.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "game/core/pref_keys.hpp"
#include "support/game_fixture.hpp"

namespace rg::app {
namespace {

/// The input layer's double: writes down every use of the controls, and passes them on to the
/// device controls only when told to.
struct ControlsDouble final : PlayerControls {
    PlayerControls* real = nullptr;
    std::set<std::string> pressed;
    int presses = 0, looks = 0;
    void hold(std::string_view button, bool held) override {
        if (held) {
            pressed.insert(std::string(button));
            ++presses;
        }
        if (real) real->hold(button, held);
    }
    void look(glm::vec2 units) override {
        if (units != glm::vec2(0.0f)) ++looks;
        if (real) real->look(units);
    }
    void point(glm::vec2 at, bool down) override {
        if (down) {
            ++taps;
            screen_presses.push_back(at);
        }
        if (real) real->point(at, down);
    }
    int taps = 0;
    std::vector<glm::vec2> screen_presses;
};

/// The proving ground's first wave: walkers come down the lanes at the player.
struct AutopilotOnTheProvingGround : game::test::GameFixture {
    AutopilotOnTheProvingGround() : GameFixture({.frame_seconds = 1.0 / 60.0}) {}
    /// Plays up to `seconds` with the autopilot at `skill` on `controls`; returns the kills.
    int play(ControlsDouble& controls, double seconds, bool pass_on) {
        RunStats& stats = RunStats::install(engine);
        scenes().load("Proving Ground");
        Autopilot pilot(1.0, 7);
        engine.set_input_feed([&](Input& input) {
            DeviceControls device(input, {640.0f, 360.0f});
            controls.real = pass_on ? &device : nullptr;
            pilot.drive(engine, controls, 1.0 / 60.0);
            controls.real = nullptr;
        });
        for (int frame = 0; frame < seconds * 60 && engine.log().count("Announcement: Wave 2 of 5") == 0; ++frame)
            step_frames(1);
        return stats.tally().kills;
    }
};

TEST_F(AutopilotOnTheProvingGround, KillsTheWalkersOfTheFirstWaveThroughTheButtonsAndLookAxesAlone) {
    ControlsDouble controls;
    const int kills = play(controls, 40.0, true);
    EXPECT_GE(kills, 2) << log_text();
    EXPECT_EQ(engine.log().count("Announcement: Wave 2 of 5"), 1u) << "the wave fell\n" << log_text();
    EXPECT_EQ(engine.log().count("Loaded scene 'Proving Ground' (index " + std::to_string(scenes().active_index()) + ")"), 1u) << "no walker breached\n" << log_text();
    EXPECT_GT(controls.looks, 0);
    EXPECT_TRUE(controls.pressed.count("Fire1"));
    for (const std::string& b : controls.pressed)
        EXPECT_TRUE(b == "Fire1" || b == "Fire2" || b == "Fire3" || b == "Reload") << b;
}

// A first start (fresh preferences) opens the help pages over the paused level. The autopilot
// reads them through as a player does, pressing each page's button on the screen (Next, Next,
// Play), and the level plays on.
TEST_F(AutopilotOnTheProvingGround, ReadsThroughTheFirstStartHelpByItsButtons) {
    ControlsDouble controls;
    scenes().load("Proving Ground");
    Autopilot pilot(1.0, 7);
    engine.set_input_feed([&](Input& input) {
        DeviceControls device(input, {640.0f, 360.0f});
        controls.real = &device;
        pilot.drive(engine, controls, 1.0 / 60.0);
        controls.real = nullptr;
    });
    step_frames(1);
    GameObject* help = find_including_inactive("#GUI/Help");
    ASSERT_NE(help, nullptr);
    int frames = 0;
    while (!help->active_in_hierarchy() && frames++ < 60) step_frames(1);
    ASSERT_TRUE(help->active_in_hierarchy()) << "the help of a first start\n" << log_text();
    EXPECT_EQ(engine.time().time_scale(), 0.0f);
    for (frames = 0; help->active_in_hierarchy() && frames < 60; ++frames) step_frames(1);
    EXPECT_FALSE(help->active_in_hierarchy());
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
    EXPECT_EQ(controls.screen_presses.size(), 3u) << "one press on each page's button";
    EXPECT_TRUE(controls.pressed.empty()) << "no play while the help showed: " << *controls.pressed.begin();
    step_frames(120);
    EXPECT_GT(controls.looks, 0) << "it plays on";
}

TEST_F(AutopilotOnTheProvingGround, WithItsControlsCutOffItKillsNothing) {
    // The same autopilot whose button presses and look moves reach nothing: its kills are the
    // controls' doing, not a reach into the game. A returning player's preferences: the help of
    // a first start would wait for presses that reach nothing.
    engine.prefs().set_int(game::pref_keys::ShownHelp, game::pref_keys::ShownHelpValue);
    ControlsDouble controls;
    EXPECT_EQ(play(controls, 20.0, false), 0);
    EXPECT_GT(controls.looks, 0);
}

TEST(LookAim, LearnsTheFeelOfTheLookAndNeverTurnsFasterThanItsRate) {
    // Degrees per axis unit as the game might set them: low sensitivity, normal, the sights.
    for (float gain : {0.5f, 3.0f, 15.0f}) {
        LookAim aim;
        float yaw = 0.0f, pitch = 0.0f;
        const float target_yaw = 120.0f, target_pitch = -10.0f, rate = 200.0f, dt = 1.0f / 60.0f;
        float fastest = 0.0f;
        for (int frame = 0; frame < 180; ++frame) {
            glm::vec2 units = aim.step(yaw, pitch, target_yaw - yaw, target_pitch - pitch, rate, dt);
            const float turn = gain * units.x;
            fastest = std::fmax(fastest, std::fabs(turn) / dt);
            yaw += turn;
            pitch += gain * units.y;
        }
        EXPECT_LE(fastest, rate * 1.001f) << "gain " << gain;
        EXPECT_NEAR(yaw, target_yaw, 0.5f) << "gain " << gain;
        EXPECT_NEAR(pitch, target_pitch, 0.5f) << "gain " << gain;
        EXPECT_NEAR(aim.gain().x, gain, gain * 0.05f);
    }
}

}  // namespace
}  // namespace rg::app

namespace rg::app {
namespace {

/// A zombie in plain view ten metres ahead of the camera and, when asked, the President
/// standing in the line of fire.
struct AutopilotAtTheRange : game::test::GameFixture {
    void build(bool president_in_the_way) {
        GameObject& camera = world().create("Main Camera");
        camera.set_tag("MainCamera");
        camera.add<Camera>();
        camera.transform().set_position({0.0f, 1.7f, 0.0f});
        // Already looking at the zombie's head: no turn is needed to be on target.
        const glm::vec3 head{0.0f, Skill::at(1.0).aim_height, 10.0f};
        camera.transform().set_rotation(glm::quatLookAtLH(glm::normalize(head - glm::vec3(0.0f, 1.7f, 0.0f)), glm::vec3(0, 1, 0)));
        GameObject& zombie = world().create("Walker");
        zombie.add<game::ZombieAIv2>();
        zombie.transform().set_position({0.0f, 0.0f, 10.0f});
        if (president_in_the_way) {
            GameObject& president = world().create("President");
            president.set_tag("VIP");
            president.add<BoxCollider>().set_size({4.0f, 6.0f, 0.5f});
            president.transform().set_position({0.0f, 2.0f, 5.0f});
        }
        step_frames(1);
    }
    ControlsDouble drive(double seconds) {
        ControlsDouble controls;
        Autopilot pilot(1.0, 3);
        for (int frame = 0; frame < seconds * 60; ++frame) pilot.drive(engine, controls, 1.0 / 60.0);
        return controls;
    }
};

TEST_F(AutopilotAtTheRange, FiresAtAZombieInPlainView) {
    build(false);
    EXPECT_TRUE(drive(2.0).pressed.count("Fire1")) << log_text();
}

TEST_F(AutopilotAtTheRange, HoldsFireWhileThePresidentIsInTheLineOfFire) {
    build(true);
    EXPECT_FALSE(drive(2.0).pressed.count("Fire1")) << log_text();
}

/// Zombies standing ahead of the camera (which looks at the first one's head), and the HUD's
/// grenade count.
struct AutopilotFacingAGroup : game::test::GameFixture {
    void build(const std::vector<glm::vec3>& feet, const char* grenades_shown) {
        GameObject& camera = world().create("Main Camera");
        camera.set_tag("MainCamera");
        camera.add<Camera>();
        camera.transform().set_position({0.0f, 1.7f, 0.0f});
        // Looking at the first zombie's head already: the look axes of this test move nothing.
        const glm::vec3 head = feet.front() + glm::vec3(0.0f, Skill::at(1.0).aim_height, 0.0f);
        camera.transform().set_rotation(
            glm::quatLookAtLH(glm::normalize(head - glm::vec3(0.0f, 1.7f, 0.0f)), glm::vec3(0, 1, 0)));
        for (std::size_t i = 0; i < feet.size(); ++i) {
            GameObject& zombie = world().create("Walker " + std::to_string(i));
            zombie.add<game::ZombieAIv2>();
            zombie.transform().set_position(feet[i]);
        }
        GameObject& label = world().create("Grenade Count");
        label.set_tag("Grenade Ammo");
        label.add<Text>().text = grenades_shown;
        step_frames(1);
    }
    ControlsDouble drive(double seconds) {
        ControlsDouble controls;
        Autopilot pilot(1.0, 3);
        for (int frame = 0; frame < seconds * 60; ++frame) pilot.drive(engine, controls, 1.0 / 60.0);
        return controls;
    }
};

TEST_F(AutopilotFacingAGroup, ThrowsAGrenadeAtThreeStandingTogetherInRange) {
    build({{-1.5f, 0.0f, 18.0f}, {0.0f, 0.0f, 19.0f}, {1.5f, 0.0f, 18.0f}}, "4");
    EXPECT_TRUE(drive(3.0).pressed.count("Fire3")) << log_text();
}

TEST_F(AutopilotFacingAGroup, KeepsItsGrenadesWhenNoneAreLeft) {
    build({{-1.5f, 0.0f, 18.0f}, {0.0f, 0.0f, 19.0f}, {1.5f, 0.0f, 18.0f}}, "0");
    EXPECT_FALSE(drive(3.0).pressed.count("Fire3")) << "no grenades shown";
}

TEST_F(AutopilotFacingAGroup, KeepsItsGrenadeForALoneZombie) {
    build({{0.0f, 0.0f, 18.0f}}, "4");
    EXPECT_FALSE(drive(3.0).pressed.count("Fire3"));
}

TEST_F(AutopilotFacingAGroup, AimsDownTheSightsAtAFarZombie) {
    build({{0.0f, 0.0f, 45.0f}}, "0");
    EXPECT_TRUE(drive(2.0).pressed.count("Fire2")) << "45 m off";
}

TEST_F(AutopilotFacingAGroup, FiresFromTheHipAtANearZombie) {
    build({{0.0f, 0.0f, 12.0f}}, "0");
    const ControlsDouble controls = drive(2.0);
    EXPECT_TRUE(controls.pressed.count("Fire1"));
    EXPECT_FALSE(controls.pressed.count("Fire2")) << "12 m off";
}

}  // namespace
}  // namespace rg::app

namespace rg::app {
namespace {

/// Where each skill aims on the shipped zombie: a level shot at the aim height from 10 m in
/// front must meet one of the zombie's hit boxes. The neck between the chest box and the head
/// sphere has none, and a skill aiming there missed nearly every shot (mid skills lost more
/// levels than beginners).
struct SkillAimOnTheShippedZombie : game::test::GameFixture,
                                    ::testing::WithParamInterface<double> {};

TEST_P(SkillAimOnTheShippedZombie, MeetsAHitBox) {
    build(R"({"template": "Enemies/Zombie", "name": "Walker", "position": [0, 0, 10]})");
    step_frames(1);
    const float height = Skill::at(GetParam()).aim_height;
    const auto hit = engine.system<PhysicsWorld>()->raycast({0.0f, height, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f);
    ASSERT_TRUE(hit.has_value()) << "aim height " << height;
    EXPECT_LT(hit->distance, 10.5f) << "aim height " << height;
}

INSTANTIATE_TEST_SUITE_P(Skills, SkillAimOnTheShippedZombie,
                         ::testing::Values(0.0, 0.3, 0.5, 0.6, 0.7, 0.8, 0.87, 0.88, 0.95, 1.0));

}  // namespace
}  // namespace rg::app

namespace rg::app {
namespace {

/// A player on foot with a zombie standing right behind him: after a checkpoint restart the
/// rig faces its start wave, and the next wave may come from behind.
struct AutopilotWithAZombieBehind : game::test::GameFixture {
    AutopilotWithAZombieBehind() {
        // The game's own foot rig and HUD: the look turns through the HUD's touch layer.
        build(R"({"template": "Prefabs/PlayerRig"}, {"template": "Prefabs/HUD"})");
        GameObject& zombie = world().create("Walker");
        zombie.add<game::ZombieAIv2>();
        zombie.transform().set_position({0.0f, 0.0f, -12.0f});
        step_frames(1);
    }
};

TEST_F(AutopilotWithAZombieBehind, TurnsRoundWhenNothingIsInViewAndFires) {
    ControlsDouble controls;
    Autopilot pilot(1.0, 3);
    engine.set_input_feed([&](Input& input) {
        DeviceControls device(input, {640.0f, 360.0f});
        controls.real = &device;
        pilot.drive(engine, controls, 1.0 / 60.0);
        controls.real = nullptr;
    });
    step_frames(4 * 60);
    EXPECT_FALSE(controls.pressed.count("Fire1")) << "the first seconds sweep the lanes ahead";
    step_frames(8 * 60);
    EXPECT_TRUE(controls.pressed.count("Fire1")) << "it looked behind and found the zombie\n" << log_text();
}

}  // namespace
}  // namespace rg::app
