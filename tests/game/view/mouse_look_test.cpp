// The drag look: working sensitivities by scene, zoom and stored setting; the yaw wrap and the
// pitch clamp; the pointer lock; the two look classes keeping their own class-wide values.

#include <cmath>
#include <optional>
#include <string>
#include <type_traits>

#include <glm/gtc/quaternion.hpp>

#include "engine/object/game_object.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/ui/touch_controls.hpp"
#include "game/core/pref_keys.hpp"
#include "game/view/mouse_look_parent.hpp"
#include "view_fixture.hpp"

namespace game::test {
namespace {

// Each look is later read through engine.shared under its own class. Were both Shared names one
// type, a write made for the foot look could show up in the helicopter look, so the build stops
// here before the run-time check at the end of the suite.
static_assert(!std::is_same_v<MouseLookParent::Shared, MouseLookParentHelicopter::Shared>,
              "the two looks keep separate class-wide values");

// The child path and the child's name are built from the same `name`, so they must change
// together: "Heli" gives a child "HeliHolder", which the component refers to as "Heli/HeliHolder".
// The component under test sits on the parent, and the child is what it turns.
json look_rig(const std::string& type, const std::string& name = "Player") {
    return {{"name", name},
            {"components", json::array({{{"type", type}, {"child", {{"object", name + "/" + name + "Holder"}}}}})},
            {"children", json::array({{{"name", name + "Holder"}}})}};
}

// The accessors look up the default rig, "Player" with "PlayerHolder", so a rig under another name
// has to be fetched by the test itself.
class Look : public ViewLevel {
protected:
    void play_foot(int scene = 1) { play(scene, json::array({touch_layer(), look_rig("MouseLookParent")})); }
    MouseLookParent& look() { return component<MouseLookParent>("Player"); }
    rg::Transform& holder() { return object("PlayerHolder").transform(); }
    // Returns a copy of the class-wide values, so call it again after a frame instead of keeping
    // the result.
    LookSensitivities values() { return engine.shared<MouseLookParent>(); }
    /// One frame of pointer motion, in look-axis units (10 pixels each).
    void drag(float x, float y) { frame_with({mouse_move({x * 10.0f, y * 10.0f})}); }
};

// The expected rate is the setting times 0.09 in scenes 1 and 3, or times 0.12 in scene 2, divided
// by 2.6 while zoomed. With 25 in scene 1 that is 2.25, and zoomed 2.25 / 2.6 = 0.8653847.
struct RateCase {
    const char* name;
    // Empty leaves the preference unwritten, which exercises the default of 25.
    std::optional<float> stored;
    int scene;
    bool zoomed;
    float degrees_per_unit;
};

class LookRate : public Look, public ::testing::WithParamInterface<RateCase> {};

TEST_P(LookRate, TurnsAtTheWorkingSensitivity) {
    const RateCase& c = GetParam();
    // Must come before the level is played, because the look reads the setting at level start and
    // keeps it.
    if (c.stored) engine.prefs().set_float(pref_keys::Sensitivity, *c.stored);
    play_foot(c.scene);
    const float read = c.stored.value_or(25.0f);
    EXPECT_TRUE(engine.log().contains("Sensitivity = " + std::to_string(static_cast<int>(read)))) << log_text();
    EXPECT_FLOAT_EQ(look().sensitivity, read);

    set_zoomed(c.zoomed);
    // The two axes get different amounts, so swapped axes would fail: at 2.25 degrees a unit the
    // yaw becomes 2.25 and the pitch 1.125.
    drag(1.0f, 0.5f);
    EXPECT_NEAR(values().sensitivityX, c.degrees_per_unit, 1e-5f);
    EXPECT_NEAR(values().sensitivityY, c.degrees_per_unit, 1e-5f);
    EXPECT_NEAR(look().rotationX, c.degrees_per_unit, 1e-5f);
    EXPECT_NEAR(look().rotationY, c.degrees_per_unit * 0.5f, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    ByScene, LookRate,
    ::testing::Values(RateCase{"default_scene_1", std::nullopt, 1, false, 2.25f},
                      RateCase{"default_scene_3", std::nullopt, 3, false, 2.25f},
                      RateCase{"default_scene_2", std::nullopt, 2, false, 3.0f},
                      RateCase{"default_scene_1_zoomed", std::nullopt, 1, true, 0.8653847f},
                      RateCase{"default_scene_2_zoomed", std::nullopt, 2, true, 1.1538461f},
                      RateCase{"stored_40_scene_1", 40.0f, 1, false, 3.6f},
                      RateCase{"stored_40_scene_2_zoomed", 40.0f, 2, true, 40.0f / 2.6f * 0.12f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Look, LocksThePointerAtLevelStart) {
    play_foot();
    EXPECT_TRUE(rg::TouchControls::find(world())->pointer_locked());
}

TEST_F(Look, TouchDragOnTheLookAreaTurns) {
    play_foot();
    // The first touch only gives the drag its starting point. The turn comes from the 30 pixels
    // moved in the next frame: 3 units at 2.25 degrees, 6.75 in total.
    frame_with({touch(1, rg::TouchPhase::began, {400, 300})});
    frame_with({touch(1, rg::TouchPhase::moved, {430, 300})});
    EXPECT_NEAR(look().rotationX, 3.0f * 2.25f, 1e-5f);
    EXPECT_FLOAT_EQ(look().rotationY, 0.0f);
}

TEST_F(Look, YawWrapsSoTheTurnNeverStops) {
    play_foot();
    // 10 units a frame: 22.5 degrees. 17 frames pass 360 and wrap once.
    for (int i = 0; i < 17; ++i) drag(10.0f, 0.0f);
    // 17 frames make 382.5 degrees, kept as 22.5 after the wrap. Three more add 67.5 and reach the
    // 90 checked below.
    EXPECT_NEAR(look().rotationX, 17 * 22.5f - 360.0f, 1e-3f);
    for (int i = 0; i < 3; ++i) drag(10.0f, 0.0f);
    EXPECT_NEAR(look().rotationX, 90.0f, 1e-3f);
    // Turning the +z axis by the holder's rotation gives the direction it faces, so this checks
    // the transform and not just the stored angle. A yaw of 90 must point along +x.
    const glm::vec3 forward = holder().local_rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-4f) << "a quarter turn to the right";

    // The other way round, past -360.
    for (int i = 0; i < 25; ++i) drag(-10.0f, 0.0f);
    // 90 - 562.5 is -472.5, which one wrap brings to -112.5.
    EXPECT_NEAR(look().rotationX, 90.0f - 25 * 22.5f + 360.0f, 1e-3f);
    EXPECT_EQ(object("Player").transform().local_rotation(), glm::quat(1, 0, 0, 0)) << "only the holder turns";
}

TEST_F(Look, PitchStopsAtSixtyDegreesUpAndDown) {
    play_foot();
    // 5 units are 11.25 degrees a frame, so the sixth frame would reach 67.5 and is held at 60.
    // The rest of the loop pushes against the stop.
    for (int i = 0; i < 10; ++i) drag(0.0f, 5.0f);
    EXPECT_FLOAT_EQ(look().rotationY, 60.0f);
    const glm::vec3 up_look = holder().local_rotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(up_look.y, std::sin(glm::radians(60.0f)), 1e-4f) << "positive pitch looks up";
    // From 60 to -60 takes 120 degrees, covered in 11 frames of 11.25; the remaining frames press
    // on the lower stop.
    for (int i = 0; i < 20; ++i) drag(0.0f, -5.0f);
    EXPECT_FLOAT_EQ(look().rotationY, -60.0f);
}

TEST_F(Look, ZoomSlowsTheTurnUntilTheFrameAfterItClears) {
    play_foot();
    set_zoomed(true);
    drag(1.0f, 0.0f);
    EXPECT_NEAR(look().rotationX, 0.8653847f, 1e-5f);
    // The flag is cleared before the drag, and that same drag already turns at the full 2.25, so
    // the slower rate leaves nothing behind.
    set_zoomed(false);
    drag(1.0f, 0.0f);
    EXPECT_NEAR(look().rotationX, 0.8653847f + 2.25f, 1e-5f);
}

TEST_F(Look, ScopeCallsLastOnlyUntilTheNextFrame) {
    play_foot();
    // 8 is far from the working 2.25, so a value set by the scope calls can't be mistaken for one
    // the frame works out. reduceSensitivity gives a quarter of it, 2, and fullSensitivity gives 8
    // itself.
    look().startSensitivtyX = 8.0f;
    look().startSensitivtyY = 8.0f;
    look().reduceSensitivity();
    EXPECT_FLOAT_EQ(values().sensitivityX, 2.0f);
    drag(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(values().sensitivityX, 2.25f);
    look().fullSensitivity();
    EXPECT_FLOAT_EQ(values().sensitivityY, 8.0f);
    drag(0.0f, 1.0f);
    EXPECT_FLOAT_EQ(values().sensitivityY, 2.25f);
    // Both turns are 2.25, not 2 or 8: the frame replaces the scope call's value before it uses it
    // for the turn.
    EXPECT_NEAR(look().rotationX, 2.25f, 1e-5f);
    EXPECT_NEAR(look().rotationY, 2.25f, 1e-5f);
}

TEST_F(Look, NewSettingTurnsFasterFromTheNextLevelOnly) {
    play_foot();
    engine.prefs().set_float(pref_keys::Sensitivity, 50.0f);
    // Called with 50 already stored, to show that even this call doesn't bring the new setting
    // into the running level; the drag still turns 2.25.
    MouseLookParent::ResetSensitivity();
    drag(1.0f, 0.0f);
    EXPECT_NEAR(look().rotationX, 2.25f, 1e-5f);
    // Playing again builds a new look, whose yaw starts from 0 and whose setting is now 50. One
    // unit gives 50 * 0.09 = 4.5, not 2.25 + 4.5.
    play_foot();
    drag(1.0f, 0.0f);
    EXPECT_NEAR(look().rotationX, 4.5f, 1e-5f);
}

TEST_F(Look, HelicopterAndFootKeepTheirOwnClassWideValues) {
    play(1, json::array({touch_layer(), look_rig("MouseLookParent"), look_rig("MouseLookParentHelicopter", "Heli")}));
    auto& heli = component<MouseLookParentHelicopter>("Heli");
    // Written straight to the component after the level starts, since both looks would otherwise
    // read the same preference and their class-wide values would agree even if shared.
    heli.sensitivity = 50.0f;  // as if it had read another setting
    // One pointer motion drives both looks in the same frame: 2.25 degrees for the foot look at 25
    // and 4.5 for the helicopter at 50.
    drag(1.0f, 1.0f);
    EXPECT_NEAR(engine.shared<MouseLookParent>().sensitivityX, 2.25f, 1e-5f);
    EXPECT_NEAR(engine.shared<MouseLookParentHelicopter>().sensitivityX, 4.5f, 1e-5f);
    EXPECT_NEAR(look().rotationX, 2.25f, 1e-5f);
    EXPECT_NEAR(heli.rotationX, 4.5f, 1e-5f);

    heli.startSensitivtyX = 8.0f;
    heli.reduceSensitivity();
    EXPECT_FLOAT_EQ(engine.shared<MouseLookParentHelicopter>().sensitivityX, 2.0f);
    EXPECT_NEAR(engine.shared<MouseLookParent>().sensitivityX, 2.25f, 1e-5f) << "the foot look is untouched";
}

TEST_F(Look, ClassWideValuesStartAt175) {
    // Read with no level played, so these are the starting values before a look's frame has
    // replaced them with a working sensitivity.
    const LookSensitivities fresh = engine.shared<MouseLookParentHelicopter>();
    EXPECT_EQ(fresh.StandardSensitivityX, 175.0f);
    EXPECT_EQ(fresh.sensitivityY, 175.0f);
}

}  // namespace
}  // namespace game::test
