#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/input/input_script.hpp"

namespace rg {
namespace {

// Every kind of event once, with the comments a hand-written script has.
constexpr std::string_view every_kind_of_event = R"({
  // A short run: reload, fire, look around, touch, leave.
  "events": [
    {"t": 0.5, "key": "r", "down": true},
    {"t": 0.6, "key": "R", "down": false},
    {"t": 1.0, "tap": "left shift"},
    {"t": 1.2, "mouse": "left", "down": true, "at": [640, 360]},
    {"t": 1.2, "mouse": "left", "down": false},
    {"t": 1.3, "click": "right"},
    {"t": 2.0, "move": [30, 0]},
    {"t": 2.1, "move_to": [100.5, 50]},
    {"t": 2.5, "scroll": 1},
    {"t": 2.6, "scroll": [0.5, -2]},
    {"t": 3.0, "touch": 1, "phase": "began", "at": [100, 200]},
    {"t": 3.1, "touch": 1, "phase": "moved", "at": [110, 200]},
    {"t": 3.2, "touch": 1, "phase": "ended"},
    {"t": 3.3, "touch": 2, "phase": "canceled", "at": [1, 1]},
    {"t": 3.5, "focus": false},
    {"t": 3.6, "focus": true},
    /* the end */
    {"t": 4, "quit": true}
  ]
})";

TEST(InputScriptParse, AScriptWithEveryKindOfEventIsRead) {
    const InputScriptResult result = InputScript::parse(every_kind_of_event, "run.json");
    ASSERT_TRUE(result) << result.error;
    EXPECT_TRUE(result.error.empty());
    EXPECT_EQ(result.script->event_count(), 17u);
    EXPECT_EQ(result.script->end_time(), 4.0);
    EXPECT_FALSE(result.script->finished());
}

TEST(InputScriptParse, AnEmptyEventListIsAScriptThatIsAlreadyFinished) {
    const InputScriptResult result = InputScript::parse(R"({"events": []})", "empty.json");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.script->event_count(), 0u);
    EXPECT_EQ(result.script->end_time(), 0.0);
    EXPECT_TRUE(result.script->finished());
}

// Events wrapped in the top-level object, so the table shows only what is broken.
std::string events(std::string_view list) { return "{\"events\": [" + std::string(list) + "]}"; }

struct BrokenScript {
    std::string text;
    const char* message;
};

