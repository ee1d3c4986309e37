// Sources on the silent device: timing, looping, one-shots, stopping, pausing, distance,
// mixer groups, and sources that go away while they play.

#include <vector>

#include <gtest/gtest.h>

#include "audio_fixture.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "engine/content/content_library.hpp"

namespace rg::test {
namespace {

using SourcePlayback = AudioTest;

// Half a second at 60 frames a second is 30 frames. Many tests here check frame 29 and frame 30 in
// the same way, so that a clip ending one frame early or late fails.
TEST_F(SourcePlayback, AHalfSecondClipPlaysThrough29FramesAndEndsOnThe30th) {
    AudioSource& source = make_source(constant_clip(0.5));
    source.play();
    EXPECT_TRUE(source.is_playing());
    engine.run_frames(29);
    EXPECT_TRUE(source.is_playing());
    EXPECT_NEAR(source.time(), 29.0 / 60.0, 1e-6);
    engine.run_frame(1.0 / 60);
    EXPECT_FALSE(source.is_playing());
    // A finished source reports time 0, not the clip's length, and its voice is given back in the
    // same frame.
    EXPECT_EQ(source.time(), 0.0);
    EXPECT_EQ(audio.voice_count(), 0u);
}

TEST_F(SourcePlayback, ClipLengthIsHonouredAtOtherRatesAndPitches) {
    // The clip's rate differs from the device's 48000 Hz. Stepping one clip sample per output
    // sample would end it too soon.
    AudioSource& slow = make_source(constant_clip(0.5, 0.5f, 44100), "At44k");
    AudioSource& fast = make_source(constant_clip(0.5), "Pitched");
    // Twice the pitch uses up the 0.5 s in 0.25 s, which is 15 frames.
    fast.pitch = 2.0f;
    slow.play();
    fast.play();
    engine.run_frames(14);
    EXPECT_TRUE(fast.is_playing());
    engine.run_frame(1.0 / 60);
    EXPECT_FALSE(fast.is_playing());  // 0.5 s at double speed
    // Together with the 15 frames before, this is frame 29 for the slower source.
    engine.run_frames(14);
    EXPECT_TRUE(slow.is_playing());
    engine.run_frame(1.0 / 60);
    EXPECT_FALSE(slow.is_playing());
}

TEST_F(SourcePlayback, ALoopingClipKeepsPlayingAndWrapsItsTime) {
    AudioSource& source = make_source(constant_clip(0.5));
    source.loop = true;
    source.play();
    engine.run_frames(45);
    EXPECT_TRUE(source.is_playing());
    // 45 frames are 0.75 s; less one pass of 0.5 s leaves 0.25 s.
    EXPECT_NEAR(source.time(), 0.25, 1e-6);
    source.loop = false;  // lets the current pass finish
    // The pass under way has 0.25 s left, so it ends on the 15th frame from here.
    engine.run_frames(14);
    EXPECT_TRUE(source.is_playing());
    engine.run_frame(1.0 / 60);
    EXPECT_FALSE(source.is_playing());
}

TEST_F(SourcePlayback, OneShotsOverlapEachOtherAndTheMainClipAndEndOnTheirOwn) {
    AudioSource& source = make_source(constant_clip(1.0, 0.1f));
    source.play();
    source.play_one_shot(constant_clip(0.25, 0.2f), 1.0f);
    engine.run_frames(6);
    // Starts after six frames, so it ends on frame 21, six after the first one-shot. The checks
    // below fall between these ends.
    source.play_one_shot(constant_clip(0.25, 0.2f), 0.5f);
    engine.run_frame(1.0 / 60);
    EXPECT_EQ(audio.voice_count(), 3u);
    auto [left, right] = first_frame();
    // The main clip gives 0.1, the first one-shot 0.2 and the second 0.2 * 0.5 = 0.1.
    EXPECT_NEAR(left, 0.1f + 0.2f + 0.1f, 1e-5f);
    EXPECT_NEAR(right, left, 1e-6f);
    // Now at frame 16: the second one-shot and the main clip are left.
    engine.run_frames(9);  // the first one-shot ended on frame 15
    EXPECT_EQ(audio.voice_count(), 2u);
    // Frame 26 is past the end of the second one-shot, while the main clip lasts until frame 60.
    engine.run_frames(10);
    EXPECT_EQ(audio.voice_count(), 1u);
    EXPECT_TRUE(source.is_playing());
}

TEST_F(SourcePlayback, OneShotsAloneKeepASourcePlayingUntilTheyEnd) {
    // Without a main clip, is_playing() can be true here only because of the one-shot. Its 0.1 s
    // is six frames.
    AudioSource& source = make_source(nullptr);
    source.play_one_shot(constant_clip(0.1), 1.0f);
    EXPECT_TRUE(source.is_playing());
    engine.run_frames(5);
    EXPECT_TRUE(source.is_playing());
    engine.run_frame(1.0 / 60);
    EXPECT_FALSE(source.is_playing());
}

TEST_F(SourcePlayback, StopEndsTheMainClipAndTheOneShotsAtOnce) {
    AudioSource& source = make_source(constant_clip(1.0));
    source.play();
    source.play_one_shot(constant_clip(1.0), 1.0f);
    engine.run_frames(3);
    source.stop();
    // stop() shows at once, before a frame has run. The voice count is checked after the next
    // frame.
    EXPECT_FALSE(source.is_playing());
    engine.run_frame(1.0 / 60);
    EXPECT_FALSE(source.is_playing());
    EXPECT_EQ(audio.voice_count(), 0u);
    source.play();  // and it plays again from the start
    engine.run_frame(1.0 / 60);
    // One frame after the new start. Had the old place been kept, this would be about 4/60.
    EXPECT_NEAR(source.time(), 1.0 / 60, 1e-6);
}

TEST_F(SourcePlayback, PlayingAgainRestartsTheMainClip) {
    AudioSource& source = make_source(constant_clip(0.5));
    source.play();
    engine.run_frames(20);
    source.play();
    // 49 frames have run in all, well over the clip's 30, so it can still be playing only if
    // play() went back to the start.
    engine.run_frames(29);
    EXPECT_TRUE(source.is_playing());
    engine.run_frame(1.0 / 60);
    EXPECT_FALSE(source.is_playing());
}

TEST_F(SourcePlayback, APausedSourceHoldsItsPlaceAndCarriesOnWhenUnpaused) {
    AudioSource& source = make_source(constant_clip(0.5));
    source.play();
    engine.run_frames(10);
    source.pause();
    // A source paused by itself reads as not playing, unlike one held by pausing the whole system,
    // as the next test shows.
    EXPECT_FALSE(source.is_playing());
    // Far longer than the 20 frames left in the clip, so a source that went on silently would have
    // ended.
    engine.run_frames(100);
    EXPECT_NEAR(source.time(), 10.0 / 60, 1e-6);
    EXPECT_EQ(first_frame().first, 0.0f);
    source.unpause();
    // 10 frames before the pause and 19 after it make 29; the paused frames don't count.
    engine.run_frames(19);
    EXPECT_TRUE(source.is_playing());
    engine.run_frame(1.0 / 60);
    EXPECT_FALSE(source.is_playing());
}

TEST_F(SourcePlayback, PausingTheSystemHoldsEverySoundAndTheyStillReadAsPlaying) {
    AudioSource& a = make_source(constant_clip(0.5), "A");
    AudioSource& b = make_source(constant_clip(0.5), "B");
    a.play();
    b.play();
    engine.run_frames(10);
    audio.set_paused(true);
    engine.run_frames(120);
    // Code that waits for a sound to end must not take a system pause for the end, so is_playing()
    // stays true.
    EXPECT_TRUE(a.is_playing());
    EXPECT_TRUE(b.is_playing());
    EXPECT_NEAR(a.time(), 10.0 / 60, 1e-6);
    EXPECT_EQ(first_frame().first, 0.0f);
    audio.set_paused(false);
    engine.run_frames(19);
    EXPECT_TRUE(a.is_playing());
    engine.run_frame(1.0 / 60);
    EXPECT_FALSE(a.is_playing());
    EXPECT_FALSE(b.is_playing());
}

TEST_F(SourcePlayback, TheTimeScaleDoesNotSlowSounds) {
    AudioSource& source = make_source(constant_clip(0.5));
    // A scale of 0 stops scaled time altogether. The clip still ends after 30 frames, so sounds
    // must advance by the unscaled frame time.
    engine.time().set_time_scale(0.0f);
    source.play();
    engine.run_frames(30);
    EXPECT_FALSE(source.is_playing());
}

TEST_F(SourcePlayback, ASourceDestroyedWhilePlayingTakesItsVoicesWithIt) {
    AudioSource& source = make_source(constant_clip(1.0));
    // Taken before the object is destroyed, because the source reference can't be used afterwards.
    // The Ref turns false once the object is gone.
    Ref<GameObject> object(&source.game_object());
    source.play();
    source.play_one_shot(constant_clip(1.0), 1.0f);
    engine.run_frame(1.0 / 60);
    EXPECT_EQ(audio.voice_count(), 2u);
    engine.world().destroy(*object);
    engine.run_frame(1.0 / 60);
    EXPECT_FALSE(object);
    EXPECT_EQ(audio.voice_count(), 0u);
    EXPECT_EQ(first_frame().first, 0.0f);
    // A few more frames, to show that the audio system no longer touches the source.
    engine.run_frames(3);
}

TEST_F(SourcePlayback, DisablingASourceStopsItAndPlayOnADisabledSourceWarns) {
    AudioSource& source = make_source(constant_clip(1.0));
    source.play();
    engine.run_frame(1.0 / 60);
    // is_playing() turns false straight away; the voice count is checked after a frame has run.
    source.set_enabled(false);
    EXPECT_FALSE(source.is_playing());
    engine.run_frame(1.0 / 60);
    EXPECT_EQ(audio.voice_count(), 0u);
    // Does nothing but log a warning that names the object, so the source stays silent.
    source.play();
    EXPECT_FALSE(source.is_playing());
    EXPECT_TRUE(engine.log().contains("AudioSource on 'Speaker': play() on an inactive or disabled source does nothing"));
}

TEST_F(SourcePlayback, PlayOnAwakeStartsTheClipWhenTheSourceIsAdded) {
    GameObject& object = engine.world().create("Ambience");
    auto& source = object.add<AudioSource>();
    // play_on_awake is never set here, so the default must be on.
    EXPECT_FALSE(source.is_playing());  // no clip yet: nothing, and no warning
    source.clip = constant_clip(1.0);
    source.set_enabled(false);
    // Enabling counts as a new start, which is why the clip set meanwhile begins to play without a
    // call to play().
    source.set_enabled(true);
    EXPECT_TRUE(source.is_playing());
    EXPECT_EQ(engine.log().count(LogLevel::warning), 0u);
}

// --- what reaches the output ---

using SourceMixing = AudioTest;

TEST_F(SourceMixing, VolumeAndMuteScaleTheOutput) {
    AudioSource& source = make_source(constant_clip(1.0, 0.5f));
    source.volume = 0.5f;
    source.play();
    engine.run_frame(1.0 / 60);
    // Clip level 0.5 times volume 0.5.
    EXPECT_NEAR(first_frame().first, 0.25f, 1e-6f);
    source.mute = true;
    engine.run_frame(1.0 / 60);
    EXPECT_EQ(first_frame().first, 0.0f);
    // Muting silences the output without stopping the clip, which keeps running.
    EXPECT_TRUE(source.is_playing());
}

TEST_F(SourceMixing, AMixerGroupScalesItsSourcesWithItsParentsVolume) {
    content.write("sounds/Mixer.mixer.json", R"({"mixer": "Mixer", "groups": [
        {"name": "Master", "volume": 0.5}, {"name": "GunFX", "parent": "Master", "volume": 0.5}]})");
    AudioSource& gun = make_source(constant_clip(1.0, 0.8f));
    gun.output = MixerGroupRef::named("sounds/Mixer", "GunFX");
    gun.play();
    engine.run_frame(1.0 / 60);
    // 0.8 * 0.5 for GunFX * 0.5 for Master = 0.2.
    EXPECT_NEAR(first_frame().first, 0.2f, 1e-6f);
    // The library has to hand out the same mixer that the source plays through; with a fresh copy
    // the change to Master would not reach the output. With Master at 1 the level is 0.8 * 0.5 =
    // 0.4.
    AudioMixerResult mixer = audio.library().mixer("sounds/Mixer");
    ASSERT_TRUE(mixer.ok());
    mixer.mixer->find_group("Master")->set_volume(1.0f);
    engine.run_frame(1.0 / 60);
    EXPECT_NEAR(first_frame().first, 0.4f, 1e-6f);
}

