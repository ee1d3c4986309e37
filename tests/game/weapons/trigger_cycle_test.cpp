// The trigger cycle the four key-driven weapons share: cadence at several frame rates, the
// clip and outside read-outs across a refill, and each weapon's own refill.

#include <string>
#include <vector>

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/audio_source.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/object/game_object.hpp"
#include "key_weapons_fixture.hpp"

namespace game::test {
namespace {

// Rifle, launcher and flame thrower must be the shown weapon to fire from the fire key; the
// thrower is pulled directly, whatever weapon is shown.
enum class Kind { rifle, thrower, flame, launcher };

// The interval is in whole frames, so a row ties a frame rate to a cadence: the flame's 4 frames
// at 30 fps and 16 at 120 fps are both about 0.133 s.
struct CadenceCase {
    const char* name;
    Kind kind;
    int clip;
    int total;
    double fps;         ///< frames a second the trigger is held at
    int framesPerShot;  ///< frames from one shot to the next while held
};

class TriggerCadence : public KeyWeaponsRig, public ::testing::WithParamInterface<CadenceCase> {};

/// The rounds a weapon has fired so far, as its `totalRounds` fell.
int fired(ClipWeapon& w, int total) { return total - w.totalRounds; }

// Records the frame index of each shot and compares neighbours, so a delay before the first shot
// does not matter, while a single early or late shot fails.
TEST_P(TriggerCadence, AHeldTriggerFiresOncePerFireRateCountedInTicks) {
    const CadenceCase& c = GetParam();
    const std::string rounds = R"("totalRounds": )" + std::to_string(c.total) + R"(, "roundsPerClip": )" +
                               std::to_string(c.clip);
    if (c.kind == Kind::thrower) make_rig(rounds, rounds, rounds, rounds);
    else make_rig(rounds, rounds, rounds, rounds);
    // The rifle is the weapon shown at the start, so only the flame thrower has to be selected
    // here.
    if (c.kind == Kind::flame) inventory().SetWeapon(2);
    ClipWeapon& w = c.kind == Kind::rifle ? static_cast<ClipWeapon&>(rifle())
                    : c.kind == Kind::flame ? static_cast<ClipWeapon&>(flamer())
                                            : static_cast<ClipWeapon&>(thrower());
    const double dt = 1.0 / c.fps;
    for (int i = 0; i < 20; ++i) frame_of(dt);  // settle: the weapon's first frame has run long ago

    std::vector<int> shotFrames;
    if (c.kind != Kind::thrower) fire(true);
    // Room for six intervals and two spare frames. With 7 frames a shot that is 44 frames and at
    // most seven shots, far from emptying a clip of 30, so no reload disturbs the spacing.
    for (int f = 0; f < c.framesPerShot * 6 + 2; ++f) {
        if (c.kind == Kind::thrower) w.PullTrigger();  // as a Left Shift held would, every frame
        // Read after the pull and before the frame: a pull only asks for a shot, and the rounds
        // fall while the frame runs.
        const int before = fired(w, c.total);
        frame_of(dt);
        if (fired(w, c.total) > before) shotFrames.push_back(f);
    }
    // With fewer than two shots the comparison below would have nothing to compare and would pass.
    ASSERT_GE(shotFrames.size(), 5u) << log_text();
    for (std::size_t i = 1; i < shotFrames.size(); ++i)
        EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], c.framesPerShot) << "between shots " << i - 1 << " and " << i;
}

// The flame rows span four frame rates with one interval in seconds: 4/30, 6/45, 8/60 and 16/120.
// The rifle and the thrower take 7 frames at 50 fps, which is 0.14 s.
INSTANTIATE_TEST_SUITE_P(
    KeyWeapons, TriggerCadence,
    ::testing::Values(CadenceCase{"rifle_one_frame_per_physics_step", Kind::rifle, 30, 100, 50, 7},
                      CadenceCase{"thrower_at_50_fps", Kind::thrower, 30, 100, 50, 7},
                      CadenceCase{"flame_at_30_fps", Kind::flame, 50, 120, 30, 4},
                      CadenceCase{"flame_at_45_fps", Kind::flame, 50, 120, 45, 6},
                      CadenceCase{"flame_at_60_fps", Kind::flame, 50, 120, 60, 8},
                      CadenceCase{"flame_at_120_fps", Kind::flame, 50, 120, 120, 16}),
    [](const ::testing::TestParamInfo<CadenceCase>& info) { return std::string(info.param.name); });

