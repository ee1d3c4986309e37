// The missions' music, ambience and voice as they ship: every one loads, stays below full scale
// without an offset, the loops join without a click, and a voice line plays through a source.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio_fixture.hpp"

namespace rg::test {
namespace {

// Filled in one pass by levels_of and read by both clip tests. The mean keeps its sign, so it
// shows a constant offset that peak and rms can't tell apart from sound. All three stay 0 for a
// clip without samples.
struct Levels {
    float peak = 0;
    double mean = 0;
    double rms = 0;
};

// Treats the samples of all channels as one run. The sums are doubles because a long clip adds up
// hundreds of thousands of small values, where a float would lose the small ones. Samples 0.5 and
// -0.5 give a peak of 0.5, a mean of 0 and an rms of 0.5.
Levels levels_of(const AudioClip& clip) {
    Levels l;
    double sum = 0, squares = 0;
    for (float s : clip.samples) {
        l.peak = std::max(l.peak, std::fabs(s));
        sum += s;
        squares += static_cast<double>(s) * s;
    }
    // Counting at least one sample keeps the divisions below defined for an empty clip.
    const auto n = static_cast<double>(std::max<std::size_t>(1, clip.samples.size()));
    l.mean = sum / n;
    l.rms = std::sqrt(squares / n);
    return l;
}

/// The median step between neighbouring samples: what a seam's step is measured against.
float median_step(const AudioClip& clip) {
    // The clip must have two samples or more, so that there is at least one step to pick from.
    std::vector<float> steps;
    for (std::size_t i = 1; i < clip.samples.size(); ++i) steps.push_back(std::fabs(clip.samples[i] - clip.samples[i - 1]));
    // Puts just the middle element in its sorted place, which is cheaper than a full sort. With an
    // even count it is the upper of the two middle ones: 0.1, 0.2, 0.3, 0.4 gives 0.3.
    std::nth_element(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(steps.size() / 2), steps.end());
    return steps[steps.size() / 2];
}

const char* const loops[] = {
    "sounds/music/motorcade",    "sounds/music/rooftops",        "sounds/music/airfield",   "sounds/music/last_stand",
    "sounds/ambient/city_night", "sounds/ambient/rooftop_wind", "sounds/ambient/airfield", "sounds/ambient/plaza",
};

TEST(GameSounds, MusicAndAmbienceLoadBelowFullScaleWithoutOffsetAndLoopWithoutAClick) {
    AudioLibrary library(RG_TEST_CONTENT_DIR);
    for (const char* name : loops) {
        AudioClipResult r = library.clip(name);
        // Must stop the test rather than go on, since the next line dereferences the clip.
        ASSERT_TRUE(r.ok()) << r.error;
        const AudioClip& clip = *r.clip;
        const Levels l = levels_of(clip);
        EXPECT_GE(clip.length(), 20.0) << name << ": long enough not to weary as a loop";
        EXPECT_LT(l.peak, 0.95f) << name << ": a clamped sum would crackle";
        EXPECT_GT(l.rms, 0.02) << name << ": audible";
        EXPECT_LT(std::fabs(l.mean), 0.01) << name << ": offset";
        // A loop plays the last sample and then the first, so these two are neighbours as well.
        const float seam = std::fabs(clip.samples.back() - clip.samples.front());
        // A median step of 0.004 allows a seam of 0.016. The floor of 0.01 keeps very smooth
        // clips, whose median step is tiny, from failing on a seam nobody would hear.
        EXPECT_LE(seam, std::max(0.01f, 4 * median_step(clip))) << name << ": click where the loop wraps";
    }
}

// Names below sounds/voice, without the extension. A name containing "briefing" gets the longer
// length limits in the test below, so the name of a new line matters.
const char* const voice_lines[] = {
    "motorcade_briefing", "rooftops_briefing", "airfield_briefing", "last_stand_briefing",
    "motorcade_radio_1",  "motorcade_radio_2", "motorcade_radio_3", "rooftops_radio_1",
    "rooftops_radio_2",   "rooftops_radio_3",  "airfield_radio_1",  "airfield_radio_2",
    "airfield_radio_3",
};

// Binary mode keeps the bytes and their count as they are on disk. A file that can't be opened
// gives an empty string, which the caller's size check turns into a failure.
std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(GameSounds, VoiceLinesAreSmallMonoWavsOfTheirLengthBelowFullScale) {
    AudioLibrary library(RG_TEST_CONTENT_DIR);
    std::uintmax_t total_bytes = 0;
    for (const char* line : voice_lines) {
        const std::string name = std::string("sounds/voice/") + line;
        const std::filesystem::path file = std::filesystem::path(RG_TEST_CONTENT_DIR) / (name + ".wav");
        const std::string bytes = file_bytes(file);
        // A plain PCM WAV header takes 44 bytes, so this also makes the read of byte 34 valid.
        ASSERT_GE(bytes.size(), 44u) << file;
        total_bytes += bytes.size();
        // With the format chunk first, the bits per sample are a little-endian number at offset
        // 34; this is its low byte.
        EXPECT_EQ(static_cast<unsigned char>(bytes[34]), 16u) << name << ": 16-bit";
        AudioClipResult r = library.clip(name);
        ASSERT_TRUE(r.ok()) << r.error;
        const AudioClip& clip = *r.clip;
        EXPECT_EQ(clip.channels, 1) << name;
        EXPECT_TRUE(clip.sample_rate == 16000 || clip.sample_rate == 22050) << name << ": " << clip.sample_rate;
        const bool briefing = std::string(line).find("briefing") != std::string::npos;
        EXPECT_GE(clip.length(), briefing ? 10.0 : 3.0) << name;
        EXPECT_LE(clip.length(), briefing ? 20.0 : 6.0) << name;
        const Levels l = levels_of(clip);
        EXPECT_LT(l.peak, 0.95f) << name;
        EXPECT_GT(l.rms, 0.03) << name;
        EXPECT_LT(std::fabs(l.mean), 0.01) << name;
        EXPECT_LT(std::fabs(clip.samples.front()), 0.01f) << name << ": starts from silence";
        EXPECT_LT(std::fabs(clip.samples.back()), 0.01f) << name << ": ends in silence";
    }
    // The limit of 3,145,728 bytes is for all lines together, headers included.
    EXPECT_LT(total_bytes, 3u * 1024u * 1024u) << "the voice WAVs ship with the game";
}

// The engine is declared before the reference because members are initialised in that order, and
// the reference comes from a call on the engine.
class VoicePlayback : public ::testing::Test {
protected:
    VoicePlayback() : audio(engine.add_system<AudioSystem>(engine, AudioDeviceChoice::silent, RG_TEST_CONTENT_DIR)) {
        register_audio_types(engine.types());
    }
    Engine engine;
    AudioSystem& audio;
};

TEST_F(VoicePlayback, ARadioLineNamedByAssetPlaysThroughASourceAndEndsOnItsOwn) {
    GameObject& radio = engine.world().create("Radio");
    auto& source = radio.add<AudioSource>();
    source.play_on_awake = false;
    // There is no listener in this world; a blend of 0 keeps distance out of the gain.
    source.spatial_blend = 0.0f;
    source.clip = AudioClipRef::named("sounds/voice/motorcade_radio_2");
    source.play();
    engine.run_frame(1.0 / 60);
    ASSERT_TRUE(source.is_playing());
    // One second of output from the 16 kHz clip, resampled to the device's rate.
    std::vector<float> out(static_cast<std::size_t>(audio.output_rate()) * 2);
    // The buffer holds left and right in turn, while mix() counts frames, hence half its size.
    audio.mix(out.data(), out.size() / 2);
    // Compares by magnitude so that a negative peak counts too. The element found keeps its sign,
    // so the outer fabs is still needed.
    const float loudest = std::fabs(*std::max_element(out.begin(), out.end(), [](float a, float b) {
        return std::fabs(a) < std::fabs(b);
    }));
    EXPECT_GT(loudest, 0.05f);
    EXPECT_EQ(engine.log().count(LogLevel::error), 0u);
    // 360 frames are six seconds, the longest a radio line may be.
    engine.run_frames(6 * 60);
    EXPECT_FALSE(source.is_playing());
}

}  // namespace
}  // namespace rg::test
