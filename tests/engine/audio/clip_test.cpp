// Clips from WAV files and from sound descriptions, and the library that loads them by name.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../content/content_test_support.hpp"
#include "audio_fixture.hpp"

namespace rg::test {
namespace {

// Follows sound from bytes to clip by three routes: read_wav decodes WAV data, synthesize_sound
// renders a JSON description, and AudioLibrary finds either kind of file by asset name. Each gives
// an AudioClipResult holding a clip or one error text, and the two decoders put the source name
// passed by the caller at the front of that text. Most inputs are built in memory, so a case can
// damage one field and leave the rest valid. The library tests write files first, then check which
// file is chosen, that a loaded clip is shared, and that a refused one is not kept.
struct WavCase {
    const char* label;
    int format_tag, channels, rate, bits;
    std::string data;
    // Counts sample instants, not samples: two 16-bit values in stereo make one frame, in mono
    // two.
    std::size_t frames;
    // For mono both hold the first sample, since there is no second channel to read.
    float first_left, first_right;
};

TEST(WavReader, EverySupportedSampleFormatDecodesToTheSameLengthAndLevel) {
    // 8-bit PCM is unsigned with silence at 128: 0xC0 is 192, and (192 - 128) / 128 gives 0.5,
    // while 0x40 is 64 and gives -0.5.
    std::string pcm8 = {char(0xC0), char(0x40)};  // 0.5, -0.5
    std::string pcm16, pcm24, pcm32, f32;
    put_u16(pcm16, 0x4000);  // 0.5
    put_u16(pcm16, 0xC000);  // -0.5
    // Low byte first: 00 00 40 is 0x400000, half of the 24-bit full scale 0x800000. The list of
    // chars keeps the zero bytes, where a plain string literal would end at the first one.
    pcm24 = {char(0), char(0), char(0x40), char(0), char(0), char(0xC0)};
    put_u32(pcm32, 0x40000000u);
    put_u32(pcm32, 0xC0000000u);
    float half = 0.5f, minus = -0.5f;
    // Copies the floats as they lie in memory, which matches the WAV byte order only on a
    // little-endian machine.
    f32.append(reinterpret_cast<const char*>(&half), 4).append(reinterpret_cast<const char*>(&minus), 4);
    const WavCase cases[] = {
        {"8-bit mono", 1, 1, 8000, 8, pcm8, 2, 0.5f, 0.5f},
        {"16-bit stereo", 1, 2, 44100, 16, pcm16, 1, 0.5f, -0.5f},
        {"24-bit mono", 1, 1, 48000, 24, pcm24, 2, 0.5f, 0.5f},
        {"32-bit stereo", 1, 2, 96000, 32, pcm32, 1, 0.5f, -0.5f},
        {"float mono", 3, 1, 22050, 32, f32, 2, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        AudioClipResult r = read_wav(wav_bytes(c.format_tag, c.channels, c.rate, c.bits, c.data), "t.wav");
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.clip->sample_rate, c.rate);
        EXPECT_EQ(r.clip->channels, c.channels);
        EXPECT_EQ(r.clip->frames(), c.frames);
        EXPECT_FLOAT_EQ(r.clip->samples[0], c.first_left);
        EXPECT_FLOAT_EQ(r.clip->samples[c.channels == 2 ? 1 : 0], c.first_right);
    }
}

TEST(WavReader, LengthInSecondsFollowsFramesAndRateAndOtherChunksAreSkipped) {
    std::string bytes = wav_16bit_mono(22050, 11025);
    // An odd-sized "LIST" chunk before "fmt ": skipped with its pad byte.
    std::string list = "LIST";
    // The size counts the 3 bytes of content and not the pad byte. A reader that forgets the pad
    // would look for "fmt " one byte too early.
    put_u32(list, 3);
    list += "abc";
    list.push_back('\0');
    // Offset 12 is just past "RIFF", the size field and "WAVE", where the first chunk begins.
    bytes.insert(12, list);
    std::string riff_size;
    // Taken after the insertion, as the RIFF size covers everything behind its own first 8 bytes:
    // 22094 + 12 - 8 = 22098.
    put_u32(riff_size, static_cast<std::uint32_t>(bytes.size() - 8));
    bytes.replace(4, 4, riff_size);
    AudioClipResult r = read_wav(bytes, "t.wav");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_DOUBLE_EQ(r.clip->length(), 0.5);
}

TEST(WavReader, BrokenFilesAreRefusedWithOneMessageNamingFileAndReason) {
    // A 44-byte header and 8 bytes of samples, 52 in all. The offsets and cut lengths in the cases
    // below rely on this layout.
    const std::string good = wav_16bit_mono(48000, 4);
    // Overwrites bytes in place, so the length and all other fields stay as they were. Offsets
    // used: 16 fmt size, 20 format tag, 22 channels, 24 rate, 32 block align, 34 bits per sample.
    auto with = [&](std::size_t at, const std::string& bytes) {
        std::string s = good;
        s.replace(at, bytes.size(), bytes);
        return s;
    };
    std::string u16_3, u16_6, u32_100, u32_7;
    put_u16(u16_3, 3);
    put_u16(u16_6, 6);
    put_u32(u32_100, 100);
    put_u32(u32_7, 7);
    const std::string data_only = [] {
        std::string s = "RIFF";
        put_u32(s, 12);
        s += "WAVEdata";
        put_u32(s, 0);
        return s;
    }();
    // Some cases also pin the order of the checks. Three channels no longer fit the block align of
    // 2, yet the channel count is what must be reported; likewise 6 bits is refused as a sample
    // size before the block align is compared. Cutting at 46 leaves 2 of the 8 sample bytes, so
    // the data chunk claims more than is there. The "AVI " text is given its length because it
    // contains zero bytes.
    const struct {
        std::string bytes;
        std::string message;
    } cases[] = {
        {"", "s.wav: not a RIFF WAVE file"},
        {std::string("RIFF\x04\0\0\0AVI ", 12), "s.wav: not a RIFF WAVE file"},
        {good.substr(0, 12), "s.wav: no fmt chunk"},
        {data_only, "s.wav: data chunk comes before the fmt chunk"},
        {good.substr(0, 36), "s.wav: no data chunk"},
        {good.substr(0, 46), "s.wav: data chunk runs past the end of the file"},
        {with(16, u32_7), "s.wav: fmt chunk too short (7 bytes)"},
        {with(20, u16_6), "s.wav: unsupported sample format (format tag 6)"},
        {with(22, u16_3), "s.wav: unsupported channel count 3 (mono or stereo only)"},
        {with(24, u32_100), "s.wav: sample rate 100 outside 8000 to 192000"},
        {with(34, u16_6), "s.wav: unsupported PCM sample size of 6 bits"},
        {with(32, u16_3), "s.wav: block align 3 does not match 1 channel(s) of 16 bits"},
        {wav_bytes(3, 1, 48000, 16, "abcd"), "s.wav: unsupported float sample size of 16 bits"},
        {wav_bytes(1, 1, 48000, 16, "a"), "s.wav: no samples in the data chunk"},
    };
    for (const auto& c : cases) {
        AudioClipResult r = read_wav(c.bytes, "s.wav");
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error, c.message);
    }
}

// At 48000 Hz the 0.25 s make 12000 frames. The noise ends at 0.001 + 0.2 = 0.201 s and the sine
// at 0.151 s, leaving a silent tail.
const char* const gunshot = R"({
  "sound": "GunShot", "length": 0.25, "sample_rate": 48000, "seed": 3,
  "layers": [
    {"wave": "noise", "gain": 0.8, "envelope": {"attack": 0.001, "decay": 0.2}},
    {"wave": "sine", "freq": [120, 40], "gain": 0.5, "envelope": {"attack": 0.001, "decay": 0.15}}]})";

