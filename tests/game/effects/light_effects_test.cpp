// The light effects: the blink pulse with its strobe window, the police cycle, the strobe
// bursts, flickering and the torch key.

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render_data/lens_flare.hpp"
#include "engine/render_data/light.hpp"
#include "game/effects/blink_light.hpp"
#include "game/effects/toggle_light.hpp"
#include "effects_fixture.hpp"

namespace game::test {
namespace {

// 1/64 s adds up exactly in binary, so pulse positions land on exact phases.
constexpr double kExactFrame = 1.0 / 64.0;

// The base is given the 1/64 s frame, so a test can count frames instead of comparing rounded
// seconds: 64 frames are exactly one second and 8 frames are 0.125 s.
class LightLevel : public EffectsLevel {
protected:
    LightLevel() : EffectsLevel(kExactFrame) {}

    rg::Light& light(const std::string& path = "Lamp") { return component<rg::Light>(path); }
    // A lamp that can't be found reads as not shown. A lamp that is found must carry a LensFlare,
    // because the result of get is used directly. The lookup takes inactive objects too, unlike
    // light(), which goes through component().
    bool flare_shown(const std::string& path = "Lamp") {
        rg::GameObject* lamp = find_including_inactive(path);
        return lamp && lamp->get<rg::LensFlare>()->enabled();
    }
};

// --- BlinkLight ---

json blink_lamp(json fields) {
    // The flare to strobe sits on the lamp itself, so flare_shown() with its default path reads
    // the very flare that BlinkLight switches.
    fields["strobeFlare"] = {{"object", "Lamp"}};
    // Both curves are the straight line from (0, 0) to (1, 1), so a curve gives back its own input
    // and the expected numbers can be worked out by hand: phase 0.5 reads 0.5.
    fields["lightCurve"] = json::array({json::array({0, 0}), json::array({1, 1})});
    fields["StrobeCurve"] = json::array({json::array({0, 0}), json::array({1, 1})});
    // The component order matters: a later test switches the flare on through index 1 of this
    // list. The flare starts disabled, so seeing it shown proves that the effect did it.
    return thing("Lamp", {comp("Light", {{"range", 10}, {"intensity", 1}}),
                                        comp("LensFlare", {{"flare", "strobe"}, {"enabled", false}}),
                                        comp("BlinkLight", fields)});
}

struct PulseCase {
    int frame;          // frames run so far, of 1/64 s
    float timer;        // seconds into the pulse
    bool flare;         // strobe flare shown
    float range;        // metres
};

class BlinkPulse : public LightLevel, public ::testing::WithParamInterface<PulseCase> {};

// Each case places a lamp of its own and runs it from the start up to its own frame, so the cases
// don't depend on each other. With blinkSpeed 1 the timer in seconds is also the phase from 0 to
// 1.
TEST_P(BlinkPulse, RisesAndFallsWithTheStrobeAtTheTop) {
    // A half-cycle of 1 s is 64 frames; strobeT 60/64 puts the window's edge on a frame.
    place(json::array({blink_lamp({{"blinkSpeed", 1}, {"strobeT", 0.9375}, {"multIntensisty", 2}})}));
    const PulseCase& c = GetParam();
    step_frames(c.frame);
    const BlinkLight& blink = component<BlinkLight>("Lamp");
    EXPECT_FLOAT_EQ(blink.timer, c.timer);
    EXPECT_EQ(flare_shown(), c.flare);
    // One frame into the window the phase is 61/64 = 0.953125; less 0.9375 and times 10 that is
    // 0.15625, and times 12 it is 1.875, so the range reads 11.875. Outside the window it must be
    // back at 10.
    EXPECT_FLOAT_EQ(light().range, c.range);
    // The intensity follows the curve inside and outside the strobe window alike: 2.275 at frame
    // 60 and 2.4 at the top. The intensity of 1 that the lamp was placed with has no share in it.
    EXPECT_FLOAT_EQ(light().intensity, 0.4f + 2.0f * c.timer) << "minIntensisty + lightCurve(phase) * multIntensisty";
}

// In the window the range is 10 + StrobeCurve((phase - 0.9375) * 10) * 12 (strobeMax became
// the light's 10 m times 1.2).
INSTANTIATE_TEST_SUITE_P(
    OneAndAHalfCycles, BlinkPulse,
    ::testing::Values(PulseCase{1, 1 / 64.0f, false, 10},
                      PulseCase{59, 59 / 64.0f, false, 10},
                      PulseCase{60, 60 / 64.0f, false, 10},  // exactly strobeT: the reset wins
                      PulseCase{61, 61 / 64.0f, true, 10 + 0.15625f * 12},
                      PulseCase{64, 1, true, 10 + 0.625f * 12},  // the top; the pulse turns
                      PulseCase{65, 63 / 64.0f, true, 10 + 0.46875f * 12},
                      PulseCase{67, 61 / 64.0f, true, 10 + 0.15625f * 12},
                      PulseCase{68, 60 / 64.0f, false, 10},
                      PulseCase{128, 0, false, 10},  // dark; the pulse turns again
                      PulseCase{129, 1 / 64.0f, false, 10},
                      PulseCase{189, 61 / 64.0f, true, 10 + 0.15625f * 12}));

struct RemainderCase {
    float blinkSpeed;
    double frame;  // seconds, longer than blinkSpeed
    int frames;
    float timer;   // where the pulse stands after them
    // The timer alone can't tell a rising pulse from a falling one, so the direction is expected
    // separately.
    bool rising;
};

class BlinkRemainder : public LightLevel, public ::testing::WithParamInterface<RemainderCase> {};

TEST_P(BlinkRemainder, ALongFrameStepsByWhatIsLeftOverAHalfCycle) {
    const RemainderCase& c = GetParam();
    place(json::array({blink_lamp({{"blinkSpeed", c.blinkSpeed}})}));
    // The engine is driven directly because the frame length belongs to the case; the fixture's
    // own frame is 1/64 s, too short to pass a half-cycle.
    for (int i = 0; i < c.frames; ++i) engine.run_frame(c.frame);
    // A tolerance is needed here: 0.3 and 0.1 have no exact binary form, unlike the 1/64 s steps
    // of the pulse test.
    EXPECT_NEAR(component<BlinkLight>("Lamp").timer, c.timer, 1e-5f);
    EXPECT_EQ(component<BlinkLight>("Lamp").forward, c.rising);
}

INSTANTIATE_TEST_SUITE_P(Hitches, BlinkRemainder,
                         ::testing::Values(RemainderCase{0.25f, 0.3, 1, 0.05f, true},  // not clamped to the top
                                           RemainderCase{0.25f, 0.3, 3, 0.15f, true},
                                           RemainderCase{0.1f, 0.25, 1, 0.05f, true},  // two whole half-cycles dropped
                                           // A whole half-cycle moves nothing; resting at 0 turns the pulse.
                                           RemainderCase{0.25f, 0.25, 1, 0.0f, false}));

// A half-cycle of 0.5 s is 32 frames, so the 200 frames cover three full pulses and a little more,
// and both ends of the intensity are reached.
TEST_F(LightLevel, BlinkWithoutStrobeNeverTouchesTheRangeOrTheFlare) {
    json lamp = blink_lamp({{"blinkSpeed", 0.5}, {"withStrobe", false}});
    lamp["components"][1]["enabled"] = true;  // shown by the scene: it must stay so
    place(json::array({lamp}));
    // Both start outside the range the pulse can reach, so the first frame replaces them.
    float lowest = 100, highest = -100;
    for (int i = 0; i < 200; ++i) {
        frame();
        // The comparison is exact on purpose: a range that is never written keeps its very bits,
        // while one computed back to 10 might not.
        ASSERT_EQ(light().range, 10.0f) << "frame " << i;
        ASSERT_TRUE(flare_shown()) << "frame " << i;
        lowest = std::min(lowest, light().intensity);
        highest = std::max(highest, light().intensity);
    }
    // The dark end falls on frame 64, where the phase is back at 0 and only the minimum of 0.4 is
    // left; the top comes at frame 32 with 0.4 + 1.
    EXPECT_FLOAT_EQ(lowest, 0.4f) << "the intensity still pulses";
    EXPECT_FLOAT_EQ(highest, 1.4f);
}

TEST_F(LightLevel, BlinkWithoutALightWarnsOnceAndStaysIdle) {
    place(json::array({thing("Lamp", {comp("BlinkLight")})}));
    step_frames(10);
    EXPECT_NE(log_text().find("BlinkLight on \"Lamp\" has no Light"), std::string::npos) << log_text();
    // A timer still at 0 after ten frames shows that no pulse is running, since with a light the
    // first frame already moves it.
    EXPECT_EQ(component<BlinkLight>("Lamp").timer, 0.0f);
}

// --- PoliceLights ---

class PoliceLevel : public EffectsLevel {
protected:
    PoliceLevel() : EffectsLevel(kExactFrame) {}