// Adds the burst helper to the rig; the table of read-outs and the single tests below share it.
class TriggerCycle : public KeyWeaponsRig {
protected:
    /// Holds fire for `shots` shots of the shown weapon (or the thrower), then lets go.
    void shoot(ClipWeapon& w, int shots, bool viaThrower = false) {
        // totalRounds counts the clip and the rounds outside it together, so a refill during the
        // burst leaves it alone and the target stays valid across several clips.
        const int target = w.totalRounds - shots;
        if (!viaThrower) fire(true);
        // The frame limit turns a weapon that stops firing into a failed check below instead of an
        // endless loop.
        for (int i = 0; i < 2000 && w.totalRounds > target; ++i) {
            if (viaThrower) w.PullTrigger();
            frame();
        }
        if (!viaThrower) fire(false);
        // One frame with the trigger released, so that the check also catches a shot fired after
        // letting go.
        frame();
        // A fatal failure leaves this helper only; the calling test carries on.
        ASSERT_EQ(w.totalRounds, target) << log_text();
    }
};

// The read-outs "clip/outside" of a weapon fired in bursts: after each burst (and the refill it
// may start, however long that takes) the pair the level manager shows.
struct ReadoutCase {
    const char* name;
    Kind kind;
    int clip, total;
    std::vector<std::pair<int, const char*>> after;  ///< rounds fired so far, the read-out then
};

class TriggerReadout : public TriggerCycle, public ::testing::WithParamInterface<ReadoutCase> {};

// Runs one weapon through its bursts without rebuilding the rig, so each read-out depends on the
// refills before it.
TEST_P(TriggerReadout, ClipAndOutsideAfterEachBurst) {
    const ReadoutCase& c = GetParam();
    // The same rounds go to all four weapons, so the row's numbers hold whichever one is picked.
    const std::string rounds = R"("totalRounds": )" + std::to_string(c.total) + R"(, "roundsPerClip": )" +
                               std::to_string(c.clip);
    make_rig(rounds, rounds, rounds, rounds);
    if (c.kind == Kind::flame) inventory().SetWeapon(2);
    if (c.kind == Kind::launcher) inventory().SetWeapon(1);
    ClipWeapon& w = c.kind == Kind::rifle      ? static_cast<ClipWeapon&>(rifle())
                    : c.kind == Kind::flame    ? static_cast<ClipWeapon&>(flamer())
                    : c.kind == Kind::launcher ? static_cast<ClipWeapon&>(launcher())
                                               : static_cast<ClipWeapon&>(thrower());
    step(0.5);
    int firedSoFar = 0;
    for (const auto& [shots, want] : c.after) {
        // The table's counts are cumulative: entries 10 and 30 fire 10 rounds, then 20 more. An
        // entry of 0 reads the untouched weapon.
        if (shots > firedSoFar) shoot(w, shots - firedSoFar, c.kind == Kind::thrower);
        firedSoFar = shots;
        for (int i = 0; i < 500 && w.reloading; ++i) frame();  // a timed refill ends
        EXPECT_EQ(readout(w), want) << "after " << shots << " rounds";
    }
    if (c.kind == Kind::thrower) EXPECT_EQ(live("Ball"), 1 + firedSoFar) << "the parked template and one clone a throw";
}

// A refill takes a clip's worth or whatever is left. The rifle's 100 rounds go 30/70, 30/40,
// 30/10, 10/0 and end at 0/0; the flame's 120 go 50/70, 50/20, 20/0, 0/0. With 12 rounds and a
// clip of 30, the clip starts with 12 and nothing is outside.
INSTANTIATE_TEST_SUITE_P(
    KeyWeapons, TriggerReadout,
    ::testing::Values(
        ReadoutCase{"rifle_30_of_100", Kind::rifle, 30, 100, {{0, "30/70"}, {10, "20/70"}, {30, "30/40"}, {100, "0/0"}}},
        ReadoutCase{"thrower_30_of_100", Kind::thrower, 30, 100, {{0, "30/70"}, {10, "20/70"}, {30, "30/40"}}},
        ReadoutCase{"flame_50_of_120", Kind::flame, 50, 120, {{0, "50/70"}, {49, "1/70"}, {50, "50/20"}, {120, "0/0"}}},
        ReadoutCase{"launcher_1_of_4", Kind::launcher, 1, 4, {{0, "1/3"}, {1, "1/2"}, {3, "1/0"}, {4, "0/0"}}},
        ReadoutCase{"thrower_1_of_4", Kind::thrower, 1, 4, {{0, "1/3"}, {1, "1/2"}, {4, "0/0"}}},
        ReadoutCase{"a_clip_larger_than_the_rounds_holds_them_all", Kind::rifle, 30, 12, {{0, "12/0"}, {12, "0/0"}}}),
    [](const ::testing::TestParamInfo<ReadoutCase>& info) { return std::string(info.param.name); });