TEST(SoundDescription, SynthesizesAMonoClipOfTheGivenLengthThatDiesAwayAfterItsDecay) {
    AudioClipResult r = synthesize_sound(gunshot, "shot.sound.json");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.clip->channels, 1);
    EXPECT_EQ(r.clip->sample_rate, 48000);
    EXPECT_EQ(r.clip->frames(), 12000u);
    float early = 0, late = 0;
    for (std::size_t i = 0; i < 4800; ++i) early = std::max(early, std::fabs(r.clip->samples[i]));
    // Frame 10000 is at about 0.208 s, past the end of the longer decay at frame 9648, so the tail
    // must be exactly zero and not merely quiet.
    for (std::size_t i = 10000; i < 12000; ++i) late = std::max(late, std::fabs(r.clip->samples[i]));
    EXPECT_GT(early, 0.3f);
    EXPECT_EQ(late, 0.0f);  // both decays are over by 0.201 s
}

TEST(SoundDescription, TheSameDescriptionAlwaysGivesTheSameSamplesAndTheSeedChangesTheNoise) {
    AudioClipResult a = synthesize_sound(gunshot, "a");
    AudioClipResult b = synthesize_sound(gunshot, "b");
    std::string other = gunshot;
    // The 9 is the length of the text "seed": 3 with its quotes and space. If the spacing in
    // gunshot changes, find fails and replace throws.
    other.replace(other.find("\"seed\": 3"), 9, "\"seed\": 4");
    AudioClipResult c = synthesize_sound(other, "c");
    ASSERT_TRUE(a.ok() && b.ok() && c.ok());
    EXPECT_EQ(a.clip->samples, b.clip->samples);
    EXPECT_NE(a.clip->samples, c.clip->samples);
}

