/*
 * Feeds parsed scripts into an Input one frame at a time and checks in which frame each event
 * shows. A test calls load once, then frame_at with times that do not go back; each call opens an
 * input frame and plays what has come due. The Input and the script both keep their state between
 * calls, so later checks build on the frames before them.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/input/input_script.hpp"

namespace rg {
namespace {

// Plays a script frame by frame at a fixed frame time, as a headless run does.
class InputScriptFeed : public ::testing::Test {
protected:
    // Takes the bare event list and puts the top-level object around it. The assertion comes
    // before the move because a failed parse has no script to dereference; it prints the parser's
    // message instead.
    void load(std::string_view events) {
        InputScriptResult result =
            InputScript::parse("{\"events\": [" + std::string(events) + "]}", "test.json");
        ASSERT_TRUE(result) << result.error;
        script = std::move(*result.script);
    }

    // Begins the frame that starts at `now` seconds and plays the script up to it.
    void frame_at(double now) {
        // This has to come before feed: it clears the edges and deltas of the last frame, and run
        // afterwards it would wipe the events just played.
        input.begin_frame();
        script.feed(input, now);
    }

    Input input;
    InputScript script;
};

TEST_F(InputScriptFeed, EventsArePlayedInTheFirstFrameThatReachesTheirTime) {
    load(R"({"t": 0.5, "key": "r", "down": true}, {"t": 0.6, "key": "r", "down": false})");
    frame_at(0.4);
    EXPECT_FALSE(input.key(Key::r));
    frame_at(0.5);
    EXPECT_TRUE(input.key_down(Key::r)) << "an event at exactly the frame's time is played";
    // No event lies between 0.5 and 0.55, so the key is still held but its press edge has passed.
    frame_at(0.55);
    EXPECT_TRUE(input.key(Key::r));
    EXPECT_FALSE(input.key_down(Key::r));
    // The release at 0.6 falls between two frames and shows in the first one after it.
    frame_at(0.65);
    EXPECT_TRUE(input.key_up(Key::r));
    EXPECT_TRUE(script.finished());
}

TEST_F(InputScriptFeed, EventsPassedOverInOneLongFrameAreAllPlayedInOrder) {
    load(R"({"t": 0.1, "key": "space", "down": true}, {"t": 0.2, "key": "space", "down": false},
            {"t": 0.3, "move": [5, 0]}, {"t": 0.4, "move": [5, 10]})");
    // All four events are due at once. The press and the release both leave their edge although
    // the key ends up released, and the moves add up to (5 + 5, 0 + 10).
    frame_at(1.0);
    EXPECT_TRUE(input.key_down(Key::space));
    EXPECT_TRUE(input.key_up(Key::space));
    EXPECT_FALSE(input.key(Key::space));
    EXPECT_EQ(input.mouse_delta(), glm::vec2(10.0f, 10.0f));
    EXPECT_TRUE(script.finished());
}

TEST_F(InputScriptFeed, ATapIsDownForExactlyOneFrame) {
    load(R"({"t": 1.0, "tap": "left shift"})");
    frame_at(1.0);
    EXPECT_TRUE(input.key_down(Key::left_shift));
    EXPECT_TRUE(input.key(Key::left_shift));
    EXPECT_FALSE(script.finished()) << "the release is still to come";
    // The script has no event at 1.02: the release comes out of the tap itself, one frame after
    // the press.
    frame_at(1.02);
    EXPECT_FALSE(input.key(Key::left_shift));
    EXPECT_TRUE(input.key_up(Key::left_shift));
    EXPECT_TRUE(script.finished());
    frame_at(1.04);
    EXPECT_FALSE(input.key_up(Key::left_shift));
}

TEST_F(InputScriptFeed, AClickPressesAndReleasesAtOnePlace) {
    load(R"({"t": 0, "click": "left", "at": [640, 360]})");
    frame_at(0.0);
    EXPECT_TRUE(input.mouse_button_down(MouseButton::left));
    EXPECT_EQ(input.mouse_position(), glm::vec2(640.0f, 360.0f));
    // As with a tap, the release follows one frame later, and it must not shift the pointer from
    // the place of the click.
    frame_at(0.02);
    EXPECT_TRUE(input.mouse_button_up(MouseButton::left));
    EXPECT_EQ(input.mouse_position(), glm::vec2(640.0f, 360.0f));
}

TEST_F(InputScriptFeed, PointerMovesAreRelativeToWhereThePointerIs) {
    load(R"({"t": 0, "move_to": [100, 100]}, {"t": 0.1, "move": [30, -20]},
            {"t": 0.2, "mouse": "right", "down": true})");
    frame_at(0.0);
    EXPECT_EQ(input.mouse_position(), glm::vec2(100.0f, 100.0f));
    // (100 + 30, 100 - 20) gives (130, 80), and at ten pixels a unit the axes read 3 and -2.
    frame_at(0.1);
    EXPECT_EQ(input.mouse_position(), glm::vec2(130.0f, 80.0f));
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), -2.0f);
    frame_at(0.2);
    EXPECT_TRUE(input.mouse_button_down(MouseButton::right));
    EXPECT_EQ(input.mouse_position(), glm::vec2(130.0f, 80.0f)) << "a press without a place";
}

TEST_F(InputScriptFeed, ScrollAndWindowEventsReachTheInput) {
    load(R"({"t": 0, "scroll": 1}, {"t": 0.1, "scroll": [2, -1]}, {"t": 0.2, "focus": false},
            {"t": 0.3, "focus": true}, {"t": 0.4, "quit": true})");
    // A single number means vertical steps, the part the wheel axis reads; a pair gives x and y.
    frame_at(0.0);
    EXPECT_EQ(input.axis("Mouse ScrollWheel"), 1.0f);
    frame_at(0.1);
    EXPECT_EQ(input.scroll(), glm::vec2(2.0f, -1.0f));
    frame_at(0.2);
    EXPECT_FALSE(input.has_focus());
    frame_at(0.3);
    EXPECT_TRUE(input.has_focus());
    EXPECT_FALSE(input.quit_requested());
    frame_at(0.4);
    EXPECT_TRUE(input.quit_requested());
}

TEST_F(InputScriptFeed, ATouchEndedWithoutAPlaceEndsWhereItIs) {
    load(R"({"t": 0, "touch": 1, "phase": "began", "at": [100, 200]},
            {"t": 0, "touch": 2, "phase": "began", "at": [300, 200]},
            {"t": 0.1, "touch": 1, "phase": "moved", "at": [110, 200]},
            {"t": 0.2, "touch": 1, "phase": "ended"},
            {"t": 0.2, "touch": 2, "phase": "canceled"})");
    frame_at(0.0);
    ASSERT_EQ(input.touch_count(), 2);
    frame_at(0.1);
    ASSERT_NE(input.find_touch(1), nullptr);
    EXPECT_EQ(input.find_touch(1)->delta, glm::vec2(10.0f, 0.0f));
    // Touch 1 last moved to (110, 200), so its end without a place keeps that position and adds no
    // motion. Both touches stay listed for this last frame and are gone by 0.3.
    frame_at(0.2);
    ASSERT_NE(input.find_touch(1), nullptr);
    EXPECT_EQ(input.find_touch(1)->phase, TouchPhase::ended);
    EXPECT_EQ(input.find_touch(1)->position, glm::vec2(110.0f, 200.0f));
    EXPECT_EQ(input.find_touch(1)->delta, glm::vec2(0.0f));
    ASSERT_NE(input.find_touch(2), nullptr);
    EXPECT_EQ(input.find_touch(2)->phase, TouchPhase::canceled);
    frame_at(0.3);
    EXPECT_EQ(input.touch_count(), 0);
}

TEST_F(InputScriptFeed, FeedingTheSameTimeAgainPlaysNothingTwice) {
    load(R"({"t": 0.5, "move": [10, 0]})");
    frame_at(0.5);
    // The second call still opens a new frame, which clears the delta. Had the event been played
    // again, the delta would be (10, 0) and the pointer at (20, 0).
    frame_at(0.5);
    EXPECT_EQ(input.mouse_delta(), glm::vec2(0.0f));
    EXPECT_EQ(input.mouse_position(), glm::vec2(10.0f, 0.0f));
}

}  // namespace
}  // namespace rg
