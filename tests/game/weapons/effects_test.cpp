/*
 * Checks the short-lived effects around a shot: muzzle flashes that flicker and turn, a shell
 * ejector driven by the mouse button, and impact sounds. A flash hides itself on its first frame,
 * so its tests build it, let that frame pass and then show it again to start the behaviour under
 * test. The ejector tests queue button events that the engine's input feed applies later, so a
 * press has no effect until a frame runs. Random results are checked by their bounds and spread,
 * not by exact values.
 */
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/input/input.hpp"
#include "engine/object/routine_scheduler.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render_data/mesh_renderer.hpp"
#include "game/weapons/hit_effect.hpp"
#include "game/weapons/muzzzle_flash.hpp"
#include "game/weapons/shell_eject.hpp"
#include "weapons_fixture.hpp"

namespace game::test {
namespace {

// --- the muzzle flashes ---

class MuzzleFlash : public WeaponsFixture {
protected:
    /// A flash of behaviour `type` under a weapon, with its waits; it hides itself at once.
    rg::GameObject& build_flash(const char* type, float min_wait, float max_wait) {
        build(R"({"name": "Weapon", "children": [{"name": "Flash", "components": [
                   {"type": "MeshRenderer", "mesh": "quad"},
                   {"type": ")" +
              std::string(type) + R"(", "minWaitTime": )" + std::to_string(min_wait) + R"(, "maxWaitTime": )" +
              std::to_string(max_wait) + "}]}]}");
        // Looked up before the frame runs: the flash hides itself in it, and look-ups see active
        // objects only. The returned reference stays usable while the flash is hidden.
        rg::GameObject& flash = object("Weapon/Flash");
        frame();
        return flash;
    }
    std::size_t routines(rg::GameObject& flash) {
        // Looked up by the type the flashes share, so the same count works for MuzzzleFlash1 and
        // MuzzzleFlash2.
        return engine.routines().live_count(*flash.get<MuzzleFlashFlicker>());
    }
    /// The turn from `before` to `after` about the vertical axis, degrees in [0, 360).
    static float turn_about_y(const glm::quat& before, const glm::quat& after) {
        // The turn is taken relative to `before`, so earlier turns drop out. With x and z near
        // zero what is left is purely about y.
        const glm::quat d = glm::inverse(before) * after;
        EXPECT_NEAR(d.x, 0.0f, 1e-4f);
        EXPECT_NEAR(d.z, 0.0f, 1e-4f);
        float degrees = glm::degrees(2.0f * std::atan2(d.y, d.w));
        // Twice atan2 lies in [-360, 360]; adding 720 makes it positive before fmod. A turn of -1
        // degree becomes 719 and then 359.
        degrees = std::fmod(degrees + 720.0f, 360.0f);
        return degrees;
    }
};

TEST_F(MuzzleFlash, HidesItselfOnItsFirstFrame) {
    rg::GameObject& flash = build_flash("MuzzzleFlash1", 0.05f, 0.05f);
    EXPECT_FALSE(flash.active_self());
    step(0.2);
    EXPECT_FALSE(flash.active_self());
}

TEST_F(MuzzleFlash, LeftShownItStartsOneMoreFlickerRoutineEveryFrameAndHidingEndsThemAll) {
    // Waits of 10 s outlast the five frames, so no routine reaches its first flip and the renderer
    // stays enabled while the routines pile up.
    rg::GameObject& flash = build_flash("MuzzzleFlash1", 10.0f, 10.0f);
    flash.set_active(true);
    for (std::size_t n = 1; n <= 5; ++n) {
        frame();
        EXPECT_EQ(routines(flash), n);
        EXPECT_TRUE(flash.get<rg::MeshRenderer>()->enabled());
    }
    // The scene text does not set muzzleflash; the behaviour has found the renderer on its own
    // object.
    EXPECT_EQ(flash.get<MuzzleFlashFlicker>()->muzzleflash.get(), flash.get<rg::MeshRenderer>());
    flash.set_active(false);
    // Checked without a frame in between: hiding the object ends its routines at once.
    EXPECT_EQ(routines(flash), 0u);
}

TEST_F(MuzzleFlash, AFlickerRoutineFlipsTheRendererAfterEachWaitOnItsOwn) {
    rg::GameObject& flash = build_flash("MuzzzleFlash2", 0.05f, 0.15f);
    rg::MeshRenderer& renderer = *flash.get<rg::MeshRenderer>();
    flash.set_active(true);
    frame();  // one frame shown: one routine
    // The frame step stops; the routine goes on by itself.
    flash.get<MuzzleFlashFlicker>()->set_enabled(false);
    // Exactly one routine is needed here, as the flips of several would interleave and the gaps
    // between them would say nothing about a single wait.
    ASSERT_EQ(routines(flash), 1u);
    std::vector<double> flips;
    bool shown = renderer.enabled();
    ASSERT_TRUE(shown);
    const double since = now();
    for (int i = 0; i < frames_for(2.0); ++i) {
        frame();
        if (renderer.enabled() != shown) {
            shown = renderer.enabled();
            flips.push_back(now());
        }
    }
    // Even if each wait were the longest, 0.15 s, 2 s would hold 13 flips; the bound is 12 because
    // waits also stretch to the next frame.
    ASSERT_GE(flips.size(), 12u);
    double previous = since;
    for (double at : flips) {
        EXPECT_GE(at - previous, 0.05 - 1e-6);
        // A flip is noticed at the end of a frame, so a gap may look up to one kFrame longer than
        // the wait but not shorter than its minimum.
        EXPECT_LE(at - previous, 0.15 + kFrame + 1e-6);
        previous = at;
    }
}

// One flash type with the turns allowed to it, both bounds included; `type` also names the test.
struct TurnCase {
    const char* type;
    int lowest;   ///< smallest turn seen may not be below this, degrees
    int highest;  ///< nor the largest above this
    bool varies;  ///< several different turns are seen
};

class FlashTurn : public MuzzleFlash, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(FlashTurn, EachFrameShownTurnsItAboutItsVerticalAxisByWholeDegrees) {
    const TurnCase& c = GetParam();
    rg::GameObject& flash = build_flash(c.type, 10.0f, 10.0f);
    flash.set_active(true);
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) {
        // Read afresh for each frame because the turns add up; the bounds apply to a single
        // frame's turn, not to the total.
        const glm::quat before = flash.transform().rotation();
        frame();
        const float turn = turn_about_y(before, flash.transform().rotation());
        // Rounding can lift a turn of 359.999 to 360, which is the same as 0; the modulo folds it
        // back before the bounds are checked.
        const int whole = static_cast<int>(std::lround(turn)) % 360;
        EXPECT_NEAR(std::remainder(turn, 1.0f), 0.0f, 0.01f) << turn;
        EXPECT_GE(whole, c.lowest);
        EXPECT_LE(whole, c.highest);
        seen.insert(whole);
    }
    // A fixed turn leaves one value in the set, while a random one over 40 frames leaves far more
    // than ten.
    EXPECT_EQ(seen.size() > 10, c.varies);
}

INSTANTIATE_TEST_SUITE_P(MuzzleFlashes, FlashTurn,
                         ::testing::Values(TurnCase{"MuzzzleFlash1", 0, 358, true},
                                           // Bounds 359 and 0: the engine's range gives its lower bound.
                                           TurnCase{"MuzzzleFlash2", 359, 359, false}),
                         [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.type); });

