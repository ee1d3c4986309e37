// Repeated hits, note sequences and seamless loops in sound descriptions: what the music and
// ambience descriptions are built from.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/sound_description.hpp"

namespace rg::test {
namespace {

// Looks at samples from `from` up to but not including `to`, and stops at the end of the clip. A
// window wholly past the end gives 0, the same as silence.
float peak_in(const std::vector<float>& s, std::size_t from, std::size_t to) {
    float p = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

// A sine rises through zero once per cycle, so the count divided by the window's seconds is its
// frequency: 50 in half a second means 100 Hz. Unlike peak_in it doesn't stop at the end of the
// clip, so `to` must not exceed its size.
int rising_zero_crossings(const std::vector<float>& s, std::size_t from, std::size_t to) {
    int n = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n;
}

TEST(SoundSequence, ARepeatedLayerSoundsAtEachHitAndIsSilentBetween) {
    // 8000 Hz: a 0.05 s click every 0.25 s from 0.1 s, four hits (0.1, 0.35, 0.6, 0.85).
    AudioClipResult r = synthesize_sound(R"({"sound": "Tick", "length": 1, "sample_rate": 8000, "layers": [
        {"wave": "square", "freq": 400, "start": 0.1, "duration": 0.05, "repeat": {"every": 0.25, "count": 3}}]})",
                                         "t");
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& s = r.clip->samples;
    // Times are in seconds. The count includes the first hit, so 3 gives hits at 0.1, 0.35 and
    // 0.6. Windows keep about a millisecond away from the edges: the first click covers samples
    // 800 to 1199, the window on it ends at 1192 and the silent one after it starts at 1208.
    const struct {
        double from, to;
        bool sounding;
    } windows[] = {{0.0, 0.099, false}, {0.1, 0.149, true},  {0.151, 0.349, false}, {0.35, 0.399, true},
                   {0.6, 0.649, true},  {0.651, 1.0, false}};  // count 3: no fourth hit at 0.85
    for (const auto& w : windows) {
        const float p = peak_in(s, static_cast<std::size_t>(w.from * 8000), static_cast<std::size_t>(w.to * 8000));
        // A square wave stays near its full level for as long as it sounds, so half scale tells a
        // click from a gap.
        EXPECT_EQ(p > 0.5f, w.sounding) << w.from << " .. " << w.to << " peak " << p;
    }
}

TEST(SoundSequence, WithoutACountHitsRepeatUntilTheEndAndTheLastIsCutOff) {
    AudioClipResult r = synthesize_sound(R"({"sound": "Tick", "length": 1, "sample_rate": 8000, "layers": [
        {"wave": "square", "freq": 400, "duration": 0.1, "repeat": {"every": 0.3}}]})",
                                         "t");
    ASSERT_TRUE(r.ok()) << r.error;
    // Repeats fill the given length and don't extend it: one second at 8000 Hz.
    ASSERT_EQ(r.clip->frames(), 8000u);
    // Hits at 0, 0.3, 0.6 and 0.9; the last runs to the end of the clip.
    EXPECT_GT(peak_in(r.clip->samples, 7200, 8000), 0.5f);
    // The third hit covers samples 4800 to 5599 and the fourth starts at 7200. In between the
    // output must be exactly 0, not just quiet.
    EXPECT_EQ(peak_in(r.clip->samples, 6880, 7190), 0.0f);
}

TEST(SoundSequence, NotesGiveEachHitItsFrequencyCyclingWithZeroAsARest) {
    // Half-second hits of 100, rest, 200 Hz, then 100 Hz again as the notes cycle.
    AudioClipResult r = synthesize_sound(R"({"sound": "Tune", "length": 2, "sample_rate": 8000, "layers": [
        {"wave": "sine", "notes": [100, 0, 200], "duration": 0.5, "repeat": {"every": 0.5}}]})",
                                         "t");
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& s = r.clip->samples;
    // Half a second of 100 Hz has 50 cycles. The tolerance of one covers a crossing that falls on
    // the window's edge.
    EXPECT_NEAR(rising_zero_crossings(s, 0, 4000), 50, 1);
    // The rest takes up its whole half second, so the 200 Hz note still starts at sample 8000.
    EXPECT_EQ(peak_in(s, 4001, 7999), 0.0f);
    EXPECT_NEAR(rising_zero_crossings(s, 8000, 12000), 100, 1);
    // The fourth hit has index 3, and 3 modulo the 3 notes is 0, the first note again.
    EXPECT_NEAR(rising_zero_crossings(s, 12000, 16000), 50, 1);
}

TEST(SoundSequence, EachHitHasItsOwnEnvelope) {
    AudioClipResult r = synthesize_sound(R"({"sound": "Kick", "length": 1, "sample_rate": 8000, "layers": [
        {"wave": "sine", "freq": 100, "envelope": {"attack": 0.001, "decay": 0.2}, "repeat": {"every": 0.5}}]})",
                                         "t");
    ASSERT_TRUE(r.ok()) << r.error;
    // Without its own envelope the second hit would start from where the first one died (silence).
    EXPECT_GT(peak_in(r.clip->samples, 4000, 4400), 0.5f);
    // The first hit has to die away fully before sample 4000, where the second starts; otherwise
    // the check above could be met by its tail.
    EXPECT_EQ(peak_in(r.clip->samples, 3000, 3990), 0.0f);
}