    // Places `count` bars named Bar0, Bar1 and so on, each with a Red and a Blue child light that
    // start switched off. The child names repeat from bar to bar, so each bar points at its lights
    // by the full path, such as "Bar1/Red".
    void place_bars(int count) {
        json objects = json::array();
        for (int i = 0; i < count; ++i) {
            const std::string bar = "Bar" + std::to_string(i);
            // A flickerSpeed of 0.125 s is exactly 8 frames, the run length that the cycle test
            // counts.
            objects.push_back(thing(bar, {comp("PoliceLights", {{"flickerSpeed", 0.125}, {"light1", {{"object", bar + "/Red"}}},
                                                                     {"light2", {{"object", bar + "/Blue"}}}})},
                                    {{"children", json::array({thing("Red", {comp("Light", {{"enabled", false}})}),
                                                               thing("Blue", {comp("Light", {{"enabled", false}})})})}}));
        }
        place(objects);
    }
    // The path must name an existing object with a Light, because neither lookup is checked.
    bool on(const std::string& path) { return find_including_inactive(path)->get<rg::Light>()->enabled(); }
};

TEST_F(PoliceLevel, RedThenDarkThenBlueThenDarkEachForTheFlickerTime) {
    place_bars(1);
    // Counts the frames until red lights. The longest wait of 0.1 s is 6.4 frames, so 7, and one
    // more for the frame that starts it makes 8; the shortest, 0.01 s, is over within one frame,
    // which makes 2.
    int first = 0;
    // The state is tested before each step, so the loop leaves the level standing on the first red
    // frame, where the cycle check begins.
    while (!on("Bar0/Red")) {
        ASSERT_FALSE(on("Bar0/Blue"));
        frame();
        ++first;
        ASSERT_LE(first, 8) << "the random start is at most 0.1 s (the first frame starts it)";
    }
    EXPECT_GE(first, 2) << "and at least 0.01 s";
    // From here on, runs of 8 frames (0.125 s): red, dark, blue, dark, three times over.
    const char* expected = "RdBd";
    for (int cycle = 0; cycle < 3; ++cycle)
        for (int part = 0; part < 4; ++part)
            for (int i = 0; i < 8; ++i) {
                // The letter d matches neither R nor B, so in the dark parts both comparisons
                // demand that the lights are off.
                const char want = expected[part];
                ASSERT_EQ(on("Bar0/Red"), want == 'R') << "cycle " << cycle << " part " << part << " frame " << i;
                ASSERT_EQ(on("Bar0/Blue"), want == 'B') << "cycle " << cycle << " part " << part << " frame " << i;
                // The step comes after the checks because the first red frame has already been
                // run; stepping first would shift every run of eight by one frame.
                frame();
            }
}

// Each bar draws its own random start, so six bars placed together shouldn't all light on the same
// frame.
TEST_F(PoliceLevel, SeveralBarsStartOutOfStep) {
    place_bars(6);
    std::set<int> starts;
    // -1 stands for a bar whose red light hasn't been seen yet; after that its first frame is kept
    // and not overwritten.
    std::vector<int> start(6, -1);
    // Eight frames are enough for the longest possible start, so a bar still at -1 afterwards has
    // failed.
    for (int f = 0; f < 8; ++f) {
        frame();
        for (int bar = 0; bar < 6; ++bar)
            if (start[static_cast<std::size_t>(bar)] < 0 && on("Bar" + std::to_string(bar) + "/Red"))
                start[static_cast<std::size_t>(bar)] = f;
    }
    for (int s : start) {
        EXPECT_GE(s, 0);
        starts.insert(s);
    }
    // Two different starts are enough to ask for: the random waits fall on only a few possible
    // frames, so some of the six bars may well share one.
    EXPECT_GE(starts.size(), 2u);
}

// --- StrobeLight ---

struct BurstCase {
    const char* name;
    int pulses;
    std::vector<int> runs;  // lengths of alternating dark and flare runs of 1/64 s frames, dark first
};

class StrobeBursts : public LightLevel, public ::testing::WithParamInterface<BurstCase> {};

// The test squeezes the flare's state over time into run lengths and compares the whole list, so
// the length, number and order of the pulses are all checked together.
TEST_P(StrobeBursts, DarkForTheDelayThenPulsesOneFrameApart) {
    const BurstCase& c = GetParam();
    // 2 s dark is 128 frames; a 0.25 s pulse shows for 15 frames and ends on the 16th.
    place(json::array({thing("Lamp", {comp("Light"), comp("LensFlare", {{"flare", "strobe"}, {"enabled", false}}),
                                      comp("StrobeLight", {{"pulses", c.pulses}, {"delayPulse", 0.25},
                                                                {"delayBetweenPulses", 2}, {"strobeFlare", {{"object", "Lamp"}}}})})}));
    std::vector<int> runs;
    bool shown = false;
    int length = 0;
    int total = 0;
    // The run lasts exactly as long as the expected runs together; for the single pulse that is
    // 128 + 15 + 129 + 15 + 129 + 15 = 431 frames.
    for (int r : c.runs) total += r;
    for (int i = 0; i < total; ++i) {
        frame();
        if (flare_shown() != shown) {
            // The finished run is stored before this frame is counted, so the frame on which the
            // flare changes belongs to the new run. As `shown` starts false, the first stored run
            // is the dark one.
            runs.push_back(length);
            shown = !shown;
            length = 0;
        }
        ++length;
    }
    // The last run ends with the loop and not with a change, so it has to be stored by hand.
    runs.push_back(length);
    EXPECT_EQ(runs, c.runs);
}

// The later delays read 129 and not 128 because the frame that ends the last pulse is dark
// already, and the 128 frames of delay follow it. Between the pulses of one burst that single dark
// frame is the whole gap.
INSTANTIATE_TEST_SUITE_P(
    Pulses, StrobeBursts,
    ::testing::Values(BurstCase{"one", 1, {128, 15, 129, 15, 129, 15}},
                      BurstCase{"three", 3, {128, 15, 1, 15, 1, 15, 129, 15, 1, 15, 1, 15}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- LightFlickering ---

struct FlickerCase {
    const char* name;
    float minWait, maxWait;  // seconds
    int fewest, most;        // frames of 1/64 s between two toggles
};

class Flicker : public LightLevel, public ::testing::WithParamInterface<FlickerCase> {};

// The intervals are measured from toggle to toggle, so the check works for fixed and random waits
// without knowing when the first wait began.
TEST_P(Flicker, TogglesAfterAWaitBetweenTheBounds) {
    const FlickerCase& c = GetParam();
    place(json::array({thing("Lamp", {comp("Light"), comp("LightFlickering", {{"minWaitTime", c.minWait},
                                                                                         {"maxWaitTime", c.maxWait}})})}));
    frame();
    bool was = light().enabled();
    int since = 0, toggles = 0;
    for (int i = 0; i < 400; ++i) {
        frame();
        ++since;
        if (light().enabled() == was) continue;
        was = !was;
        // The first toggle only starts the measuring: counting began partway through a wait, so
        // the interval before it says nothing about the bounds.
        if (toggles++ > 0) {
            EXPECT_GE(since, c.fewest) << "frame " << i;
            EXPECT_LE(since, c.most) << "frame " << i;
        }
        since = 0;
    }
    // Guards against a light that hardly ever toggles, which the interval checks alone would let
    // pass. With waits of at most 16 frames, 400 frames hold 25 of them; one is taken off for the
    // part waits at the ends, which leaves 24.
    EXPECT_GE(toggles, 400 / c.most - 1);
}

INSTANTIATE_TEST_SUITE_P(Waits, Flicker,
                         ::testing::Values(FlickerCase{"NoWaitTogglesEveryFrame", 0, 0, 1, 1},
                                           FlickerCase{"FixedWait", 0.125f, 0.125f, 8, 8},
                                           FlickerCase{"RandomWait", 0.0625f, 0.25f, 4, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- toggleLight ---

TEST_F(LightLevel, ReturnSwitchesTheTorchOnAndOff) {
    // The torch starts inactive, so the test looks it up with find_including_inactive throughout.
    place(json::array({thing("Torch", {comp("Light")}, {{"active", false}}),
                       thing("Player", {comp("toggleLight", {{"playerLight", {{"object", "Torch"}}}})})}));
    frame();
    // The reference is kept over the whole test so that lightOn can be compared with the torch's
    // active state after each press; the two must change together.
    const toggleLight& toggle = component<toggleLight>("Player");
    ASSERT_FALSE(toggle.lightOn);
    press(rg::Key::return_key);
    EXPECT_TRUE(find_including_inactive("Torch")->active_self());
    EXPECT_TRUE(toggle.lightOn);
    step_frames(5);
    EXPECT_TRUE(find_including_inactive("Torch")->active_self()) << "a held or released key changes nothing";
    press(rg::Key::return_key);
    EXPECT_FALSE(find_including_inactive("Torch")->active_self());
    EXPECT_FALSE(toggle.lightOn);
    // The torch is off at this point, so a toggle that took any key would switch it on and be
    // noticed.
    press(rg::Key::space);
    EXPECT_FALSE(find_including_inactive("Torch")->active_self()) << "only Return";
}

}  // namespace
}  // namespace game::test