TEST_F(SourceMixing, AnUnknownGroupLogsOneErrorAndPlaysUngrouped) {
    content.write("sounds/Mixer.mixer.json", R"({"mixer": "Mixer", "groups": [{"name": "Master", "volume": 0.5}]})");
    AudioSource& source = make_source(constant_clip(1.0, 0.5f));
    source.output = MixerGroupRef::named("sounds/Mixer", "Drums");
    source.play();
    engine.run_frames(3);
    // The full clip level. Falling back to the root group would have given 0.25.
    EXPECT_NEAR(first_frame().first, 0.5f, 1e-6f);
    // Three frames ran but the error may appear once, so the failed lookup must not be reported
    // again each frame.
    EXPECT_EQ(engine.log().count("AudioSource on 'Speaker': mixer \"sounds/Mixer\" has no group \"Drums\""), 1u);
}

TEST_F(SourceMixing, StereoClipsKeepTheirChannelsAndLowerRatesAreResampled) {
    auto stereo = std::make_shared<AudioClip>();
    // Half the device's rate, so each output frame moves half a clip frame. The second output
    // frame lies midway between the first two clip frames: (0.2 + 0.6) / 2 = 0.4 on the left,
    // (-0.4 - 0.8) / 2 = -0.6 on the right.
    stereo->sample_rate = 24000;
    stereo->channels = 2;
    // Left and right in turn, making four frames.
    stereo->samples = {0.2f, -0.4f, 0.6f, -0.8f, 0.6f, -0.8f, 0.6f, -0.8f};
    AudioSource& source = make_source(stereo);
    source.play();
    std::vector<float> out(4 * 2);
    engine.run_frame(0.0);  // starts the voice without moving it
    audio.mix(out.data(), 4);
    const std::vector<float> expected = {0.2f, -0.4f, 0.4f, -0.6f, 0.6f, -0.8f, 0.6f, -0.8f};
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
}

