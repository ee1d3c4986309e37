/*
 * Drives BackgroundPause through its two window flags, focused and minimised, and reads the effect
 * off the engine's time scale and the audio system's paused state.
 */
#include <gtest/gtest.h>

#include "app/background_pause.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/time/time.hpp"

namespace rg::app {
namespace {

struct BackgroundPauseTest : ::testing::Test {
    Engine engine;
    AudioSystem& audio = engine.add_system<AudioSystem>(engine, AudioDeviceChoice::silent, RG_TEST_CONTENT_DIR);
    // Declared last, so it is built after the engine and the audio system and destroyed before
    // them.
    BackgroundPause pause{engine};
};

TEST_F(BackgroundPauseTest, LosingFocusStopsTimeAndSoundAndComingBackRestoresTheGamesTimeScale) {
    engine.time().set_time_scale(0.5f);  // the game was in slow motion
    pause.set_focused(false);
    EXPECT_TRUE(pause.paused());
    EXPECT_EQ(engine.time().time_scale(), 0.0f);
    EXPECT_TRUE(audio.paused());

    pause.set_focused(true);
    EXPECT_FALSE(pause.paused());
    EXPECT_EQ(engine.time().time_scale(), 0.5f);
    EXPECT_FALSE(audio.paused());
}

TEST_F(BackgroundPauseTest, StaysPausedUntilTheWindowIsBothFocusedAndRestored) {
    pause.set_minimised(true);
    pause.set_focused(false);
    pause.set_focused(true);
    EXPECT_TRUE(pause.paused()) << "still minimised";
    EXPECT_EQ(engine.time().time_scale(), 0.0f);
    pause.set_minimised(false);
    EXPECT_FALSE(pause.paused());
    // The scale from before the first flag. The loss of focus came when time already stood at 0;
    // storing that 0 as the scale to restore would leave the game frozen here.
    EXPECT_EQ(engine.time().time_scale(), 1.0f);
}

TEST_F(BackgroundPauseTest, SoundTheGameHadPausedStaysPausedAfterwards) {
    audio.set_paused(true);  // e.g. the pause menu
    engine.time().set_time_scale(0.0f);
    pause.set_focused(false);
    pause.set_focused(true);
    // Coming back restores the earlier state, here paused and 0, rather than forcing sound on and
    // the scale to 1.
    EXPECT_TRUE(audio.paused());
    EXPECT_EQ(engine.time().time_scale(), 0.0f);
}

}  // namespace
}  // namespace rg::app