TEST(SoundSequence, ALoopCrossfadeJoinsTheEndToTheStartWithoutAStep) {
    // Over 2 s the sine makes 74.6 cycles, so it stops at about sin(0.6 of a turn) = -0.59 while
    // it started at 0. That is the jump the crossfade has to hide.
    const std::string plain = R"({"sound": "Wind", "length": 2, "sample_rate": 8000, "layers": [
        {"wave": "noise", "gain": 0.2, "lowpass": 300}, {"wave": "sine", "freq": 37.3}]})";
    std::string looped = plain;
    // Both descriptions differ in this one member, so any difference between the clips comes from
    // the crossfade.
    looped.insert(looped.find("\"layers\""), "\"loop_crossfade\": 0.5, ");
    AudioClipResult a = synthesize_sound(plain, "a");
    AudioClipResult b = synthesize_sound(looped, "b");
    ASSERT_TRUE(a.ok() && b.ok()) << a.error << b.error;
    // The crossfade must not change the length, or the loop would drift from its nominal 2 s.
    ASSERT_EQ(b.clip->frames(), 16000u);
    const auto step = [](const std::vector<float>& s) { return std::fabs(s.front() - s.back()); };
    // Neighbouring samples of this bed differ by a few hundredths; the plain clip's seam jumps.
    float largest_inner_step = 0;
    // The seam is held against the clip's own largest step, so the test needs no fixed limit that
    // depends on the noise.
    for (std::size_t i = 1; i < b.clip->samples.size(); ++i)
        largest_inner_step = std::max(largest_inner_step, std::fabs(b.clip->samples[i] - b.clip->samples[i - 1]));
    // Shows that the plain clip does jump; without this the next check could pass on a bed that
    // never had a seam.
    EXPECT_GT(step(a.clip->samples), 0.2f);
    EXPECT_LE(step(b.clip->samples), largest_inner_step);
    // Past the crossfade the clip is what it was.
    EXPECT_EQ(a.clip->samples[8000], b.clip->samples[8000]);
}

TEST(SoundSequence, BadRepeatsNotesAndCrossfadesAreRefusedWithThePlaceAndTheReason) {
    // Each layer is put into the same one-second description at 8000 Hz, so an interval of 0.0001
    // without a count would mean 10000 hits, over the limit of 4096. A note of 0 is within range
    // because it is a rest.
    const struct {
        std::string layer;
        std::string message;
    } cases[] = {
        {R"({"wave": "sine", "freq": 1, "repeat": {"count": 2}})", "d: /layers/0/repeat: missing member 'every'"},
        {R"({"wave": "sine", "freq": 1, "repeat": {"every": 0}})", "d: /layers/0/repeat/every: must lie in (0, 30]"},
        {R"({"wave": "sine", "freq": 1, "repeat": {"every": 1, "count": 0}})",
         "d: /layers/0/repeat/count: must lie in [1, 4096]"},
        {R"({"wave": "sine", "freq": 1, "repeat": {"every": 1, "count": 1.5}})",
         "d: /layers/0/repeat/count: expected an integer, found a number"},
        {R"({"wave": "sine", "freq": 1, "repeat": {"every": 1, "times": 2}})",
         "d: /layers/0/repeat/times: unknown member 'times'"},
        {R"({"wave": "sine", "freq": 1, "repeat": {"every": 0.0001}})",
         "d: /layers/0/repeat/every: repeats more than 4096 times; give a count"},
        {R"({"wave": "sine", "freq": 1, "notes": [1]})", "d: /layers/0/notes: a layer takes freq or notes, not both"},
        {R"({"wave": "noise", "notes": [1]})", "d: /layers/0/notes: noise takes no notes"},
        {R"({"wave": "sine", "notes": []})", "d: /layers/0/notes: a layer has 1 to 1024 notes"},
        {R"({"wave": "sine", "notes": 440})", "d: /layers/0/notes: expected an array, found a number"},
        {R"({"wave": "sine", "notes": [440, -1]})", "d: /layers/0/notes/1: must lie in [0, 4000]"},
        {R"({"wave": "sine", "notes": [440, "a"]})", "d: /layers/0/notes/1: expected a number, found a string"},
    };
    for (const auto& c : cases) {
        AudioClipResult r =
            synthesize_sound(R"({"sound": "S", "length": 1, "sample_rate": 8000, "layers": [)" + c.layer + "]}", "d");
        EXPECT_FALSE(r.ok()) << c.layer;
        EXPECT_EQ(r.error, c.message);
    }
    // Stands apart from the table because the crossfade belongs to the whole description, not to a
    // layer.
    AudioClipResult fade = synthesize_sound(
        R"({"sound": "S", "length": 1, "loop_crossfade": 0.6, "layers": [{"wave": "noise"}]})", "d");
    EXPECT_EQ(fade.error, "d: /loop_crossfade: must lie in [0, 0.5]");
}

}  // namespace
}  // namespace rg::test