// One placement of the source and the level expected in each ear. The cases are written as plain
// brace lists, so the order of the fields matters.
struct DistanceCase {
    const char* label;
    glm::vec3 position;
    float spatial_blend;
    float left, right;
};

// AudioTest brings the engine and the helpers, the second base brings GetParam().
class SourceDistance : public AudioTest, public ::testing::WithParamInterface<DistanceCase> {};

TEST_P(SourceDistance, GainFollowsDistanceAndSideOfTheListener) {
    const DistanceCase& c = GetParam();
    GameObject& camera = engine.world().create("Camera");
    camera.add<AudioListener>();
    camera.transform().set_position({0, 0, 0});
    AudioSource& source = make_source(constant_clip(1.0, 1.0f));
    source.spatial_blend = c.spatial_blend;
    // The gain is min_distance / distance, with the distance held between the two limits: 2 / 4 =
    // 0.5 at distance 4, and 2 / 20 = 0.1 for everything past 20. So a far source never fades out
    // fully.
    source.min_distance = 2.0f;
    source.max_distance = 20.0f;
    source.transform().set_position(c.position);
    source.play();
    engine.run_frame(1.0 / 60);
    auto [left, right] = first_frame();
    // The clip's level is 1, so the output is the gain itself. A source straight ahead reaches
    // both ears at full gain; one fully to the side reaches just the near ear.
    EXPECT_NEAR(left, c.left, 1e-5f);
    EXPECT_NEAR(right, c.right, 1e-5f);
}