// --- the shell ejector ---

class ShellEjector : public WeaponsFixture {
protected:
    ShellEjector() {
        // The queue is emptied once applied, so each event reaches the input a single time.
        // Holding the button is therefore one press with no release after it.
        engine.set_input_feed([this](rg::Input& input) {
            for (const rg::InputEvent& event : pending_) input.apply(event);
            pending_.clear();
        });
    }
    void press() { pending_.push_back(rg::MouseButtonEvent{rg::MouseButton::left, true, {0, 0}}); }
    void release() { pending_.push_back(rg::MouseButtonEvent{rg::MouseButton::left, false, {0, 0}}); }

    void build_ejector() {
        build(R"({"name": "Casing", "position": [0, -100, 0], "components": [
                   {"type": "SphereCollider", "radius": 0.01}, {"type": "RigidBody", "mass": 0.01, "use_gravity": false}]},
                 {"name": "Ejector", "position": [0, 1, 0], "components": [
                   {"type": "ShellEject", "bulletCasing": {"object": "Casing"}}]})");
    }
    // The parked original that the ejector copies is live too and is not counted.
    int casings() const { return live("Casing") - 1; }

private:
    std::vector<rg::InputEvent> pending_;
};

TEST_F(ShellEjector, HoldingTheButtonThrowsOutAtMostOneCasingEveryTenthOfASecond) {
    build_ejector();
    step(0.2);
    EXPECT_EQ(casings(), 0) << "nothing without the button";
    press();
    std::vector<double> thrown;
    for (int i = 0; i < frames_for(1.0); ++i) {
        const int before = casings();
        frame();
        // Compared frame by frame, so two casings thrown together fail here even if the total were
        // right.
        ASSERT_LE(casings() - before, 1);
        if (casings() > before) thrown.push_back(now());
    }
    ASSERT_GE(thrown.size(), 9u);
    // Throws at 0, 0.1 and so on up to 0.9 s make ten; nine is allowed because waiting for the
    // next frame can push the last one out of the second.
    ASSERT_LE(thrown.size(), 10u);
    for (std::size_t i = 1; i < thrown.size(); ++i) EXPECT_GE(thrown[i] - thrown[i - 1], 0.1 - 1e-6);
    release();
    step(0.5);
    // An unchanged count shows that the release stopped the throwing and that no casing has
    // vanished meanwhile.
    EXPECT_EQ(casings(), static_cast<int>(thrown.size()));
}

