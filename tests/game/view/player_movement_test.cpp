// The walking controller on the engine's character controller: walking, running and what
// stops the run, the jump and what refuses it, the crouch's camera drop and rise, and the
// footsteps chosen by the ground's tag.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/object/game_object.hpp"
#include "engine/physics/character_controller.hpp"
#include "game/view/player_movement.hpp"
#include "view_fixture.hpp"

namespace game::test {
namespace {

using rg::Key;

// Tests build the level with play_ground, send keys with press and release, then run time with
// step and read the player back through the accessors. press and release each run one frame, which
// counts in any timing that follows.
class Walking : public ViewLevel {
protected:
    /// Flat ground tagged `ground_tag` and the player standing on it, facing +z.
    void play_ground(const std::string& ground_tag = "Concrete") {
        // The speeds differ so that a distance tells which one was used: walking is 4, crouching
        // 1.5, and running adds runSpeed to walkSpeed for 7. The clips differ for the same reason:
        // the asset name on the source shows which surface or action chose it.
        json movement = {{"type", "PlayerMovement"},
                         {"walkSpeed", 4},
                         {"runSpeed", 3},
                         {"crouchSpeed", 1.5},
                         {"cam", {{"object", "Player/Camera"}}},
                         {"concreteSurface", {"sounds/gunshot", "sounds/reload"}},
                         {"metalSurface", {"sounds/empty_click"}},
                         {"jumpSound", "sounds/checkpoint_chime"},
                         {"crouchSound", "sounds/explosion"}};
        // The ground box is 1 high and centred at -0.5, so its top lies at y = 0. The player
        // starts slightly high, at 1.05 with a controller 2 tall, and drops onto it during the
        // settling time. The 200 m sides leave room for a second of running in any direction.
        play(1, json::array({{{"name", "Ground"},
                              {"tag", ground_tag},
                              {"position", {0, -0.5, 0}},
                              {"components", json::array({{{"type", "BoxCollider"}, {"size", {200, 1, 200}}}})}},
                             {{"name", "Player"},
                              {"position", {0, 1.05, 0}},
                              {"components", json::array({{{"type", "CharacterController"}, {"radius", 0.4}, {"height", 2}},
                                                          {{"type", "AudioSource"}},
                                                          movement})},
                              {"children", json::array({{{"name", "Camera"}, {"components", json::array({{{"type", "Camera"}}})}}})}}}));
        step(0.2);  // settle on the ground
        // Jumps and footsteps depend on being grounded. A failed ASSERT here leaves this helper,
        // not the test that called it, so the test's later checks would still run.
        ASSERT_TRUE(controller().is_grounded());
    }
    PlayerMovement& movement() { return component<PlayerMovement>("Player"); }
    rg::CharacterController& controller() { return component<rg::CharacterController>("Player"); }
    glm::vec3 position() { return object("Player").transform().position(); }
    // The camera's height relative to the player, so a fall or jump of the body doesn't change it.
    float camera_height() { return object("Player/Camera").transform().local_position().y; }
    /// Presses these keys in one frame and holds them.
    void press(std::vector<Key> keys) {
        // The keys share one frame so that a combination such as W with left shift begins
        // together, with no frame of plain walking first.
        std::vector<rg::InputEvent> events;
        for (Key k : keys) events.push_back(key(k, true));
        frame_with(std::move(events));
    }
    void release(std::vector<Key> keys) {
        std::vector<rg::InputEvent> events;
        for (Key k : keys) events.push_back(key(k, false));
        frame_with(std::move(events));
    }
};

struct SpeedCase {
    const char* name;
    // Still held during the measured second, so a held space keeps the jump state on while shift
    // is pressed.
    std::vector<Key> before;  // pressed (and held) first, with a short wait
    bool zoom;                // right mouse held
    std::vector<Key> move;    // then held for one second
    glm::vec3 speed;          // ground speed, metres a second
};

class MoveSpeed : public Walking, public ::testing::WithParamInterface<SpeedCase> {};

// The press runs one frame and the step 49 more, which is one second at 50 frames a second, so the
// distance in metres equals the speed. The tolerance of 0.08 m is less than one running frame (7 /
// 50 = 0.14 m), so a run that starts a frame late fails.
TEST_P(MoveSpeed, GroundSpeedOverOneSecond) {
    const SpeedCase& c = GetParam();
    play_ground();
    if (!c.before.empty()) {
        press(c.before);
        // Lets the crouch or the jump take hold before the movement keys arrive.
        step(0.3);
    }
    // Sent in a frame of its own, so the zoom flag is already set when shift is pressed.
    if (c.zoom) frame_with({mouse(rg::MouseButton::right, true)});
    // Taken after the preparation, so movement during it isn't counted. Height is left out of the
    // checks below because the jumping case leaves the ground.
    const glm::vec3 from = position();
    press(c.move);
    step(0.98);  // 50 frames with the press
    const glm::vec3 moved = position() - from;
    EXPECT_NEAR(moved.x, c.speed.x, 0.08f);
    EXPECT_NEAR(moved.z, c.speed.z, 0.08f);
}

// Each refusal has a row to compare with: W and left shift give 7 when nothing stands in the way,
// but 1.5 when crouched and 4 when zooming or jumping, the speeds the player has without shift.
INSTANTIATE_TEST_SUITE_P(
    Keys, MoveSpeed,
    ::testing::Values(SpeedCase{"walk_forward", {}, false, {Key::w}, {0, 0, 4}},
                      SpeedCase{"walk_right_on_the_arrow", {}, false, {Key::right}, {4, 0, 0}},
                      SpeedCase{"run_forward", {}, false, {Key::w, Key::left_shift}, {0, 0, 7}},
                      SpeedCase{"run_back_on_the_arrow", {}, false, {Key::down, Key::left_shift}, {0, 0, -7}},
                      SpeedCase{"right_shift_does_not_run", {}, false, {Key::a, Key::right_shift}, {-4, 0, 0}},
                      SpeedCase{"crouched_walks_slowly", {Key::c}, false, {Key::w}, {0, 0, 1.5f}},
                      SpeedCase{"crouched_shift_does_not_run", {Key::c}, false, {Key::w, Key::left_shift}, {0, 0, 1.5f}},
                      SpeedCase{"zooming_shift_does_not_run", {}, true, {Key::w, Key::left_shift}, {0, 0, 4}},
                      SpeedCase{"jumping_shift_does_not_run", {Key::space}, false, {Key::w, Key::left_shift}, {0, 0, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Walking, RightMouseSetsAndClearsTheZoomFlag) {
    play_ground();
    frame_with({mouse(rg::MouseButton::right, true)});
    EXPECT_TRUE(movement().isZooming);
    // No mouse event arrives in these frames, so the flag must last for as long as the button is
    // held and not just for the frame of the press.
    step(0.1);
    EXPECT_TRUE(movement().isZooming);
    frame_with({mouse(rg::MouseButton::right, false)});
    EXPECT_FALSE(movement().isZooming);
}

TEST_F(Walking, HeldSpaceJumpsAgainOnEveryLanding) {
    play_ground();
    const float ground_y = position().y;
    press({Key::space});
    EXPECT_TRUE(movement().Jumping);
    // The press frame has already taken one step of gravity off the take-off speed: 20 - 20 * 0.02
    // = 19.6.
    EXPECT_NEAR(movement().moveDirection.y, 20.0f - 20.0f * static_cast<float>(kFrame), 1e-4f) << "twice jumpSpeed up";
    // The landing frame takes off again at once, so a jump shows as the vertical speed
    // going back up to twice jumpSpeed.
    int takeoffs = 0;
    float highest = ground_y;
    for (int i = 0; i < frames_for(4.0); ++i) {
        // Read before the frame and compared after it. Gravity only lowers this speed in the air,
        // so a rise marks a new take-off. The first jump came with the press above and isn't
        // counted.
        const float rising = movement().moveDirection.y;
        frame();
        highest = std::max(highest, position().y);
        if (movement().moveDirection.y > rising) ++takeoffs;
    }
    EXPECT_GT(highest, ground_y + 3.0f);
    EXPECT_GE(takeoffs, 4) << "jumps again on every landing while space is held";

    release({Key::space});
    // Letting go clears the flag even though the player may still be in the air; the three seconds
    // below give the last jump time to come down.
    EXPECT_FALSE(movement().Jumping);
    step(3.0);
    EXPECT_TRUE(controller().is_grounded());
    EXPECT_NEAR(position().y, ground_y, 0.05f);
}

// A tapped jump: 20 m/s up against the jump's own gravity of 20 m/s², and the controller's
// own fall while airborne: each of the frame's two ground moves speeds that fall up by 9.81 m/s²
// and moves by it, so together they pull at about four times 9.81 m/s². At 50 frames a second
// the jump peaks at 3.50 m, 0.34 s after the press, and lands well within two seconds.
TEST_F(Walking, ATappedJumpPeaksAtThreeAndAHalfMetresAfterAThirdOfASecondAndLands) {
    play_ground();
    const float ground_y = position().y;
    // Press and release take a frame each, so the player is two frames into the jump when the loop
    // begins.
    press({Key::space});
    release({Key::space});
    float highest = ground_y;
    double peak_at = 0.0;
    for (int i = 0; i < frames_for(2.0); ++i) {
        frame();
        // The strict comparison keeps the time of the first frame at the greatest height.
        if (position().y > highest) {
            highest = position().y;
            // Adds the two frames before the loop and counts frame i as finished: i = 14 gives 17
            // * 0.02 = 0.34 s.
            peak_at = (i + 3) * kFrame;
        }
    }
    EXPECT_NEAR(highest - ground_y, 3.50f, 0.05f);
    EXPECT_NEAR(peak_at, 0.34, 0.03);
    EXPECT_TRUE(controller().is_grounded());
    EXPECT_NEAR(position().y, ground_y, 0.05f);
}

struct RefusedCase {
    const char* name;
    bool crouching, zooming;
};

class JumpRefused : public Walking, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(JumpRefused, SpaceDoesNotJump) {
    play_ground();
    // The key or button stays down and gets its own frame, so the crouch or zoom is in force
    // before space is pressed.
    if (GetParam().crouching) press({Key::c});
    if (GetParam().zooming) frame_with({mouse(rg::MouseButton::right, true)});
    const float ground_y = position().y;
    press({Key::space});
    EXPECT_FALSE(movement().Jumping);
    // Half a second falls in mid-flight: a jump peaks at 0.34 s and would still be well off the
    // ground here, so one that did start can't have landed unseen.
    step(0.5);
    EXPECT_NEAR(position().y, ground_y, 0.05f);
}

// One state at a time, so each has to refuse the jump on its own.
INSTANTIATE_TEST_SUITE_P(States, JumpRefused,
                         ::testing::Values(RefusedCase{"crouching", true, false}, RefusedCase{"zooming", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Walking, CrouchLowersTheCameraAndStandingRaisesItBackToZero) {
    play_ground();
    ASSERT_EQ(camera_height(), 0.0f);
    // The crouched place, two units below the camera's standing place. The heights below are
    // local, so they run between 0 and -2.
    EXPECT_EQ(movement().cameraEndPos, glm::vec3(0, -2, 0));
    press({Key::c});
    EXPECT_TRUE(movement().isCrouching);
    EXPECT_EQ(camera_height(), 0.0f) << "the first frame eases from the standing place";
    step(0.1);  // five frames more
    // Half of the drop after five frames of easing; the later step of 0.5 s runs past the end to
    // show that the camera stays at -2.
    EXPECT_NEAR(camera_height(), -1.0f, 1e-4f);
    step(0.5);
    EXPECT_NEAR(camera_height(), -2.0f, 1e-5f);

    // The crouch switches on a press, not on holding, so the key has to go up before a second
    // press can stand the player up.
    release({Key::c});
    press({Key::c});
    EXPECT_FALSE(movement().isCrouching);
    EXPECT_NEAR(camera_height(), -2.0f, 1e-5f) << "standing up starts from the crouched height";
    step(0.1);
    EXPECT_NEAR(camera_height(), -1.0f, 1e-4f);
    step(0.2);
    // An exact comparison: the rise must end on 0 itself, not merely near it, and the checks below
    // show that the camera's arrival stops the timer.
    EXPECT_EQ(camera_height(), 0.0f);
    // Kept to see whether the timer still runs. The height alone couldn't tell, since it would
    // stay at 0 either way.
    const float lerp_time = movement().currentLerpTime2;
    step(0.5);
    EXPECT_EQ(movement().currentLerpTime2, lerp_time) << "stopped once the camera reached height 0";
    EXPECT_EQ(camera_height(), 0.0f);
}

// Ground tag and the clips it allows. Where several are listed the choice is left open, so the
// test accepts any of them and doesn't require that all turn up.
struct GroundCase {
    const char* name;
    const char* tag;
    std::vector<std::string> clips;  // the footsteps that may play; empty: none
};

class Footsteps : public Walking, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(Footsteps, GroundTagPicksTheClips) {
    play_ground(GetParam().tag);
    auto& sound = component<rg::AudioSource>("Player");
    for (int i = 0; i < 6; ++i) {
        // Clears the clip and the sound of the previous round, so a call that chose nothing can't
        // pass on what was left there.
        sound.clip = {};
        sound.stop();
        // Called directly, so the result depends on the ground under the standing player and not
        // on walking or step timing.
        movement().Footsteps();
        const auto& wanted = GetParam().clips;
        if (wanted.empty()) {
            EXPECT_FALSE(sound.clip.set()) << "no footstep on this ground";
        } else {
            EXPECT_NE(std::find(wanted.begin(), wanted.end(), sound.clip.asset), wanted.end()) << sound.clip.asset;
        }
        // Playback is checked after a frame has run, while the clip can be read right after the
        // call.
        frame();
        EXPECT_EQ(sound.is_playing(), !GetParam().clips.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Grounds, Footsteps,
                         ::testing::Values(GroundCase{"concrete", "Concrete", {"sounds/gunshot", "sounds/reload"}},
                                           GroundCase{"metal", "Metal", {"sounds/empty_click"}},
                                           GroundCase{"other_tag", "Target", {}},
                                           GroundCase{"untagged", "Untagged", {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Walking, NoFootstepsInTheAirAndJumpAndCrouchSounds) {
    play_ground();
    auto& sound = component<rg::AudioSource>("Player");
    press({Key::space});
    // About 0.2 s into a jump that peaks at 0.34 s, so the player is still on the way up.
    step(0.2);
    ASSERT_FALSE(controller().is_grounded());
    // Empties the clip first; otherwise a sound set by the jump itself could be taken for a
    // footstep.
    sound.clip = {};
    movement().Footsteps();
    EXPECT_FALSE(sound.clip.set());
    // Both calls put their clip on the same source, so each must be checked before the next one
    // replaces it.
    movement().JumpAudio();
    EXPECT_EQ(sound.clip.asset, "sounds/checkpoint_chime");
    movement().CrouchAudio();
    EXPECT_EQ(sound.clip.asset, "sounds/explosion");
}

}  // namespace
}  // namespace game::test
