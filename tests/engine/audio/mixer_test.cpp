// Mixer files, group volumes and the decibel helpers.

#include <gtest/gtest.h>

#include "audio_fixture.hpp"

namespace rg::test {
namespace {

// Gives volumes in both spellings, linear and in decibels, and leaves Music without one to show
// the default.
const char* const master_mixer = R"({"mixer": "MasterAudioMixer", "groups": [
  {"name": "Master", "volume": 0.5},
  {"name": "GunFX", "parent": "Master", "volume_db": -6.0206},
  {"name": "Music", "parent": "Master"}]})";

TEST(AudioMixer, GroupsMultiplyTheirVolumesUpToTheRoot) {
    AudioMixerResult r = parse_audio_mixer(master_mixer, "m");
    ASSERT_TRUE(r.ok()) << r.error;
    AudioMixer& mixer = *r.mixer;
    EXPECT_EQ(mixer.group_count(), 3u);
    ASSERT_NE(mixer.find_group("GunFX"), nullptr);
    EXPECT_EQ(mixer.find_group("Voice"), nullptr);
    // -6.0206 dB is 10^(-6.0206 / 20) = 0.5. Times the 0.5 of Master this makes the effective gain
    // of 0.25 below.
    EXPECT_NEAR(mixer.find_group("GunFX")->volume(), 0.5f, 1e-4f);
    EXPECT_NEAR(mixer.find_group("GunFX")->effective_gain(), 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(mixer.find_group("Music")->effective_gain(), 0.5f);
    // 0 dB is a gain of 1. Music follows although it wasn't touched itself, so effective gains
    // must take in a parent's later changes.
    mixer.root()->set_volume_db(0.0f);
    EXPECT_FLOAT_EQ(mixer.find_group("Music")->effective_gain(), 1.0f);
    // The setter clamps to 4, while a file with a volume above 4 is refused, as the table of bad
    // files shows.
    mixer.find_group("Music")->set_volume(9.0f);
    EXPECT_FLOAT_EQ(mixer.find_group("Music")->volume(), 4.0f);
}

TEST(AudioMixer, DecibelHelpersRoundTripAndTreatMinus80AsSilence) {
    EXPECT_FLOAT_EQ(db_to_linear(0.0f), 1.0f);
    // Decibels here are for amplitude: 20 dB is a factor of ten.
    EXPECT_NEAR(db_to_linear(-20.0f), 0.1f, 1e-6f);
    EXPECT_NEAR(linear_to_db(0.5f), -6.0206f, 1e-3f);
    // The formula alone would give 0.0001. The cut to exactly 0 makes -80 dB true silence, and the
    // way back gives -80 instead of minus infinity.
    EXPECT_FLOAT_EQ(db_to_linear(-80.0f), 0.0f);
    EXPECT_FLOAT_EQ(linear_to_db(0.0f), -80.0f);
    EXPECT_NEAR(linear_to_db(db_to_linear(-12.5f)), -12.5f, 1e-4f);
}

TEST(AudioMixer, BadMixerFilesAreRefusedWithThePlaceAndTheReason) {
    // Messages are compared whole: the name passed to the parser, the path of the faulty member,
    // then the reason. Rewording a message means changing it here too. The rule that a parent is
    // listed before its children also rules out cycles, since a group can't point forward or at
    // itself.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {R"({"groups": [{"name": "Master"}]})", "m: /: missing member 'mixer'"},
        {R"({"mixer": "M", "groups": []})", "m: /groups: expected a non-empty array of groups"},
        {R"({"mixer": "M", "groups": [{"name": "A", "parent": "A"}]})",
         "m: /groups/0/parent: the first group is the root and has no parent"},
        {R"({"mixer": "M", "groups": [{"name": "A"}, {"name": "B"}]})", "m: /groups/1: missing member 'parent'"},
        {R"({"mixer": "M", "groups": [{"name": "A"}, {"name": "B", "parent": "C"}, {"name": "C", "parent": "A"}]})",
         "m: /groups/1/parent: the parent must name a group listed before this one"},
        {R"({"mixer": "M", "groups": [{"name": "A"}, {"name": "A", "parent": "A"}]})",
         "m: /groups/1/name: a second group called 'A'"},
        {R"({"mixer": "M", "groups": [{"name": "A", "volume": 5}]})", "m: /groups/0/volume: must be a number in [0, 4]"},
        {R"({"mixer": "M", "groups": [{"name": "A", "volume": 1, "volume_db": 0}]})",
         "m: /groups/0: give 'volume' or 'volume_db', not both"},
        {R"({"mixer": "M", "groups": [{"name": "A", "gain": 1}]})", "m: /groups/0/gain: unknown member 'gain'"},
        {R"({"mixer": "M", "extra": 1, "groups": [{"name": "A"}]})", "m: /extra: unknown member 'extra'"},
    };
    for (const auto& c : cases) {
        AudioMixerResult r = parse_audio_mixer(c.text, "m");
        EXPECT_FALSE(r.ok()) << c.text;
        EXPECT_EQ(r.error, c.message);
    }
}

TEST(AudioMixer, TheGamesMasterMixerLoadsWithItsFourGroups) {
    AudioLibrary library(RG_TEST_CONTENT_DIR);
    AudioMixerResult r = library.mixer("sounds/MasterAudioMixer");
    ASSERT_TRUE(r.ok()) << r.error;
    // Code and content find groups by these names, so renaming one in the mixer file fails here.
    for (const char* group : {"Master", "GunFX", "Music", "Voice"}) EXPECT_NE(r.mixer->find_group(group), nullptr) << group;
    EXPECT_EQ(r.mixer->root()->name(), "Master");
}

TEST(AudioLibrary, EveryShippedSoundDescriptionSynthesizes) {
    // Names carry no extension; the library finds the file itself. The test asks that each clip
    // has some length, not how it sounds.
    AudioLibrary library(RG_TEST_CONTENT_DIR);
    for (const char* name : {"sounds/gunshot", "sounds/empty_click", "sounds/reload", "sounds/zombie_groan",
                             "sounds/explosion", "sounds/checkpoint_chime"}) {
        AudioClipResult r = library.clip(name);
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_GT(r.clip->length(), 0.0) << name;
    }
}

}  // namespace
}  // namespace rg::test
