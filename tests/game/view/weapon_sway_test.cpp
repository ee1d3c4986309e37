// The weapon sway: the holder lags against the pointer's motion (capped), tilts with it, and
// settles back to its rest place and no tilt once the pointer stops.

#include <glm/gtc/quaternion.hpp>

#include "engine/object/game_object.hpp"
#include "game/view/weapon_sway.hpp"
#include "view_fixture.hpp"

namespace game::test {
namespace {

class Sway : public ViewLevel {
protected:
    void SetUp() override {
        play(1, json::array({{{"name", "Camera"},
                              {"children", json::array({{{"name", "Holder"},
                                                         {"position", {0.1, -0.2, 0.3}},
                                                         {"components", json::array({{{"type", "WeaponSway"}}})}}})}}}));
    }
    rg::Transform& holder() { return object("Camera/Holder").transform(); }
    WeaponSway& sway() { return component<WeaponSway>("Camera/Holder"); }
    /// `seconds` of steady pointer motion, `pixels` a frame.
    void move_for(double seconds, glm::vec2 pixels) {
        for (int i = 0; i < frames_for(seconds); ++i) frame_with({mouse_move(pixels)});
    }
};

TEST_F(Sway, LagsAgainstTheMotionAndTilts) {
    EXPECT_EQ(sway().def, glm::vec3(0.1f, -0.2f, 0.3f)) << "the rest place is taken at level start";
    move_for(3.0, {10, 0});  // one axis unit right a frame
    EXPECT_NEAR(holder().local_position().x, 0.1f - 0.02f, 1e-4f);
    EXPECT_NEAR(holder().local_position().y, -0.2f, 1e-6f);
    EXPECT_NEAR(holder().local_position().z, 0.3f, 1e-6f);
    const glm::quat rolled = rg::euler_degrees({0.0f, 0.0f, 2.0f});
    EXPECT_GT(std::abs(glm::dot(holder().local_rotation(), rolled)), 0.99999f) << "rolled by tiltAngle";
}

TEST_F(Sway, OffsetIsCappedAtMaxAmount) {
    move_for(3.0, {100, -100});  // ten units a frame on both axes
    EXPECT_NEAR(holder().local_position().x, 0.1f - 0.03f, 1e-4f);
    EXPECT_NEAR(holder().local_position().y, -0.2f + 0.03f, 1e-4f);
}

TEST_F(Sway, SettlesBackToRestWithoutMotion) {
    move_for(1.0, {60, 40});
    ASSERT_GT(glm::distance(holder().local_position(), sway().def), 0.01f);
    step(6.0);
    EXPECT_LT(glm::distance(holder().local_position(), sway().def), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(holder().local_rotation(), glm::quat(1, 0, 0, 0))), 0.99999f) << "no tilt left";
}

}  // namespace
}  // namespace game::test