// At 8000 Hz a 100 Hz cycle spans 80 samples. The loop compares neighbours, so a crossing at the
// very edge of the clip can be missed, hence the tolerance of one. Even if the crest fell midway
// between two samples, the nearer would reach cos(pi / 80), about 0.9992, still within 0.001 of
// full gain.
TEST(SoundDescription, ASineWithoutEnvelopeHasItsFrequencyAndFullGain) {
    AudioClipResult r = synthesize_sound(
        R"({"sound": "Tone", "length": 1, "sample_rate": 8000, "layers": [{"wave": "sine", "freq": 100}]})", "t");
    ASSERT_TRUE(r.ok()) << r.error;
    int rising_zero_crossings = 0;
    float peak = 0;
    for (std::size_t i = 1; i < r.clip->samples.size(); ++i) {
        if (r.clip->samples[i - 1] < 0 && r.clip->samples[i] >= 0) ++rising_zero_crossings;
        peak = std::max(peak, r.clip->samples[i]);
    }
    EXPECT_NEAR(rising_zero_crossings, 100, 1);
    EXPECT_NEAR(peak, 1.0f, 1e-3f);
}

TEST(SoundDescription, BadDescriptionsAreRefusedWithThePlaceAndTheReason) {
    // A valid layer list shared by the cases whose fault lies elsewhere, so that fault is the only
    // thing to report.
    const std::string layer = R"("layers": [{"wave": "sine", "freq": 440}])";
    // The place is a path into the JSON. A missing member is reported at the object that lacks it,
    // a bad or unknown one at its own path, and an array element by its index: /layers/0/freq/1 is
    // the end of the first layer's sweep. The cases also fix open bounds: a length of 0 is
    // refused, and so is a start equal to the length.
    const struct {
        std::string text;
        std::string message;
    } cases[] = {
        {"[1]", "d: /: expected an object, found an array"},
        {R"({"length": 1, )" + layer + "}", "d: /: missing member 'sound'"},
        {R"({"sound": "", "length": 1, )" + layer + "}", "d: /sound: must not be empty"},
        {R"({"sound": "S", )" + layer + "}", "d: /: missing member 'length'"},
        {R"({"sound": "S", "length": 0, )" + layer + "}", "d: /length: must lie in (0, 30]"},
        {R"({"sound": "S", "length": 1, "sample_rate": 4000, )" + layer + "}", "d: /sample_rate: must lie in [8000, 192000]"},
        {R"({"sound": "S", "length": 1, "sample_rate": 8000.5, )" + layer + "}",
         "d: /sample_rate: expected an integer, found a number"},
        {R"({"sound": "S", "length": 1, "volume": 1, )" + layer + "}", "d: /volume: unknown member 'volume'"},
        {R"({"sound": "S", "length": 1, "layers": []})", "d: /layers: a sound has 1 to 16 layers"},
        {R"({"sound": "S", "length": 1, "layers": [{"wave": "pulse", "freq": 1}]})",
         "d: /layers/0/wave: unknown wave 'pulse' (sine, square, saw, triangle or noise)"},
        {R"({"sound": "S", "length": 1, "layers": [{"wave": "saw"}]})", "d: /layers/0: missing member 'freq'"},
        {R"({"sound": "S", "length": 1, "layers": [{"wave": "noise", "freq": 3}]})", "d: /layers/0/freq: noise takes no freq"},
        {R"({"sound": "S", "length": 1, "layers": [{"wave": "sine", "freq": [1, 2, 3]}]})",
         "d: /layers/0/freq: a sweep is [start, end]"},
        {R"({"sound": "S", "length": 1, "layers": [{"wave": "sine", "freq": [100, 30000]}]})",
         "d: /layers/0/freq/1: must lie in (0, 24000]"},
        {R"({"sound": "S", "length": 1, "layers": [{"wave": "sine", "freq": 1, "duty": 0.2}]})",
         "d: /layers/0/duty: only a square wave takes a duty"},
        {R"({"sound": "S", "length": 1, "layers": [{"wave": "sine", "freq": 1, "start": 1}]})",
         "d: /layers/0/start: must lie before the end of the sound"},
        {R"({"sound": "S", "length": 1, "layers": [{"wave": "sine", "freq": 1, "envelope": {"sustain": 2}}]})",
         "d: /layers/0/envelope/sustain: must lie in [0, 1]"},
        {R"({"sound": "S", "length": 1, "layers": [{"wave": "sine", "freq": 1, "envelope": {"hold": 2}}]})",
         "d: /layers/0/envelope/hold: unknown member 'hold'"},
    };
    for (const auto& c : cases) {
        AudioClipResult r = synthesize_sound(c.text, "d");
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error, c.message);
    }
    AudioClipResult syntax = synthesize_sound("{\"sound\": ", "d");
    // Searching backwards from position 0 tests for a prefix. Only the line and the start of the
    // column are fixed; the rest of the message is left free.
    EXPECT_EQ(syntax.error.rfind("d: line 1, column", 0), 0u) << syntax.error;
}

