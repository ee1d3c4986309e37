// The mixing arithmetic on its own: gain glides, looping across the clip's end, pausing.

#include <vector>

#include <gtest/gtest.h>

#include "audio_fixture.hpp"

namespace rg::test {
namespace {

TEST(VoiceMixer, AGainChangeGlidesOverAFewMillisecondsInsteadOfJumping) {
    // The mixer runs at 48000 frames a second, and its output is interleaved stereo: frame i has
    // its left sample at out[i * 2] and its right one at out[i * 2 + 1].
    VoiceMixer mixer(48000);
    const std::uint32_t id = mixer.start(constant_clip(1.0, 1.0f), {});
    std::vector<float> out(2 * 512);
    mixer.mix(out.data(), 64);
    EXPECT_FLOAT_EQ(out[0], 1.0f);  // a new voice starts at its gain at once
    // The change is written straight into the live voice's settings; the next mix has to notice
    // the new target and glide towards it from the gain reached so far.
    mixer.find(id)->settings.gain_left = 0.0f;
    mixer.find(id)->settings.gain_right = 0.0f;
    mixer.mix(out.data(), 512);
    // The first frame already takes one step. The gain falls by 1 / gain_glide_frames a frame, so
    // frame 0 stands one step below 1 and frame gain_glide_frames - 1 lands on exactly 0.
    EXPECT_NEAR(out[0], 1.0f - 1.0f / gain_glide_frames, 1e-6f);
    for (std::size_t i = 1; i < gain_glide_frames; ++i) EXPECT_LT(out[i * 2], out[(i - 1) * 2]) << i;
    EXPECT_EQ(out[(gain_glide_frames - 1) * 2], 0.0f);
    EXPECT_EQ(out[511 * 2 + 1], 0.0f);
}

TEST(VoiceMixer, EveryPlayingVoiceIsFoundByItsIdAfterOthersEndOrStop) {
    VoiceMixer mixer(48000);
    std::vector<std::uint32_t> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(mixer.start(constant_clip(i % 3 == 0 ? 0.001 : 1.0, 0.1f), {}));
    // Stops voices 1, 5, 9 and so on, the same set as i % 4 == 1 below. Voices 9, 21 and 33 are
    // both short and stopped, so the two ways of ending also overlap.
    for (std::size_t i = 1; i < ids.size(); i += 4) mixer.stop(ids[i]);
    mixer.advance(480);  // the short voices end, the stopped ones fade out
    mixer.remove_finished();
    for (std::size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        const bool ended = i % 3 == 0;
        const bool stopped = i % 4 == 1;
        Voice* v = mixer.find(ids[i]);
        if (ended || stopped) {
            EXPECT_EQ(v, nullptr);
        } else {
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(v->id, ids[i]);
        }
    }
    EXPECT_EQ(mixer.find(ids.back() + 1), nullptr) << "an id never handed out";
}

TEST(VoiceMixer, ALoopingVoiceInterpolatesAcrossTheSeamAndAPlainOneEnds) {
    auto clip = std::make_shared<AudioClip>();
    clip->sample_rate = 24000;  // half the output rate: every other output frame lies between samples
    clip->samples = {0.0f, 0.2f, 0.4f, 0.8f};
    VoiceMixer mixer(48000);
    VoiceSettings looping;
    looping.loop = true;
    const std::uint32_t loop_id = mixer.start(clip, looping);
    std::vector<float> out(2 * 10);
    mixer.mix(out.data(), 10);
    // Each output frame moves half a sample. Frame 1 is at 0.5, between 0.0 and 0.2, giving 0.1;
    // frame 7 is at 3.5, between the last sample 0.8 and the first 0.0, giving 0.4; frame 8 is
    // back at the start.
    const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.6f, 0.8f, 0.4f, 0.0f, 0.1f};
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[static_cast<std::size_t>(i) * 2], expected[i], 1e-6f) << i;
    EXPECT_FALSE(mixer.find(loop_id)->finished);


    VoiceMixer plain_mixer(48000);
    const std::uint32_t once = plain_mixer.start(clip, {});
    plain_mixer.mix(out.data(), 10);
    // A finished voice can still be found until remove_finished is called.
    EXPECT_TRUE(plain_mixer.find(once)->finished);
    EXPECT_NEAR(out[7 * 2], 0.8f, 1e-6f);  // holds the last sample rather than wrapping
    EXPECT_EQ(out[8 * 2], 0.0f);
    plain_mixer.remove_finished();
    EXPECT_EQ(plain_mixer.voice_count(), 0u);
}

TEST(VoiceMixer, LoudVoicesAreClampedAndAPausedMixerIsSilentAndStill) {
    VoiceMixer mixer(48000);
    VoiceSettings loud;
    // A sample of 0.5 at gain 3 would be 1.5, which must come out as 1.0.
    loud.gain_left = loud.gain_right = 3.0f;
    const std::uint32_t id = mixer.start(constant_clip(1.0, 0.5f), loud);
    std::vector<float> out(2 * 8);
    mixer.mix(out.data(), 8);
    EXPECT_EQ(out[0], 1.0f);
    mixer.set_paused(true);
    const double before = mixer.find(id)->position;
    // The buffer still holds the loud frames, so a paused mix has to write zeros rather than leave
    // it untouched.
    mixer.mix(out.data(), 8);
    mixer.advance(4800);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(mixer.find(id)->position, before);
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

TEST(VoiceMixer, AStoppedVoiceFadesOutOverOneGlideThenGoes) {
    VoiceMixer mixer(48000);
    const std::uint32_t id = mixer.start(constant_clip(1.0, 1.0f), {});
    std::vector<float> out(2 * 512);
    mixer.mix(out.data(), 16);
    mixer.stop(id);
    // The id is dead from the moment of the stop, though the voice goes on sounding in the next
    // mix while it fades.
    EXPECT_EQ(mixer.find(id), nullptr);
    mixer.mix(out.data(), 512);
    EXPECT_NEAR(out[0], 1.0f - 1.0f / gain_glide_frames, 1e-6f);
    // Two frames before the glide's length is up, one step of gain is left, so the fade must still
    // be audible here.
    EXPECT_GT(out[(gain_glide_frames - 2) * 2], 0.0f);
    EXPECT_EQ(out[gain_glide_frames * 2], 0.0f);
    mixer.remove_finished();
    EXPECT_EQ(mixer.voice_count(), 0u);

    const std::uint32_t muted = mixer.start(constant_clip(1.0, 1.0f), VoiceSettings{0.0f, 0.0f, 1.0f, false, false});
    mixer.stop(muted);
    mixer.mix(out.data(), 8);
    mixer.remove_finished();
    EXPECT_EQ(mixer.voice_count(), 0u);  // nothing to fade: gone at once
}

}  // namespace
}  // namespace rg::test