// HalfBlend lies midway between the flat gain of 1 and the spatial 0.5, hence 0.75. The labels
// become part of the test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SourceDistance,
    ::testing::Values(DistanceCase{"InsideMinDistance", {0, 0, 1}, 1.0f, 1.0f, 1.0f},
                      DistanceCase{"AtMinDistance", {0, 0, 2}, 1.0f, 1.0f, 1.0f},
                      DistanceCase{"TwiceMinDistance", {0, 0, 4}, 1.0f, 0.5f, 0.5f},
                      DistanceCase{"BeyondMaxDistance", {0, 0, 100}, 1.0f, 0.1f, 0.1f},
                      DistanceCase{"ToTheRight", {4, 0, 0}, 1.0f, 0.0f, 0.5f},
                      DistanceCase{"ToTheLeft", {-2, 0, 0}, 1.0f, 1.0f, 0.0f},
                      DistanceCase{"FlatIgnoresDistance", {0, 0, 100}, 0.0f, 1.0f, 1.0f},
                      DistanceCase{"HalfBlend", {0, 0, 4}, 0.5f, 0.75f, 0.75f}),
    [](const auto& param_info) { return std::string(param_info.param.label); });

TEST_F(SourceMixing, TurningTheListenerSwapsTheEars) {
    GameObject& camera = engine.world().create("Camera");
    camera.add<AudioListener>();
    // Half a turn about the vertical axis puts the world's +x on the listener's left.
    camera.transform().set_euler_angles({0, 180, 0});
    AudioSource& source = make_source(constant_clip(1.0, 1.0f));
    source.spatial_blend = 1.0f;
    source.transform().set_position({1, 0, 0});
    source.play();
    engine.run_frame(1.0 / 60);
    auto [left, right] = first_frame();
    EXPECT_NEAR(left, 1.0f, 1e-5f);
    EXPECT_NEAR(right, 0.0f, 1e-5f);
}

