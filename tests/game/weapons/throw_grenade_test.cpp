/*
 * Checks a grenade thrower from two sides: the rule that turns charge into force, as a table of
 * numbers, and whole scenes built from JSON and run frame by frame. In the scenes the thrower sits
 * on an inactive object, and throws come from the frames in which that object is active. Each
 * throw leaves a live clone of a parked template, so the tests count clones and read their
 * velocities. The full force is shared through the engine, so a test changes it before the object
 * is first shown.
 */
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/physics/rigid_body.hpp"
#include "game/weapons/throw_grenade.hpp"
#include "weapons_fixture.hpp"

namespace game::test {
namespace {

// The expected force is throwForce * (1 + 5 * charge) / 6, with the charge clamped first: 55 at
// half charge gives 55 * 3.5 / 6 = 32.0833.
struct ForceCase {
    float throwForce;
    float buttonMultipler;
    float force;
};

class ThrowForceRule : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ThrowForceRule, RisesFromASixthUnchargedToAllOfItAtFullCharge) {
    EXPECT_NEAR(ThrowGrenade::ThrowForce(GetParam().throwForce, GetParam().buttonMultipler), GetParam().force, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(ThrowGrenade, ThrowForceRule,
                         ::testing::Values(ForceCase{55, 0.0f, 9.1667f}, ForceCase{55, 0.5f, 32.0833f},
                                           ForceCase{55, 1.0f, 55.0f},
                                           // The charge is held to 0 to 1.
                                           ForceCase{55, -0.4f, 9.1667f}, ForceCase{55, 1.6f, 55.0f},
                                           ForceCase{12, 0.0f, 2.0f}, ForceCase{12, 1.0f, 12.0f}),
                         [](const ::testing::TestParamInfo<ForceCase>& info) {
                             // Test names take only letters, digits and underscores, so values are
                             // written in rounded tenths and a minus sign as a word: -0.4 becomes
                             // "minus_4_tenths".
                             const auto tenths = [](float v) { return std::to_string(static_cast<int>(std::lround(v * 10))); };
                             return "force_" + tenths(info.param.throwForce) + "_tenths_charge_" +
                                    (info.param.buttonMultipler < 0 ? "minus_" : "") +
                                    tenths(std::abs(info.param.buttonMultipler)) + "_tenths";
                         });

/// What the weapon's ThrowGrenade animation callback does with the grenade object: show it,
/// wait 0.01 s, hide it.
class ShowForAMoment : public rg::Behaviour {
public:
    // Tested before each use, since the object may be destroyed during the wait.
    rg::Ref<rg::GameObject> shown;
    rg::Routine Show() {
        if (shown) shown->set_active(true);
        co_await wait(0.01);
        if (shown) shown->set_active(false);
    }
};

class GrenadeThrower : public WeaponsFixture {
protected:
    /// The grenade template parked far below (a weightless 1 kg ball), and a weapon whose hidden
    /// grenade object throws from a hand point facing +x.
    void build_weapon() {
        // Without gravity a clone keeps the velocity its impulse gave it. The 90 degree turn about
        // y points the hand's forward, +z, along +x.
        build(R"({"name": "Pineapple", "position": [0, -100, 0], "components": [
                   {"type": "SphereCollider", "radius": 0.05}, {"type": "RigidBody", "mass": 1, "use_gravity": false}]},
                 {"name": "Weapon", "children": [
                   {"name": "Hand", "position": [0, 1.5, 0], "rotation": [0, 90, 0]},
                   {"name": "Grenade", "active": false, "components": [
                     {"type": "ThrowGrenade", "grenade": {"object": "Pineapple"}, "startPoint": {"object": "Weapon/Hand"}}]}]})");
        grenade_object = find_including_inactive("Weapon/Grenade");
        callback = &object("Weapon").add<ShowForAMoment>();
        callback->shown = grenade_object;
    }
    // The template has the clones' name and is live too, hence the minus one.
    int thrown() const { return live("Pineapple") - 1; }

    rg::GameObject* grenade_object = nullptr;
    ShowForAMoment* callback = nullptr;
};

TEST_F(GrenadeThrower, EachFrameShownThrowsOneFromTheHandWithTheFullForceAtLoad) {
    build_weapon();
    step(0.1);
    EXPECT_EQ(thrown(), 0);
    grenade_object->set_active(true);
    // Two active frames make two clones, which with the template are the three roots expected
    // below. The template comes first, so index 1 is a clone.
    step_frames(2);
    grenade_object->set_active(false);
    step_frames(2);
    const std::vector<rg::GameObject*> copies = roots_named("Pineapple");
    ASSERT_EQ(copies.size(), 3u);
    // buttonMultipler is 1 at load: an impulse of 55 on 1 kg, along the hand's forward (+x).
    EXPECT_LT(glm::distance(copies[1]->get<rg::RigidBody>()->velocity(), glm::vec3(55, 0, 0)), 1e-3f);
}

TEST_F(GrenadeThrower, TheClassWideThrowForceSetsTheFullThrow) {
    build_weapon();
    EXPECT_EQ(engine.shared<ThrowGrenade>().throwForce, 55.0f);
    // Set before the object is shown, so the first throw already uses it: an impulse of 30 on 1 kg
    // gives 30 along x.
    engine.shared<ThrowGrenade>().throwForce = 30.0f;
    grenade_object->set_active(true);
    frame();
    grenade_object->set_active(false);
    frame();
    ASSERT_EQ(thrown(), 1);
    EXPECT_NEAR(roots_named("Pineapple")[1]->get<rg::RigidBody>()->velocity().x, 30.0f, 1e-3f);
}

TEST_F(GrenadeThrower, WithoutAStartPointNothingIsThrown) {
    build_weapon();
    // With a start point, the three frames shown below would throw three grenades.
    grenade_object->get<ThrowGrenade>()->startPoint = {};
    grenade_object->set_active(true);
    step_frames(3);
    EXPECT_EQ(thrown(), 0);
}

// The count is the number of frames needed to cover the 0.01 s wait: one of 10 ms is enough, while
// 6 ms needs a second, ending at 12 ms.
struct MomentCase {
    double frameSeconds;
    int grenades;
};

class ThrowerShownForAMoment : public GrenadeThrower, public ::testing::WithParamInterface<MomentCase> {};

TEST_P(ThrowerShownForAMoment, ThrowsOneGrenadeForEachFrameTheObjectIsShown) {
    build_weapon();
    const double dt = GetParam().frameSeconds;
    engine.run_frames(3, dt);
    // The object becomes active within this call, but its first update comes with the next frame.
    callback->start_routine(callback->Show());  // as the animation event, after the frame's update
    ASSERT_TRUE(grenade_object->active_self());
    // Even at 5 ms a frame this runs 30 ms, well past the wait, so the object must be hidden
    // again.
    engine.run_frames(6, dt);
    EXPECT_FALSE(grenade_object->active_self());
    EXPECT_EQ(thrown(), GetParam().grenades);
}

INSTANTIATE_TEST_SUITE_P(ThrowGrenade, ThrowerShownForAMoment,
                         ::testing::Values(MomentCase{0.02, 1}, MomentCase{0.01, 1}, MomentCase{0.006, 2},
                                           MomentCase{0.005, 2}),
                         [](const ::testing::TestParamInfo<MomentCase>& info) {
                             return "frame_" + std::to_string(static_cast<int>(info.param.frameSeconds * 1000)) + "_ms";
                         });

}  // namespace
}  // namespace game::test