// The last shot starts the reload without another pull. Rounds move into the clip only when the
// sound ends, so the read-out passes through 0/70 on its way to 30/40.
TEST_F(TriggerCycle, TheRiflesLastShotOfAClipStartsItsReloadAndTheClipReadsEmptyMeanwhile) {
    make_rig();
    step(0.5);
    shoot(rifle(), 30);
    EXPECT_TRUE(rifle().reloading) << "the 30th shot starts the reload";
    EXPECT_EQ(readout(rifle()), "0/70");
    step(sound_length("sounds/reload") + 0.05);
    EXPECT_FALSE(rifle().reloading);
    EXPECT_EQ(readout(rifle()), "30/40");
}

TEST_F(TriggerCycle, AThrowerWithOneRoundAClipThrowsAtItsFireRateUntilTheRoundsAreSpentThenClicks) {
    // The arguments go to the rifle, the launcher, the flame thrower and the thrower, in that
    // order, so the thrower has the five rounds.
    make_rig(R"("totalRounds": 100, "roundsPerClip": 30)", R"("totalRounds": 4, "roundsPerClip": 1)",
             R"("totalRounds": 120, "roundsPerClip": 50)", R"("totalRounds": 5, "roundsPerClip": 1)");
    step(0.5);
    std::vector<int> throws;
    int clicks = 0;
    // Five throws 7 frames apart take about 30 frames; the rest leave time for at least three
    // clicks at the same interval.
    for (int f = 0; f < 60; ++f) {
        thrower().PullTrigger();
        const int before = thrower().totalRounds;
        // A click shows up as an extra audio source under the thrower. Frames with a throw take
        // the other branch, so a throw's own sound is not counted as a click.
        const std::size_t sourcesBefore = object("Player/Head/Thrower").get_all_in_children<rg::AudioSource>().size();
        frame();
        if (thrower().totalRounds < before) {
            throws.push_back(f);
            // The one-round clip is refilled in the frame of the throw: with 4 rounds left the
            // read-out is 1/3, and after the last it is 0/0.
            EXPECT_EQ(readout(thrower()), thrower().totalRounds > 0 ? "1/" + std::to_string(thrower().totalRounds - 1) : "0/0");
        } else if (object("Player/Head/Thrower").get_all_in_children<rg::AudioSource>().size() > sourcesBefore) {
            ++clicks;
        }
    }
    ASSERT_EQ(throws.size(), 5u);
    for (std::size_t i = 1; i < throws.size(); ++i) EXPECT_EQ(throws[i] - throws[i - 1], 7);
    EXPECT_EQ(live("Ball"), 1 + 5);
    EXPECT_GE(clicks, 3) << "an empty thrower clicks once per fireRate while held";
}

TEST_F(TriggerCycle, ASecondThrowSoonAfterTheFirstIsTurnedYetFliesStraightAlongTheLaunchPoint) {
    make_rig();
    step(0.5);
    thrower().PullTrigger();
    frame();
    // One frame has already run since the first pull, so taking it off puts the second pull 0.3 s
    // after the first.
    step(0.3 - kFrame);
    thrower().PullTrigger();
    frame();
    ASSERT_EQ(thrower().totalRounds, 98);
    std::vector<rg::GameObject*> balls;
    for (rg::GameObject* root : roots_named("Ball")) balls.push_back(root);
    ASSERT_EQ(balls.size(), 2u) << "two clones at the root";
    // The launch point's rotation is the reference; multiplying by its inverse leaves just the
    // extra turn each ball was given.
    const glm::quat straight = object("Player/Head/Spawn").transform().rotation();
    const float firstTurn = glm::degrees(glm::angle(glm::inverse(straight) * balls[0]->transform().rotation()));
    const float secondTurn = glm::degrees(glm::angle(glm::inverse(straight) * balls[1]->transform().rotation()));
    EXPECT_NEAR(firstTurn, 0.0f, 1e-3f) << "the first throw has no rapid-fire spread";
    EXPECT_GT(secondTurn, 1e-3f);
    // The limit is about 2.6 degrees, the length of a turn of 1.5 degrees on each of three axes.
    EXPECT_LE(secondTurn, 1.5f * std::sqrt(3.0f) + 1e-3f);
    for (rg::GameObject* ball : balls) {
        const glm::vec3 v = ball->get<rg::RigidBody>()->velocity();
        // A dot product above 0.99999 means less than about 0.26 degrees off the axis, so the
        // spread turns the ball and not its path.
        EXPECT_GT(glm::dot(glm::normalize(v), glm::vec3(0, 0, 1)), 0.99999f) << "along the launch point's forward";
    }
}