// --- content ---

TEST_F(SourceMixing, FieldsAreDescribedForContentFiles) {
    // Scene files set these fields by name, so a field renamed or left out of the registration
    // would break content.
    const TypeInfo* info = engine.types().find("AudioSource");
    ASSERT_NE(info, nullptr);
    for (const char* field : {"clip", "output", "volume", "pitch", "spatial_blend", "min_distance", "max_distance", "loop",
                              "mute", "play_on_awake"})
        EXPECT_NE(info->field(field), nullptr) << field;
    EXPECT_NE(engine.types().find("AudioListener"), nullptr);
}

TEST_F(SourceMixing, AClipNamedByAssetLoadsWhenPlayedAndABrokenOneLogsOnce) {
    // A 16-bit sample of 16384 is 16384 / 32768 = 0.5 of full scale.
    content.write("sounds/click.wav", wav_16bit_mono(48000, 4800, 16384));
    // Starts like a WAV file but has no format or sample data, so loading it fails.
    content.write("sounds/broken.wav", "RIFFxxxx");
    AudioSource& good = make_source(nullptr, "Good");
    good.clip = AudioClipRef::named("sounds/click");
    good.play();
    engine.run_frame(1.0 / 60);
    EXPECT_TRUE(good.is_playing());
    EXPECT_NEAR(first_frame().first, 0.5f, 1e-4f);
    AudioSource& bad = make_source(nullptr, "Bad");
    bad.clip = AudioClipRef::named("sounds/broken");
    // Played twice on purpose: the failed load may be logged the first time only.
    bad.play();
    bad.play();
    EXPECT_FALSE(bad.is_playing());
    EXPECT_EQ(engine.log().count(LogLevel::error), 1u);
    EXPECT_NE(engine.log().texts(LogLevel::error)[0].find("AudioSource on 'Bad': "), std::string::npos);
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

TEST_F(SourceMixing, ContentFilesNameClipsAndGroupsAndRefuseMissingOnes) {
    content.write("sounds/click.wav", wav_16bit_mono(48000, 4800, 16384));
    content.write("sounds/Mix.mixer.json", R"({"mixer": "Mix", "groups": [{"name": "Master", "volume": 0.5}]})");
    // Reads from the folder the files above were written to, so the names in the scene resolve
    // there.
    ContentLibrary library(engine, content.root());
    SceneLoadResult good = library.load_scene_text(R"({"scene": "S", "objects": [{"name": "Gun", "components": [
        {"type": "AudioSource", "clip": "sounds/click", "output": {"mixer": "sounds/Mix", "group": "Master"},
         "volume": 0.5, "play_on_awake": true}]}]})", "s.json");
    ASSERT_TRUE(good.ok()) << good.error;
    // The loaded objects are not in the world yet. Adopting the root moves it there, and
    // play_on_awake then starts the clip without a call to play().
    GameObject& gun = engine.world().adopt(std::move(good.scene.roots[0]));
    AudioSource* source = gun.get<AudioSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->is_playing());
    engine.run_frame(1.0 / 60);
    // Clip level, source volume and Master volume, each 0.5, give 0.125.
    EXPECT_NEAR(first_frame().first, 0.5f * 0.5f * 0.5f, 1e-4f);

    // A scene that names a missing sound is refused as a whole when it loads, whereas a clip named
    // from code is reported when it is played.
    SceneLoadResult missing = library.load_scene_text(R"({"scene": "S", "objects": [{"name": "Gun", "components": [
        {"type": "AudioSource", "clip": "sounds/nothing"}]}]})", "s.json");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.error.find("missing sound \"sounds/nothing\" (no .wav or .sound.json file)"), std::string::npos)
        << missing.error;
    SceneLoadResult no_mixer = library.load_scene_text(R"({"scene": "S", "objects": [{"name": "Gun", "components": [
        {"type": "AudioSource", "output": {"mixer": "sounds/None", "group": "Master"}}]}]})", "s.json");
    EXPECT_FALSE(no_mixer.ok());
    // The message must point at the component's field, so that the author of a scene can find the
    // bad entry.
    EXPECT_NE(no_mixer.error.find("/objects/0/components/0/output"), std::string::npos) << no_mixer.error;
}

}  // namespace
}  // namespace rg::test

