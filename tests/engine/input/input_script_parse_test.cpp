/*
 * Checks how script text and script files turn into either an InputScript or one error message.
 * Messages are compared word for word, including the part that comes from the JSON reader, so a
 * change of wording anywhere shows up here. The first tests parse strings, and the name handed to
 * parse starts the message. The later ones load real files, folders, links and devices, where the
 * path takes that role; most of these live in a scratch folder made for each test.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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
    // Counts entries of the list, not inputs played: the tap and the click count once each, though
    // each plays as a press and a release.
    EXPECT_EQ(result.script->event_count(), 17u);
    // The time of the last event, which the script writes as the whole number 4.
    EXPECT_EQ(result.script->end_time(), 4.0);
    // Being finished depends on what has been fed, and nothing has been yet.
    EXPECT_FALSE(result.script->finished());
}

TEST(InputScriptParse, AnEmptyEventListIsAScriptThatIsAlreadyFinished) {
    const InputScriptResult result = InputScript::parse(R"({"events": []})", "empty.json");
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.script->event_count(), 0u);
    EXPECT_EQ(result.script->end_time(), 0.0);
    // With no events there is nothing left to play, so the script is finished before the first
    // feed.
    EXPECT_TRUE(result.script->finished());
}

// Events wrapped in the top-level object, so the table shows only what is broken.
std::string events(std::string_view list) { return "{\"events\": [" + std::string(list) + "]}"; }

// One row of the table: a script and the complete message it must give. The text is an owning
// string because many rows are built by events(), whose result is a temporary; the messages are
// literals and live on by themselves.
struct BrokenScript {
    std::string text;
    const char* message;
};

// The place in a message takes two forms. Text that is not valid JSON gets a line and column, both
// counted from 1. Once the JSON has been read, the place is a JSON Pointer, so /events/2/t is the
// field "t" of the third event, and a missing field points at the event that lacks it. Inside a
// pointer "~" is written ~0 and "/" is written ~1, which turns the field "a/b~" into a~1b~0.
TEST(InputScriptParse, ABrokenScriptGivesOneMessageNamingFilePlaceAndReason) {
    // A syntax error's column is where reading stopped: in "trailing" the letters "tr" could still
    // begin "true", so the error sits on the "a", column 18. An overflowing number is placed at
    // its start: the wrapper takes 12 characters and the text before 1e999 another 6, giving
    // column 19. Some rows sit just past a limit: 2147483648 is one more than the largest touch
    // id, and 1e300 fits a double but not the float of a coordinate. Equal times are allowed, so
    // only the 0.25 after 0.5 is refused. Long names are cut after 40 characters.
    const BrokenScript cases[] = {
        // not JSON: the place is a line and column, the reason the JSON reader's
        {R"()", "bad.json: line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"{\"events\": [\n  {\"t\": 1, \"tap\": \"r\"},,\n]}", "bad.json: line 2, column 24: syntax error while parsing value - unexpected ','; expected '[', '{', or a literal"},
        {R"({"events": []} trailing)", "bad.json: line 1, column 18: syntax error while parsing value - invalid literal; expected end of input"},
        {"{\"events\": [{\"t\": 1, \"tap\": \"r\x01\"}]}", "bad.json: line 1, column 31: syntax error while parsing value - invalid string: control character U+0001 (SOH) must be escaped to \\u0001"},
        {"{\"events\": [{\"t\": 1, \"key\": \"r\", \"down\": tru}]}", "bad.json: line 1, column 45: syntax error while parsing value - invalid literal"},
        // a number too large for a double: placed at its first digit
        {events(R"({"t": 1e999, "quit": true})"), "bad.json: line 1, column 19: number overflow parsing '1e999'"},
        {"{\"events\": [\n  {\"t\": 0, \"quit\": true},\n  {\"t\": 1, \"move\": [3, -2e400]}\n]}",
         "bad.json: line 3, column 24: number overflow parsing '-2e400'"},
        // top level
        {R"([])", R"(bad.json: the top level must be an object with an "events" array)"},
        {R"({})", R"(bad.json: the top level must be an object with an "events" array)"},
        {R"({"events": {}})", "bad.json: /events: must be an array of events"},
        {R"({"events": [], "speed": 2})", R"(bad.json: /speed: unknown field (a script has only "events"))"},
        // the shape of an event
        {events(R"(1)"), "bad.json: /events/0: an event must be an object"},
        {events(R"({"t": 1})"), R"(bad.json: /events/0: no action (one of "key", "tap", "mouse", "click", "move", "move_to", "scroll", "touch", "focus", "quit", "frame", "screen"))"},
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
        // The rows share the same two checks, so a failure needs the script's text to tell which
        // row it came from.
        SCOPED_TRACE(c.text);
        const InputScriptResult result = InputScript::parse(c.text, "bad.json");
        EXPECT_FALSE(result.script.has_value());
        EXPECT_EQ(result.error, c.message);
    }
}

TEST(InputScriptParse, TheFirstBrokenEventIsTheOneReported) {
    // Events 1 and 2 are both broken, the first by an unknown key name and the second by a missing
    // "down". The message must speak of the earlier one, and the given name keeps its folder.
    const InputScriptResult result = InputScript::parse(
        events(R"({"t": 0, "tap": "r"}, {"t": 1, "tap": "nope"}, {"t": 2, "key": "r"})"),
        "scripts/level1.json");
    EXPECT_EQ(result.error, R"(scripts/level1.json: /events/1/tap: unknown key name "nope")");
}

TEST(InputScriptParse, LoadingAFileThatIsNotThereNamesIt) {
    // Nothing in these tests creates this file, and the message must carry the full path that was
    // asked for.
    const std::filesystem::path missing =
        std::filesystem::temp_directory_path() / "rearguard-no-such-input-script.json";
    const InputScriptResult result = InputScript::load(missing);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.error, missing.string() + ": cannot be read: no such file");
}

// A scratch folder for files a test makes, removed with the test.
struct ScriptFiles : ::testing::Test {
    std::filesystem::path folder;
    void SetUp() override {
        // The process id and the test's name make the folder unique, so test processes running
        // side by side do not remove each other's files.
        folder = std::filesystem::temp_directory_path() /
                 ("rg_input_script_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Leftovers under the same name have to go first: mkfifo and the symlink calls fail when
        // their path already exists.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is handed out. Binary mode keeps the file as long as the text, which the
        // size cap test counts on.
        std::ofstream(folder / name, std::ios::binary) << text;
        return folder / name;
    }
};

TEST_F(ScriptFiles, OnlyARegularFileIsOpenedAndAnythingElseIsNamedForWhatItIs) {
    std::filesystem::create_directories(folder / "scripts");
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    // The link is followed before the kind is judged: the reason speaks of the folder, while the
    // message keeps the link's own path.
    std::filesystem::create_directory_symlink(folder / "scripts", folder / "link_to_folder");
    struct Case {
        std::filesystem::path path;
        std::string reason;
    };
    // The named pipe comes last: read as a file, it would wait for a writer for ever.
    const Case cases[] = {
        {folder / "scripts", "is a folder, not a regular file"},
        {folder / "link_to_folder", "is a folder, not a regular file"},
        {"/dev/null", "is a character device, not a regular file"},
        {"/dev/zero", "is a character device, not a regular file"},
        {folder / "pipe", "is a named pipe (FIFO), not a regular file"},
    };
    for (const Case& c : cases) {
        if (!std::filesystem::exists(c.path)) continue;  // a system without that device
        SCOPED_TRACE(c.path.string());
        const InputScriptResult result = InputScript::load(c.path);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.error, c.path.string() + ": " + c.reason);
    }
}

TEST_F(ScriptFiles, AFileOrALinkToOneIsRead) {
    const auto file = write("run.json", R"({"events": [{"t": 1, "quit": true}]})");
    // A link is fine in itself; what counts is that it leads to a regular file.
    std::filesystem::create_symlink(file, folder / "link.json");
    for (const auto& path : {file, folder / "link.json"}) {
        const InputScriptResult result = InputScript::load(path);
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(result.script->event_count(), 1u);
    }
}

TEST_F(ScriptFiles, AFileUpToTheSizeCapIsReadAndOneByteMoreIsRefusedUnread) {
    const std::string script = R"({"events": [{"t": 1, "quit": true}]})";
    // JSON allows spaces after the top-level value, so the padding brings the file to exactly the
    // cap without changing what it means.
    const std::string at_cap(InputScript::max_file_bytes - script.size(), ' ');
    const InputScriptResult fits = InputScript::load(write("fits.json", script + at_cap));
    ASSERT_TRUE(fits) << fits.error;
    EXPECT_EQ(fits.script->event_count(), 1u);

    // Sparse: the size is all it takes to refuse the file.
    const auto big = write("big.json", script);
    // Growing the file fills it with zero bytes, which would be a syntax error if they were
    // parsed. A message about the size therefore shows that the cap was checked first. The cap is
    // 8388608, so one more byte gives the 8388609 in the message.
    std::filesystem::resize_file(big, InputScript::max_file_bytes + 1);
    const InputScriptResult refused = InputScript::load(big);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.error, big.string() + ": is 8388609 bytes, more than the 8388608 bytes (8 MiB) an input script may have");
}

TEST_F(ScriptFiles, ASyntaxErrorInAFileNamesTheFileTheLineAndTheReason) {
    // The comma after 1 is missing. The column is that of the last character of the unexpected
    // string: "tap" with its quotes fills columns 11 to 15 of the second line.
    const auto file = write("typo.json", "{\"events\": [\n  {\"t\": 1 \"tap\": \"r\"}\n]}");
    EXPECT_EQ(InputScript::load(file).error,
              file.string() + ": line 2, column 15: syntax error while parsing object - unexpected string literal; expected '}'");
}

}  // namespace
}  // namespace rg