TEST(AudioLibrary, LoadsClipsByAssetNameFromWavOrDescriptionAndKeepsThem) {
    ScratchContent content;
    content.write("sounds/click.wav", wav_16bit_mono(48000, 2400));
    content.write("sounds/shot.sound.json", gunshot);
    // Both files answer to one name but differ in length, 480 / 48000 = 0.01 s against 0.25 s, so
    // the length tells which was read.
    content.write("sounds/both.wav", wav_16bit_mono(48000, 480));
    content.write("sounds/both.sound.json", gunshot);
    AudioLibrary library(content.root());
    AudioClipResult click = library.clip("sounds/click");
    AudioClipResult shot = library.clip("sounds/shot");
    ASSERT_TRUE(click.ok()) << click.error;
    ASSERT_TRUE(shot.ok()) << shot.error;
    EXPECT_DOUBLE_EQ(click.clip->length(), 0.05);
    EXPECT_DOUBLE_EQ(shot.clip->length(), 0.25);
    EXPECT_DOUBLE_EQ(library.clip("sounds/both").clip->length(), 0.01);  // the WAV wins
    EXPECT_EQ(library.clip("sounds/click").clip, click.clip);
    // Three names were loaded; the repeated request for sounds/click adds nothing.
    EXPECT_EQ(library.clip_count(), 3u);
}

TEST(AudioLibrary, MissingRefusedAndBrokenSoundsGiveTheirReasonAndAreNotKept) {
    ScratchContent content;
    content.write("sounds/bad.wav", "RIFF");
    AudioLibrary library(content.root());
    EXPECT_EQ(library.clip("sounds/none").error, "missing sound \"sounds/none\" (no .wav or .sound.json file)");
    // A name that steps out of the folder must get a reason of its own, not be passed off as a
    // missing file.
    EXPECT_EQ(library.clip("../outside").error.find("missing sound"), std::string::npos);
    EXPECT_FALSE(library.clip("../outside").ok());
    const std::string bad = library.clip("sounds/bad").error;
    EXPECT_NE(bad.find("sounds/bad.wav: not a RIFF WAVE file"), std::string::npos) << bad;
    EXPECT_EQ(library.clip_count(), 0u);
    // Replaces the broken file under the same library, so success shows that the refusal was not
    // remembered.
    content.write("sounds/bad.wav", wav_16bit_mono(48000, 10));
    EXPECT_TRUE(library.clip("sounds/bad").ok());
}

struct UnusableSound {
    const char* file;
    ContentFolder::NotAFile what;
    std::string reason;
};

// Each case puts one obstacle where a sound file should be. In the .sound.json cases there is no
// .wav, so the library has to go on to the description and report what is wrong with it, not call
// the sound missing. The fifo cases also guard against a hang: opening a pipe that has no writer
// for reading normally blocks.
TEST(AudioLibrary, ASoundFileThatIsThereButCannotBeReadGivesItsOwnReasonNotMissing) {
    using NotAFile = ContentFolder::NotAFile;
    const std::vector<UnusableSound> cases = {
        {"sounds/odd.wav", NotAFile::outside_link, "asset \"sounds/odd\" leads outside the content folder"},
        {"sounds/odd.wav", NotAFile::fifo, "asset \"sounds/odd\" is not a regular file (content/sounds/odd.wav)"},
        {"sounds/odd.wav", NotAFile::link_loop,
         "asset \"sounds/odd\" leads into a symbolic link loop (content/sounds/odd.wav)"},
        {"sounds/odd.wav", NotAFile::folder, "asset \"sounds/odd\" is not a file (content/sounds/odd.wav)"},
        {"sounds/odd.sound.json", NotAFile::outside_link, "asset \"sounds/odd\" leads outside the content folder"},
        {"sounds/odd.sound.json", NotAFile::fifo,
         "asset \"sounds/odd\" is not a regular file (content/sounds/odd.sound.json)"},
    };
    for (const UnusableSound& c : cases) {
        SCOPED_TRACE(c.reason);
        // A fresh folder for each case, since several put a different obstacle at the same path.
        ContentFolder folder;
        folder.place(c.file, c.what);
        AudioLibrary library(folder.root());
        EXPECT_EQ(library.clip("sounds/odd").error, c.reason);
        // The name check and the load must agree to the letter, so a content field shows the same
        // reason as a failed load.
        EXPECT_EQ(AudioLibrary::check_clip_name(library.assets(), "sounds/odd"), c.reason) << "as content fields see it";
        EXPECT_EQ(library.clip_count(), 0u);
    }
}

}  // namespace
}  // namespace rg::test