namespace rg::test {
namespace {

TEST_F(SourcePlayback, AClipEndsOnTheFrameItsLengthIsReachedAtEveryFrameRate) {
    // All even, so half a second is a whole number of frames: 15, 25, 30 and 72. Steps such as
    // 1/30 have no exact binary form and their sum can land just beside 0.5, yet the clip must end
    // on that very frame.
    for (int rate : {30, 50, 60, 144}) {
        SCOPED_TRACE(rate);
        AudioSource& source = make_source(constant_clip(0.5));
        source.play();
        const int frames = rate / 2;
        engine.run_frames(frames - 1, 1.0 / rate);
        EXPECT_TRUE(source.is_playing());
        engine.run_frame(1.0 / rate);
        EXPECT_FALSE(source.is_playing());
        engine.world().destroy(source.game_object());
        // Lets the destruction take effect before the next rate starts, without moving time on.
        engine.run_frame(0.0);
    }
}

TEST_F(SourcePlayback, SetTimeMovesThePlayingClipAndSetsWhereTheNextPlayStarts) {
    AudioSource& source = make_source(constant_clip(1.0));
    // Set before play(), so it is where the clip starts. The 0.25 s left take 15 frames.
    source.set_time(0.75);
    source.play();
    engine.run_frames(14);
    EXPECT_TRUE(source.is_playing());
    EXPECT_NEAR(source.time(), 0.75 + 14.0 / 60, 1e-6);
    engine.run_frame(1.0 / 60);
    EXPECT_FALSE(source.is_playing());
    source.play();  // the seek was used up: from the start
    engine.run_frame(1.0 / 60);
    // Here the clip is already playing, so the seek moves it at once and the next frame counts on
    // from 0.5.
    source.set_time(0.5);
    engine.run_frame(1.0 / 60);
    EXPECT_NEAR(source.time(), 0.5 + 1.0 / 60, 1e-6);
}

TEST(AudioDevice, TheSilentDeviceSaysSoInOneInfoLine) {
    Engine engine;
    AudioSystem& audio = engine.add_system<AudioSystem>(engine, AudioDeviceChoice::silent);
    EXPECT_TRUE(audio.silent());
    EXPECT_EQ(audio.output_rate(), 48000);
    // Compares the entire log, so one more line written while the system starts would fail this
    // test.
    EXPECT_EQ(engine.log().texts(), std::vector<std::string>{"Audio: using the silent device, stereo at 48000 Hz"});
}

}  // namespace
}  // namespace rg::test