TEST_F(TriggerCycle, AFlameThrowerRefillsWithinTheDrainingFrameAndGoesOutWhenTheRoundsAreSpent) {
    make_rig();
    inventory().SetWeapon(2);
    step(0.5);
    rg::GameObject* flame = find_including_inactive("Player/Head/Flamer/Flame");
    EXPECT_EQ(readout(flamer()), "50/70");
    fire(true);
    int drains = 0;
    // Ends on the count of drains, with the frame limit as a stop if the flame dies early. The
    // trigger is held throughout, so the refills happen while firing.
    for (int f = 0; f < 2000 && drains < 120; ++f) {
        const int before = flamer().totalRounds;
        frame();
        if (flamer().totalRounds < before) {
            ++drains;
            // The 50th drain empties the first clip with 70 rounds left; 50 go in and 20 stay
            // outside.
            if (drains == 50) EXPECT_EQ(readout(flamer()), "50/20") << "refilled in the frame of the 50th drain";
            // The 120th drain is left out, because the flame goes out at the pull after it.
            if (drains < 120) EXPECT_TRUE(flame->active_self()) << "the flame stays on through the refill, drain " << drains;
        }
    }
    ASSERT_EQ(drains, 120);
    step(0.3);  // the next pull finds the clip dry
    EXPECT_FALSE(flame->active_self());
    EXPECT_EQ(readout(flamer()), "0/0");
    fire(false);
    frame();
    // Letting go of a dry weapon must not bring the flame back.
    EXPECT_FALSE(flame->active_self());
}

TEST_F(TriggerCycle, ReleasingTheFlameHidesItInTheSameFrameAndReloadDoesNothing) {
    make_rig();
    inventory().SetWeapon(2);
    step(0.5);
    rg::GameObject* flame = find_including_inactive("Player/Head/Flamer/Flame");
    fire(true);
    step(0.3);
    EXPECT_TRUE(flame->active_self());
    // Read before the release, so the final comparison also shows that the releasing frame drains
    // nothing.
    const int clip = flamer().roundsInClip;
    // A full clip would make the check after the reload key meaningless.
    EXPECT_LT(clip, 50);
    fire(false);
    frame();
    EXPECT_FALSE(flame->active_self());
    tap(rg::Key::r);
    step(0.5);
    EXPECT_EQ(flamer().roundsInClip, clip) << "a part-used clip refills only when it runs empty";
}

TEST_F(TriggerCycle, TheLaunchersReloadLastsItsSoundAndPullsDuringItDoNothing) {
    make_rig();
    inventory().SetWeapon(1);
    step(0.5);
    const float reload = sound_length("sounds/reload");
    // The reload has to span many frames, or the held trigger would hardly be tried during it.
    ASSERT_GT(reload, 0.3f);
    fire(true);
    frame();  // the controller arms the trigger
    frame();  // the launcher fires
    // One is the template, the other the rocket in flight.
    EXPECT_EQ(live("Rocket"), 2) << "one rocket launched";
    EXPECT_TRUE(launcher().reloading);
    EXPECT_EQ(readout(launcher()), "0/3");
    const double started = now();
    while (launcher().reloading && now() - started < 10) frame();
    // Let go before another frame runs; the launcher has a round again and a held trigger would
    // fire it.
    fire(false);
    EXPECT_EQ(live("Rocket"), 2) << "no launch while reloading";
    // Start and end are both seen at frame boundaries, hence the margin of two frames.
    EXPECT_NEAR(now() - started, reload, 2 * kFrame);
    EXPECT_EQ(readout(launcher()), "1/2");
}

TEST_F(TriggerCycle, TheLaunchersReloadKeyDoesNothing) {
    // A clip of 3 is still part full after one shot, so it starts no reload by itself and the key
    // would have something to refill.
    make_rig(R"("totalRounds": 100, "roundsPerClip": 30)", R"("totalRounds": 10, "roundsPerClip": 3)");
    inventory().SetWeapon(1);
    step(0.5);
    fire(true);
    frame();
    frame();
    fire(false);
    step(0.2);
    EXPECT_EQ(readout(launcher()), "2/7");
    tap(rg::Key::r);
    // Long enough to tell a reload from none: it would show as still running or as a changed
    // read-out.
    step(1.5);
    EXPECT_FALSE(launcher().reloading);
    EXPECT_EQ(readout(launcher()), "2/7");
}

}  // namespace
}  // namespace game::test
