// The farewell: lines over music, waving near the music's end, then back to the menu.

#include <gtest/gtest.h>

#include "core_fixture.hpp"
#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/text.hpp"
#include "game/core/game_win.hpp"

namespace game::test {
namespace {

// Plays a small farewell scene that each test writes for itself, so the music length and the lines
// can be chosen. Start() puts the sound and scene files in the scratch content, loads the scene
// and empties the log; the tests then step through time and look at the text, the animators and
// the log. Waving begins 5.8 s before the music ends, a short pause follows each of the two
// characters, and the menu loads 5 s later.
constexpr const char* menuLoaded = "Loaded scene 'Menu' (index 0)";

/// A farewell scene with music (sounds/test_music), two wavers and `lines` (a JSON list).
std::string farewell(const std::string& lines) {
    // The music has play_on_awake off, so hearing it play proves that GameWin started it. The
    // tests count on the textTime of 7 and waveTime of 5 set here, and the placeholder text shows
    // whether GameWin replaced it.
    return R"({"scene": "Farewell Test", "objects": [
      {"name": "Text", "components": [{"type": "Text", "text": "placeholder"}]},
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "sounds/test_music", "play_on_awake": false}]},
      {"name": "A", "components": [{"type": "Animator", "controller": "anim/GameWin/Waver"}]},
      {"name": "B", "components": [{"type": "Animator", "controller": "anim/GameWin/Waver"}]},
      {"name": "GameWin", "components": [{"type": "GameWin", "guiText": {"object": "Text"}, "byeScript": )" +
           lines + R"(, "textTime": 7, "music": {"object": "Music"},
        "animators": [{"object": "A"}, {"object": "B"}], "waveTime": 5}]}]})";
}

struct Farewell : CoreFixture {
    // Both files must be written before the load, because the scene refers to the sound. The log
    // is cleared last so that later checks see only messages from the farewell itself.
    void start(double musicLength, const std::string& lines = R"(["One.", "Two."])") {
        write_content("sounds/test_music.sound.json", R"({"sound": "TestMusic", "length": )" + std::to_string(musicLength) +
                                                         R"(, "sample_rate": 8000, "layers": [{"wave": "sine", "freq": 220}]})");
        write_content("scenes/farewell_test.json", farewell(lines));
        load_scene("scenes/farewell_test");
        ASSERT_EQ(scenes().active_name(), "Farewell Test") << testing::PrintToString(engine.log().texts());
        engine.log().clear();
    }
    // This and waving() look the object up by name, so call them only while the farewell scene is
    // still loaded.
    std::string text() { return find_including_inactive("Text")->get<rg::Text>()->text; }
    bool waving(const char* who) { return find_including_inactive(who)->get<rg::Animator>()->current_state_name() == "Wave"; }
    // The log outlives the change of scene, so this works both before and after the menu has
    // replaced the farewell.
    bool menuBack() const { return engine.log().contains(menuLoaded); }
};

TEST_F(Farewell, LinesFollowEachOtherEverySevenSecondsAndTheLastOneStays) {
    start(20.0);
    EXPECT_EQ(text(), "One.");
    EXPECT_TRUE(find_including_inactive("Music")->get<rg::AudioSource>()->is_playing());
    step(6.9);
    EXPECT_EQ(text(), "One.");
    step(0.2);
    EXPECT_EQ(text(), "Two.");
    // This reaches 14.6 s, past the 14 s mark where a third line would be due. With no lines left,
    // the text must neither clear nor start over.
    step(7.5);
    EXPECT_EQ(text(), "Two.");
}

TEST_F(Farewell, TheMenuReturnsAfterTheMusicLessFiveEightPlusTheWavesAndTheWaveTime) {
    const double L = 20.0;
    start(L);
    const double byeTime = L - 5.8;
    // For 20 s of music the waving is due at 14.2 s. The checks fall at 14.1 s, before it, and at
    // 14.45 s, after it.
    step(byeTime - 0.1);
    EXPECT_FALSE(waving("A"));
    step(0.35);
    EXPECT_TRUE(waving("A"));
    // The second character waves 0.1 to 0.14 s after the first; then 5 s until the menu.
    const double earliest = byeTime + 0.1 + 0.1 + 5.0, latest = byeTime + 0.14 + 0.14 + 5.0;
    // The menu is due between 19.4 and 19.48 s. This step goes from 14.45 to 19.35 s, just too
    // early, and the next one ends at 19.53 s, just late enough.
    step(earliest - 0.05 - (byeTime + 0.25));
    EXPECT_TRUE(waving("B"));
    EXPECT_FALSE(menuBack());
    step(latest - earliest + 0.1);
    EXPECT_TRUE(menuBack());
    EXPECT_EQ(engine.log().count(menuLoaded), 1u);
}

TEST_F(Farewell, MusicShorterThanTheTailStartsTheWavingAtOnce) {
    start(3.0);
    // 3 - 5.8 is negative and has to count as no wait, so the first character is waving within a
    // few frames.
    step(0.05);
    EXPECT_TRUE(waving("A"));
    // This stops at 5.18 s, just short of the earliest return at 5.2 s. The last step ends at 5.48
    // s, after the latest at 5.28 s.
    step(5.0 + 0.28 - 0.05 - 0.1);
    EXPECT_FALSE(menuBack());
    step(0.3);
    EXPECT_TRUE(menuBack());
}

TEST_F(Farewell, WithNoLinesTheTextIsEmptyAndTheMenuStillReturnsOnTime) {
    start(10.0, "[]");
    EXPECT_EQ(text(), "");
    // The wait is set by the music and not by the lines: 4.2 s, two pauses of at least 0.1 s and 5
    // s of waving make 9.4 s, and this step stops at 9.3 s.
    step(10.0 - 5.8 + 0.2 + 5.0 - 0.1);
    EXPECT_FALSE(menuBack());
    step(0.3);
    EXPECT_TRUE(menuBack());
}

}  // namespace
}  // namespace game::test
