// The autopilot in the helicopter: the rider's look turns against a body that wheels under him
// between halts, so his sweeps and his feel for the mouse are measured against the helicopter,
// as a rider's are, and he keeps looking out of the door.

#include <gtest/gtest.h>

#include <cmath>

#include <glm/trigonometric.hpp>

#include "app/autopilot/aim.hpp"
#include "app/autopilot/autopilot.hpp"
#include "app/autopilot/player_controls.hpp"
#include "app/autopilot/rig_frame.hpp"
#include "app/run_stats.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/transform.hpp"
#include "engine/object/world.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/view/camera.hpp"
#include "engine/prefs/prefs.hpp"
#include "game/core/pref_keys.hpp"
#include "game/view/mouse_look_parent.hpp"
#include "support/game_fixture.hpp"

namespace rg::app {
namespace {

float yaw_of(const Transform& t) {
    const glm::vec3 ahead = t.forward();
    return glm::degrees(std::atan2(ahead.x, ahead.z));
}

struct RigFrame : game::test::GameFixture {};

TEST_F(RigFrame, IsTheFacingOfTheObjectCarryingTheLook) {
    EXPECT_EQ(rig_yaw(engine), 0.0f) << "no look in the scene";
    GameObject& helicopter = world().create("Helicopter");
    helicopter.transform().set_rotation(glm::angleAxis(glm::radians(150.0f), glm::vec3(0, 1, 0)));
    GameObject& rider = world().create("Player");
    rider.transform().set_parent(&helicopter.transform(), false);
    rider.transform().set_local_rotation(glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 1, 0)));
    rider.add<game::MouseLookParentHelicopter>();
    EXPECT_NEAR(rig_yaw(engine), 60.0f, 0.01f);
    rider.set_active(false);
    EXPECT_EQ(rig_yaw(engine), 0.0f) << "an inactive look is not the rider's";
}

/// The rooftops mission under the autopilot: the helicopter halts at the east street (the
/// rider facing north), then wheels round to the north-east corner (the rider facing
/// south-west, 135 degrees from where he started).
struct AutopilotInTheHelicopter : game::test::GameFixture {
    AutopilotInTheHelicopter() : GameFixture({.frame_seconds = 1.0 / 60.0}) {
        // A returning player: the first start's help is read elsewhere (autopilot_test).
        engine.prefs().set_int(game::pref_keys::ShownHelp, game::pref_keys::ShownHelpValue);
    }
};

TEST_F(AutopilotInTheHelicopter, LooksOutOfTheDoorWhereverTheHelicopterTurnsAndClearsTheFirstWaves) {
    RunStats& stats = RunStats::install(engine);
    scenes().load("Rooftops");
    Autopilot pilot(1.0, 5);
    engine.set_input_feed([&](Input& input) {
        DeviceControls device(input, {640.0f, 360.0f});
        pilot.drive(engine, device, 1.0 / 60.0);
    });
    float widest = 0.0f;
    for (int frame = 0; frame < 150 * 60 && engine.log().count("Announcement: Wave 3 of 7") == 0; ++frame) {
        step_frames(1);
        const Camera* camera = Camera::main(engine);
        GameObject* rider = world().find_with_tag("Player");
        if (!camera || !rider) continue;
        widest = std::fmax(widest, std::fabs(wrap_degrees(yaw_of(camera->transform()) - yaw_of(rider->transform()))));
    }
    // The door is the rider's whole view: behind him is the cabin.
    EXPECT_LT(widest, 110.0f);
    EXPECT_EQ(engine.log().count("Announcement: Wave 3 of 7"), 1u) << log_text();
    EXPECT_GE(stats.tally().kills, 9);
}

}  // namespace
}  // namespace rg::app
