/*
 * Records the input of a live run, parses the recorded text as a script and feeds that to a second
 * Input to check that both read alike. Each frame keeps one order: begin_frame on the Input,
 * begin_frame on the recorder with the running time and the step, then the events, then a
 * snapshot. Events reach the recorder through the Input it is attached to, while frame times and
 * screen sizes are handed to it directly. The other tests cover script fields that recordings use:
 * moves with a place, frame times and screen sizes.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input_recorder.hpp"
#include "engine/input/input_script.hpp"

namespace rg {
namespace {

// One frame of a run: its step, and the events the platform gave it.
struct Frame {
    // In seconds; the script parser accepts steps above 0 and up to 1.
    double dt;
    std::vector<InputEvent> events;
};

// What a player could see of the input at the end of a frame.
struct Seen {
    glm::vec2 pointer, delta, scroll;
    bool fire, w;
    int touches;
    glm::vec2 first_touch;
    bool operator==(const Seen&) const = default;
};

// The touch list is indexed only when it has an entry; otherwise (0, 0) stands in, so two frames
// without touches compare equal.
Seen seen(const Input& in) {
    return {in.mouse_position(), in.mouse_delta(), in.scroll(), in.mouse_button(MouseButton::left), in.key(Key::w),
            in.touch_count(), in.touch_count() ? in.touches()[0].position : glm::vec2(0)};
}

// A window run's uneven frames, with every kind of event, a locked pointer's motion (it moves
// by its delta without going anywhere) and a stationary touch.
std::vector<Frame> window_run() {
    // In the 0.1 second frame the focus is lost and regained right after touch 3 begins. Losing it
    // cancels the touch, so the later events for id 3 arrive when it is no longer live, and the
    // replay has to treat them the same way.
    return {
        {0.0166, {MouseMotionEvent{{640.25f, 360.5f}, {640.25f, 360.5f}}}},
        {0.0171, {KeyEvent{Key::w, true}, MouseButtonEvent{MouseButton::left, true, {640.25f, 360.5f}}}},
        {0.0333, {MouseMotionEvent{{640.25f, 360.5f}, {-3.1f, 0.7f}}, ScrollEvent{{0.0f, -1.5f}}}},
        {0.0159, {}},
        {0.1, {TouchEvent{3, TouchPhase::began, {100.0f, 200.0f}}, FocusEvent{false}, FocusEvent{true}}},
        {0.0162, {TouchEvent{3, TouchPhase::stationary, {100.0f, 200.0f}}, KeyEvent{Key::w, false}}},
        {0.0167, {TouchEvent{3, TouchPhase::ended, {101.0f, 199.0f}},
                  MouseButtonEvent{MouseButton::left, false, {640.25f, 360.5f}}, QuitEvent{}}},
    };
}

TEST(InputRecorder, ARecordedRunPlaysBackTheSameInputsInTheSameFramesAtTheSameFrameTimes) {
    const std::vector<Frame> run = window_run();
    Input live;
    InputRecorder recorder;
    recorder.attach(live);
    std::vector<Seen> live_seen;
    double now = 0.0;
    for (const Frame& f : run) {
        // The recorder gets the running sum as the frame's time, and the replay below builds its
        // sum the same way.
        now += f.dt;
        live.begin_frame();
        recorder.begin_frame(now, f.dt);
        for (const InputEvent& e : f.events) live.apply(e);
        live_seen.push_back(seen(live));
    }
    recorder.detach();
    EXPECT_EQ(recorder.frame_count(), static_cast<long>(run.size()));

    InputScriptResult loaded = InputScript::parse(recorder.text(), "run.txt");
    ASSERT_TRUE(loaded) << loaded.error << "\n" << recorder.text();
    InputScript script = std::move(*loaded.script);
    ASSERT_EQ(script.frame_times().size(), run.size());
    // The doubles are compared exactly: a step has to survive being written as text and parsed
    // again without losing a digit.
    for (std::size_t i = 0; i < run.size(); ++i) EXPECT_EQ(script.frame_times()[i], run[i].dt) << "frame " << i;

    // Played at the recorded frame times, the replay reads what the live run read, frame for
    // frame, and a recording of the replay is the recording itself.
    Input replay;
    InputRecorder again;
    again.attach(replay);
    now = 0.0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        // Adding the parsed steps in the same order repeats the live run's rounding. A sum that
        // came out slightly smaller could leave an event for the following frame.
        now += script.frame_times()[i];
        replay.begin_frame();
        again.begin_frame(now, script.frame_times()[i]);
        script.feed(replay, now);
        EXPECT_EQ(seen(replay), live_seen[i]) << "frame " << i;
    }
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(replay.quit_requested());
    EXPECT_EQ(again.text(), recorder.text());
}

TEST(InputRecorder, AMoveWithAPlaceLeavesThePointerThereAndBadFrameTimesAreRefused) {
    InputScriptResult moved = InputScript::parse(R"({"events": [{"t": 0, "move": [5, 0], "at": [1, 2]}]})", "m.json");
    ASSERT_TRUE(moved) << moved.error;
    Input in;
    in.begin_frame();
    moved.script->feed(in, 0.0);
    // The pointer starts at (0, 0), so the move alone would take it to (5, 0). The place decides
    // where it ends up, while the delta still reports the move.
    EXPECT_EQ(in.mouse_position(), glm::vec2(1, 2));
    EXPECT_EQ(in.mouse_delta(), glm::vec2(5, 0));

    struct Case {
        const char* event;
        const char* error;
    };
    const Case cases[] = {
        {R"({"t": 0, "frame": 0})", "f.json: /events/0/frame: must be a frame time in seconds, more than 0 and at most 1"},
        {R"({"t": 0, "frame": "fast"})", "f.json: /events/0/frame: must be a frame time in seconds, more than 0 and at most 1"},
        {R"({"t": 0, "frame": 0.1, "down": true})", "f.json: /events/0/down: not used by a \"frame\" event"},
        {R"({"t": 1, "frame": 0.1}, {"t": 0.5, "frame": 0.1})", "f.json: /events/1/t: 0.5 is earlier than the previous event (1)"},
    };
    for (const Case& c : cases) {
        // The row is pasted inside the array, so it may hold several events; the last row has two,
        // to break the time order.
        InputScriptResult r = InputScript::parse(std::string(R"({"events": [)") + c.event + "]}", "f.json");
        EXPECT_FALSE(r) << c.event;
        EXPECT_EQ(r.error, c.error);
    }
}

}  // namespace
}  // namespace rg

namespace rg {
namespace {

TEST(InputRecorder, TheScreenSizeIsWrittenWhenItChangesAndReadBackWithItsFrame) {
    InputRecorder recorder;
    const int sizes[4][2] = {{1280, 720}, {1280, 720}, {640, 480}, {640, 480}};
    for (int frame = 0; frame < 4; ++frame) {
        recorder.begin_frame(0.02 * (frame + 1), 0.02);
        recorder.screen(sizes[frame][0], sizes[frame][1]);
    }
    InputScriptResult loaded = InputScript::parse(recorder.text(), "run.txt");
    ASSERT_TRUE(loaded) << loaded.error;
    const auto& read = loaded.script->screen_sizes();
    // Four calls leave two entries: frame 1 repeats the size of frame 0 and frame 3 that of frame
    // 2. Frames count from 0.
    ASSERT_EQ(read.size(), 2u) << recorder.text();
    EXPECT_EQ(read[0].frame, 0u);
    EXPECT_EQ(read[0].width, 1280);
    EXPECT_EQ(read[1].frame, 2u);
    EXPECT_EQ(read[1].height, 480);
    EXPECT_EQ(loaded.script->event_count(), 0u) << "sizes and frame times are no input";
    InputScriptResult bad = InputScript::parse(R"({"events": [{"t": 0, "screen": [0, 480]}]})", "s.json");
    EXPECT_EQ(bad.error, "s.json: /events/0/screen: must be [width, height] in whole pixels from 1 to 16384");
}

}  // namespace
}  // namespace rg
