/*
 * Plays whole runs of the game inside the test: a test builds a list of flags, runs it through the
 * real flag parser and run_game(), and judges the run by its status, its log text and the files it
 * leaves. Content is the shipped one, while preferences go to a scratch folder, so what one run
 * stores is there for the next run of the same test unless it is deleted. Later tests chain runs:
 * one records its input, another replays the recording, and the two are compared by file text or
 * by state hashes.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include "app/command_line.hpp"
#include "app/game_runner.hpp"
#include "engine/render/mesa_leak_suppressions.hpp"

namespace rg::app {
namespace {

struct Outcome {
    int status;
    std::string out, err;
};

struct GameRunner : ::testing::Test {
    std::filesystem::path scratch;
    void SetUp() override {
        scratch = std::filesystem::temp_directory_path() /
                  ("rg_runner_" + std::to_string(::getpid()) + "_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
    }
    void TearDown() override { std::filesystem::remove_all(scratch); }

    Outcome run(std::vector<std::string> args) {
        // The --prefs flag keeps the run away from the preferences of whoever runs the test. The
        // file lasts from run to run within a test, so tests that need a fresh start delete it in
        // between.
        args.insert(args.end(), {"--content", RG_TEST_CONTENT_DIR, "--prefs", (scratch / "prefs.json").string()});
        ParseResult parsed = parse_command_line(args);
        EXPECT_EQ(parsed.error, "");
        std::ostringstream out, err;
        int status = run_game(parsed.options, out, err);
        return {status, out.str(), err.str()};
    }
};

TEST_F(GameRunner, HeadlessRunLoadsTheMenuAndStopsAfterTheFrames) {
    Outcome r = run({"--headless", "--frames", "5"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The whole log is compared, so a line added at startup has to be added here. At 60 frames a
    // second five frames last 0.083 s, which the summary prints as 0.1 s.
    EXPECT_EQ(r.out,
              "[info] Audio: using the silent device, stereo at 48000 Hz\n"
              "[info] Loaded scene 'Menu' (index 0)\n"
              "[info] Headless run ended after 5 frames\n"
              "[info] Run summary: scene \"Menu\", still playing, restarted 0 times, score 0, kills 0, headshots 0, "
              "shots fired 0, accuracy -, time 0.1 s\n");
}

// One second at 0.02 s a frame makes 50 frames.
TEST_F(GameRunner, SecondsBecomeWholeFramesOfTheFixedFrameTime) {
    Outcome r = run({"--headless", "--seconds", "1", "--frame-time", "0.02"});
    EXPECT_NE(r.out.find("Headless run ended after 50 frames"), std::string::npos) << r.out;
}

// No --frames or --seconds is given, so the run relies on the scripted quit to end it. At 60
// frames a second, 0.05 s is three frames.
TEST_F(GameRunner, AScriptedQuitEndsTheRun) {
    std::ofstream(scratch / "quit.json") << R"({"events": [{"t": 0.05, "quit": true}]})";
    Outcome r = run({"--headless", "--input", (scratch / "quit.json").string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Headless run ended after 3 frames"), std::string::npos) << r.out;
}

// Scripted and device pointers arrive in screen pixels; the menu must take clicks in those pixels
// at any screen size, not only at the interface's default 1280 x 720. Play is clicked near its
// top edge (0.5, 0.6 of the screen), then the first mission's card (0.19, 0.49).
TEST_F(GameRunner, ScriptedClicksLandOnTheMenuAtEveryScreenSize) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1280, 720}, Size{2340, 1080}, Size{1024, 768}}) {
        const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
        SCOPED_TRACE(name);
        // Turns fractions of the screen into a JSON pair of pixels: (0.5, 0.6) gives 640, 432 at
        // 1280 x 720 and 1170, 648 at 2340 x 1080.
        const auto at = [&](float x, float y) {
            return "[" + std::to_string(x * static_cast<float>(size.width)) + ", " +
                   std::to_string(y * static_cast<float>(size.height)) + "]";
        };
        const std::filesystem::path script = scratch / (name + ".json");
        std::ofstream(script) << R"({"events": [{"t": 0.3, "click": "left", "at": )" << at(0.5f, 0.6f)
                              << R"(}, {"t": 0.6, "click": "left", "at": )" << at(0.19f, 0.49f) << "}]}";
        // The run before may have stored progress that changes the menu, so each size starts
        // without preferences.
        std::filesystem::remove(scratch / "prefs.json");
        Outcome r = run({"--headless", "--size", name, "--input", script.string(), "--seconds", "1.5"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("Loaded scene 'Motorcade' (index 1)"), std::string::npos) << r.out;
    }
}

TEST_F(GameRunner, RunsThatCannotStartSayWhyAndFail) {
    std::ofstream(scratch / "bad.json") << R"({"events": [{"t": 0, "key": "nokey", "down": true}]})";
    Outcome bad_script = run({"--headless", "--input", (scratch / "bad.json").string()});
    EXPECT_EQ(bad_script.status, 1);
    EXPECT_NE(bad_script.err.find("bad.json: /events/0/key"), std::string::npos) << bad_script.err;

    Outcome bad_scene = run({"--headless", "--scene", "Nowhere", "--frames", "2"});
    EXPECT_EQ(bad_scene.status, 1);
    EXPECT_NE(bad_scene.err.find("scene \"Nowhere\" could not be loaded"), std::string::npos) << bad_scene.err;
}

// Reading /dev/zero would never end and opening the pipe would block, so the kind of file has to
// be tested before it is opened. The empty output shows that the refusal comes before even the
// audio line of a normal start.
TEST_F(GameRunner, AnInputThatIsNotARegularFileIsRefusedUnopenedNamingTheFlagAndWhatIsThere) {
    std::filesystem::create_directories(scratch / "scripts");
    ASSERT_EQ(::mkfifo((scratch / "pipe").c_str(), 0600), 0);
    struct Case {
        std::filesystem::path path;
        std::string what;
    };
    // The pipe comes last: opened, it would wait for a writer for ever.
    const Case cases[] = {
        {scratch / "scripts", "is a folder, not a regular file"},
        {"/dev/zero", "is a character device, not a regular file"},
        {scratch / "pipe", "is a named pipe (FIFO), not a regular file"},
    };
    for (const Case& c : cases) {
        if (!std::filesystem::exists(c.path)) continue;
        SCOPED_TRACE(c.path.string());
        Outcome r = run({"--headless", "--frames", "1", "--input", c.path.string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "rearguard: --input " + c.path.string() + ": " + c.what + "\n");
        EXPECT_EQ(r.out, "") << "nothing starts";
    }
}

/// Sets an environment variable for one test and puts the old value back.
struct ScopedEnv {
    std::string name;
    // Empty means that the variable was not set, which is not the same as set to an empty text;
    // the destructor has to tell the two apart.
    std::optional<std::string> old;
    ScopedEnv(std::string n, const char* value) : name(std::move(n)) {
        // The text is copied before setenv is called, since the pointer from getenv may no longer
        // be valid after it.
        if (const char* v = std::getenv(name.c_str())) old = v;
        setenv(name.c_str(), value, 1);
    }
    ~ScopedEnv() {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

// A driver name that SDL does not know makes video fail even on a machine that has a display.
TEST_F(GameRunner, AWindowedStartWithoutADisplaySaysHowToRunWithoutOne) {
    ScopedEnv video("SDL_VIDEODRIVER", "no-such-video-driver");
    Outcome r = run({"--frames", "1"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

TEST_F(GameRunner, AScreenshotRunWritesThePictureAsAPngOfTheGivenSize) {
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    auto file = scratch / "shot.png";
    test::keep_gl_driver_loaded();
    Outcome r = run({"--scene", "Render Test", "--screenshot", file.string(), "--frames", "2", "--size", "64x36"});
    // Only a failure that speaks of video or of a context leads to a skip; another failure goes on
    // to the ASSERT below.
    if (r.status != 0 && (r.err.find("cannot start video") != std::string::npos ||
                          r.err.find("context") != std::string::npos))
        GTEST_SKIP() << "no GL context can be made here: " << r.err;
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream png(file, std::ios::binary);
    // A PNG opens with 8 signature bytes, then the first chunk's length (4) and type (4), so the
    // width is at byte 16 and the height at byte 20. A shorter file makes the read fail.
    std::string header(24, '\0');
    png.read(header.data(), 24);
    ASSERT_TRUE(png) << "no PNG written";
    EXPECT_EQ(header.substr(1, 3), "PNG");
    // Reads four bytes, highest first: 0, 0, 0, 64 gives 64. The casts stop a byte of 128 or more
    // from turning negative and filling the higher bits.
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(header[at]) << 24) | (static_cast<unsigned char>(header[at + 1]) << 16) |
               (static_cast<unsigned char>(header[at + 2]) << 8) | static_cast<unsigned char>(header[at + 3]);
    };
    EXPECT_EQ(be32(16), 64);  // IHDR width
    EXPECT_EQ(be32(20), 36);  // IHDR height
}

TEST_F(GameRunner, TheSameSeedGivesTheSameRun) {
    Outcome a = run({"--headless", "--frames", "30", "--seed", "9"});
    Outcome b = run({"--headless", "--frames", "30", "--seed", "9"});
    EXPECT_EQ(a.out, b.out);
}

}  // namespace
}  // namespace rg::app

namespace rg::app {
namespace {

std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(GameRunner, ARecordedRunReplaysToTheSameInputsAtTheSameFrameTimes) {
    std::ofstream(scratch / "play.json") << R"({"events": [{"t": 0.05, "key": "w", "down": true},
        {"t": 0.1, "click": "left", "at": [640, 360]}, {"t": 0.2, "move": [12, -3]}, {"t": 0.25, "tap": "x"},
        {"t": 0.3, "key": "w", "down": false}]})";
    const std::string first = (scratch / "first.txt").string(), second = (scratch / "second.txt").string();
    // The frame time is not the default one, so a replay that used its own would be caught. Thirty
    // such frames last 0.375 s, which covers the last event at 0.3 s.
    Outcome r = run({"--headless", "--scene", "Proving Ground", "--frames", "30", "--frame-time", "0.0125",
                     "--input", (scratch / "play.json").string(), "--record", first});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Recorded 30 frames of input to " + first), std::string::npos) << r.out;
    // The replay takes its length and frame times from the recording, and reads the same input.
    Outcome again = run({"--headless", "--scene", "Proving Ground", "--input", first, "--record", second});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(again.out.find("Headless run ended after 30 frames"), std::string::npos) << again.out;
    const std::string recorded = file_text(first);
    // Five frames of 0.0125 s make 0.0625 s. The next line shows that the script's click is
    // recorded as a mouse press with its position.
    EXPECT_NE(recorded.find(R"({"t": 0.0625, "frame": 0.0125})"), std::string::npos) << recorded;
    EXPECT_NE(recorded.find(R"("mouse": "left", "down": true, "at": [640, 360])"), std::string::npos) << recorded;
    EXPECT_EQ(file_text(second), recorded);
}

}  // namespace
}  // namespace rg::app

namespace rg::app {
namespace {

// Keeps whole lines in order, so comparing two lists compares the frame numbers along with the
// hashes.
std::vector<std::string> hash_lines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.find("State hash") != std::string::npos) lines.push_back(line);
    return lines;
}

TEST_F(GameRunner, TheSameSceneSeedAndInputGiveTheSameHashesAndAReplayGivesTheRecordedRunsHashes) {
    std::ofstream(scratch / "play.json") << R"({"events": [{"t": 0.2, "mouse": "left", "down": true},
        {"t": 0.3, "move": [40, 5]}, {"t": 0.6, "mouse": "left", "down": false}, {"t": 0.7, "tap": "x"}]})";
    const std::string recording = (scratch / "run.txt").string();
    // Plays one run and returns its hash lines. The extra flags decide whether the input is the
    // script, with a length given, or the recording, which brings its own length.
    auto play = [&](const std::string& seed, std::vector<std::string> more) {
        std::filesystem::remove(scratch / "prefs.json");  // every run starts from no checkpoint
        std::vector<std::string> args = {"--headless", "--scene", "Proving Ground", "--seed", seed, "--hash-every", "20"};
        args.insert(args.end(), more.begin(), more.end());
        Outcome r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return hash_lines(r.out);
    };
    const std::string input = (scratch / "play.json").string();
    const auto first = play("4", {"--frames", "60", "--input", input, "--record", recording});
    // Sixty frames with a hash every 20 give lines at 20, 40 and 60, and one more at the end. The
    // test stops here on failure, since back() needs a line.
    ASSERT_EQ(first.size(), 4u);
    EXPECT_EQ(first.back().rfind("[info] State hash at the end (frame 60): ", 0), 0u) << first.back();
    EXPECT_EQ(play("4", {"--frames", "60", "--input", input}), first);
    EXPECT_EQ(play("4", {"--input", recording}), first) << "the replay of the recording";
    EXPECT_NE(play("5", {"--input", recording}).back(), first.back()) << "another seed, another run";
}

}  // namespace
}  // namespace rg::app

namespace rg::app {
namespace {

// The first run is driven by the autopilot and the real clock. The replay has neither: it takes
// its input, frame times and length from the recording, so equal hashes show that the recording
// holds what the simulation needed.
TEST_F(GameRunner, AWindowedAutopilotRunRecordedAndReplayedHeadlessEndsWithTheSameHashes) {
    ScopedEnv video("SDL_VIDEODRIVER", "offscreen");
    ScopedEnv audio("SDL_AUDIODRIVER", "dummy");
    test::keep_gl_driver_loaded();
    const std::string recording = (scratch / "window_run.txt").string();
    // The window runs on the clock: whatever its frame times were, the recording holds them.
    Outcome window = run({"--scene", "Proving Ground", "--size", "64x36", "--frames", "120", "--autopilot",
                          "--record", recording, "--hash-every", "30"});
    if (window.status != 0 && (window.err.find("cannot start video") != std::string::npos ||
                               window.err.find("context") != std::string::npos))
        GTEST_SKIP() << "no GL context can be made here: " << window.err;
    ASSERT_EQ(window.status, 0) << window.err;
    const auto window_hashes = hash_lines(window.out);
    ASSERT_EQ(window_hashes.size(), 5u) << window.out;
    // The replay has to start as the window run did, without anything that run stored.
    std::filesystem::remove(scratch / "prefs.json");
    // The recording holds the window's screen size, which the headless replay (1280x720 of
    // its own) takes from it.
    EXPECT_NE(file_text(recording).find(R"("screen": [64, 36])"), std::string::npos);
    Outcome replay = run({"--headless", "--scene", "Proving Ground", "--input", recording, "--hash-every", "30"});
    ASSERT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(hash_lines(replay.out), window_hashes);
}

}  // namespace
}  // namespace rg::app