TEST_F(ShellEjector, ACasingLeavesToTheSideAndUpInTheEjectorsFrame) {
    build_ejector();
    // Turned before any frame runs, so the first casing already leaves in the turned frame. That
    // one frame is enough: the first throw has no delay.
    object("Ejector").transform().set_euler_angles({0, 90, 0});
    press();
    frame();
    ASSERT_EQ(casings(), 1);
    const glm::vec3 v = roots_named("Casing")[1]->get<rg::RigidBody>()->velocity();
    // Local (-3, 4 or 5, 0) turned by 90 degrees about y: x' = z, z' = -x.
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_TRUE(std::abs(v.y - 4.0f) < 1e-4f || std::abs(v.y - 5.0f) < 1e-4f) << v.y;
    EXPECT_NEAR(v.z, 3.0f, 1e-4f);
}

// --- the impact sound ---

TEST_F(WeaponsFixture, AnImpactEffectPlaysOneOfItsHitSoundsOnItsFirstFrame) {
    build(R"({"name": "Impact", "components": [{"type": "AudioSource", "play_on_awake": false},
               {"type": "HitEffect", "m_HitSounds": ["sounds/gunshot", "sounds/empty_click"]}]},
             {"name": "Silent", "components": [{"type": "AudioSource", "play_on_awake": false}, {"type": "HitEffect"}]})");
    frame();
    EXPECT_TRUE(component<rg::AudioSource>("Impact").is_playing());
    EXPECT_FALSE(component<rg::AudioSource>("Silent").is_playing());
}

TEST_F(WeaponsFixture, AnImpactEffectWithoutAnAudioSourceSaysSoOnce) {
    build(R"({"name": "Impact", "components": [{"type": "HitEffect", "m_HitSounds": ["sounds/gunshot"]}]})");
    // Runs several frames, so a message repeated on each of them would push the count above one.
    step(0.1);
    EXPECT_EQ(engine.log().count("HitEffect on 'Impact' has no AudioSource; its hit sound is not played"), 1u);
}

}  // namespace
}  // namespace game::test