TEST(InputScriptParse, ABrokenScriptGivesOneMessageNamingFilePlaceAndReason) {
    const BrokenScript cases[] = {
        // not JSON
        {R"()", "bad.json: line 1, column 1: not valid JSON"},
        {"{\"events\": [\n  {\"t\": 1, \"tap\": \"r\"},,\n]}", "bad.json: line 2, column 24: not valid JSON"},
        {R"({"events": []} trailing)", "bad.json: line 1, column 18: not valid JSON"},
        {events(R"({"t": 1e999, "quit": true})"), "bad.json: not valid JSON: a number is too large"},
        // top level
        {R"([])", R"(bad.json: the top level must be an object with an "events" array)"},
        {R"({})", R"(bad.json: the top level must be an object with an "events" array)"},
        {R"({"events": {}})", "bad.json: /events: must be an array of events"},
        {R"({"events": [], "speed": 2})", R"(bad.json: /speed: unknown field (a script has only "events"))"},
        // the shape of an event
        {events(R"(1)"), "bad.json: /events/0: an event must be an object"},
        {events(R"({"t": 1})"), R"(bad.json: /events/0: no action (one of "key", "tap", "mouse", "click", "move", "move_to", "scroll", "touch", "focus", "quit"))"},
        {events(R"({"t": 1, "tap": "r", "key": "r", "down": true})"), R"(bad.json: /events/0/tap: a second action in one event (it already has "key"))"},
        {events(R"({"t": 1, "key": "r", "dwon": true})"), "bad.json: /events/0/dwon: unknown field"},
        {events(R"({"t": 1, "key": "r", "a/b~": 0})"), "bad.json: /events/0/a~1b~0: unknown field"},
        {events(R"({"t": 1, "tap": "r", "down": true})"), R"(bad.json: /events/0/down: not used by a "tap" event)"},
        {events(R"({"t": 1, "key": "r", "down": true, "at": [1, 2]})"), R"(bad.json: /events/0/at: not used by a "key" event)"},
        // time
        {events(R"({"tap": "r"})"), R"(bad.json: /events/0: missing field "t")"},
        {events(R"({"t": "1", "tap": "r"})"), "bad.json: /events/0/t: must be a time in seconds (a number)"},
        {events(R"({"t": -0.5, "tap": "r"})"), "bad.json: /events/0/t: must not be negative"},
        {events(R"({"t": 0.5, "tap": "r"}, {"t": 0.5, "tap": "r"}, {"t": 0.25, "tap": "r"})"),
         "bad.json: /events/2/t: 0.25 is earlier than the previous event (0.5)"},
        // keys
        {events(R"({"t": 1, "key": "fire", "down": true})"), R"(bad.json: /events/0/key: unknown key name "fire")"},
        {events(R"({"t": 1, "key": 5, "down": true})"), "bad.json: /events/0/key: must be a key name (a string)"},
        {events(R"({"t": 1, "key": "r"})"), R"(bad.json: /events/0: missing field "down")"},
        {events(R"({"t": 1, "key": "r", "down": 1})"), "bad.json: /events/0/down: must be true or false"},
        {events(R"({"t": 1, "tap": "a very long name that somebody pasted into the file by mistake"})"),
         R"(bad.json: /events/0/tap: unknown key name "a very long name that somebody pasted in...")"},
        // mouse
        {events(R"({"t": 1, "mouse": "back", "down": true})"), R"(bad.json: /events/0/mouse: unknown mouse button "back" (expected "left", "right" or "middle"))"},
        {events(R"({"t": 1, "click": 0})"), "bad.json: /events/0/click: must be a mouse button name (a string)"},
        {events(R"({"t": 1, "click": "left", "at": [1]})"), "bad.json: /events/0/at: must be [x, y] with two finite numbers (pixels)"},
        {events(R"({"t": 1, "move": [1, "2"]})"), "bad.json: /events/0/move: must be [x, y] with two finite numbers (pixels)"},
        {events(R"({"t": 1, "move_to": [1e300, 0]})"), "bad.json: /events/0/move_to: must be [x, y] with two finite numbers (pixels)"},
        {events(R"({"t": 1, "scroll": "up"})"), "bad.json: /events/0/scroll: must be a number of steps or [x, y]"},
        {events(R"({"t": 1, "scroll": [1, 2, 3]})"), "bad.json: /events/0/scroll: must be [x, y] with two finite numbers (pixels)"},
        // touch
        {events(R"({"t": 1, "touch": -1, "phase": "began", "at": [0, 0]})"), "bad.json: /events/0/touch: must be a touch id (a whole number from 0 to 2147483647)"},
        {events(R"({"t": 1, "touch": 1.5, "phase": "began", "at": [0, 0]})"), "bad.json: /events/0/touch: must be a touch id (a whole number from 0 to 2147483647)"},
        {events(R"({"t": 1, "touch": 2147483648, "phase": "began", "at": [0, 0]})"), "bad.json: /events/0/touch: must be a touch id (a whole number from 0 to 2147483647)"},
        {events(R"({"t": 1, "touch": 1, "at": [0, 0]})"), R"(bad.json: /events/0: missing field "phase")"},
        {events(R"({"t": 1, "touch": 1, "phase": "stationary", "at": [0, 0]})"), R"(bad.json: /events/0/phase: unknown touch phase "stationary" (expected "began", "moved", "ended" or "canceled"))"},
        {events(R"({"t": 1, "touch": 1, "phase": "began"})"), R"(bad.json: /events/0: missing field "at" (where the touch begins or moves to))"},
        // window
        {events(R"({"t": 1, "focus": "yes"})"), "bad.json: /events/0/focus: must be true or false"},
        {events(R"({"t": 1, "quit": false})"), "bad.json: /events/0/quit: must be true"},
    };
    for (const BrokenScript& c : cases) {
        SCOPED_TRACE(c.text);
        const InputScriptResult result = InputScript::parse(c.text, "bad.json");
        EXPECT_FALSE(result.script.has_value());
        EXPECT_EQ(result.error, c.message);
    }
}

TEST(InputScriptParse, TheFirstBrokenEventIsTheOneReported) {
    const InputScriptResult result = InputScript::parse(
        events(R"({"t": 0, "tap": "r"}, {"t": 1, "tap": "nope"}, {"t": 2, "key": "r"})"),
        "scripts/level1.json");
    EXPECT_EQ(result.error, R"(scripts/level1.json: /events/1/tap: unknown key name "nope")");
}

TEST(InputScriptParse, LoadingAFileThatIsNotThereNamesIt) {
    const std::filesystem::path missing =
        std::filesystem::temp_directory_path() / "rearguard-no-such-input-script.json";
    const InputScriptResult result = InputScript::load(missing);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, missing.string() + ": cannot be read");
}

}  // namespace
}  // namespace rg
