// The built program stopped the ways a player stops it: Ctrl-C (SIGINT) or SIGTERM at any
// moment of a headless run, and the same to a windowed run (which SDL turns into the window's
// close, the path a click on the close box takes). Whenever it stops, the preference file is
// one complete version (here: still holding what the earlier run stored), and the next start
// leaves nothing else beside it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/prefs/prefs_format.hpp"

namespace {

namespace fs = std::filesystem;

std::string file_text(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Shutdown : ::testing::Test {
    fs::path scratch, prefs_folder, prefs, log;
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("rg_shutdown_" + std::to_string(::getpid()) + "_" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch);
        prefs_folder = scratch / "prefs";
        fs::create_directories(prefs_folder);
        prefs = prefs_folder / "prefs.json";
        log = scratch / "game.log";
        // What an earlier run stored: a key the game never touches, and a finished mission.
        rg::PrefsDocument earlier;
        earlier.values["earlier_run"] = 7;
        earlier.values["CompletedLevel_6"] = 1500;
        std::ofstream(prefs) << rg::format_prefs_text(earlier);
    }
    void TearDown() override { fs::remove_all(scratch); }

    /// Starts the game with `args` (plus the content and the preference file), its output in `log`.
    pid_t start(const std::vector<std::string>& args, bool windowed) {
        std::vector<std::string> all = {RG_GAME_EXECUTABLE, "--content", RG_TEST_CONTENT_DIR, "--prefs", prefs.string()};
        all.insert(all.end(), args.begin(), args.end());
        const pid_t child = ::fork();
        if (child == 0) {
            const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0) ::_exit(126);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            // As from a terminal: a shell's background job would start with SIGINT ignored.
            ::signal(SIGINT, SIG_DFL);
            ::signal(SIGTERM, SIG_DFL);
            if (windowed) {
                ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
                ::setenv("SDL_AUDIODRIVER", "dummy", 1);
                // The software GL driver's own allocations outlive it and are reported with no
                // module once SDL has unloaded it (the in-process tests keep it loaded instead):
                // leaks are looked for by the headless runs and the other suites.
                const char* asan = std::getenv("ASAN_OPTIONS");
                const std::string options = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
                ::setenv("ASAN_OPTIONS", options.c_str(), 1);
            }
            std::vector<char*> argv;
            for (std::string& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        return child;
    }

    /// Waits until the game has loaded its scene (its log says so), or it has stopped.
    bool wait_for_scene(pid_t child) {
        for (int i = 0; i < 1200; ++i) {
            if (file_text(log).find("Loaded scene") != std::string::npos) return true;
            int status = 0;
            if (::waitpid(child, &status, WNOHANG) == child) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    ::testing::AssertionResult one_complete_version() {
        const rg::PrefsParseResult parsed = rg::parse_prefs_text(file_text(prefs));
        if (!parsed.ok()) return ::testing::AssertionFailure() << "the file does not parse: " << parsed.error;
        const auto& values = parsed.document->values;
        const auto earlier = values.find("earlier_run");
        if (earlier == values.end() || std::get<int>(earlier->second) != 7)
            return ::testing::AssertionFailure() << "what the earlier run stored is gone";
        if (values.find("CompletedLevel_6") == values.end())
            return ::testing::AssertionFailure() << "the earlier completion record is gone";
        return ::testing::AssertionSuccess();
    }

    std::vector<std::string> prefs_folder_after_next_start() {
        const pid_t next = start({"--headless", "--scene", "Enemy Yard", "--frames", "2"}, false);
        int status = 0;
        ::waitpid(next, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << file_text(log);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(prefs_folder)) names.push_back(entry.path().filename().string());
        return names;
    }
};

// A headless run has no handler of its own for these signals: it stops where it is, in the
// middle of a write or not, and the store's write-then-rename keeps the old or the new file.
TEST_F(Shutdown, CtrlCOrSigtermAtAnyMomentOfAHeadlessRunLeavesOneCompleteVersion) {
    std::mt19937 random(19u);
    std::uniform_int_distribution<int> delay_ms(0, 2500);
    const int signals[] = {SIGINT, SIGTERM, SIGINT, SIGTERM};
    for (int round = 0; round < 4; ++round) {
        const pid_t game =
            start({"--headless", "--scene", "Proving Ground", "--autopilot", "--repeat-scene", "--seconds", "600",
                   "--seed", std::to_string(round + 1)},
                  false);
        ASSERT_GT(game, 0);
        ASSERT_TRUE(wait_for_scene(game)) << file_text(log);
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms(random)));
        ::kill(game, signals[round]);
        int status = 0;
        ASSERT_EQ(::waitpid(game, &status, 0), game);
        EXPECT_TRUE(WIFSIGNALED(status) || WIFEXITED(status)) << "round " << round;
        ASSERT_TRUE(one_complete_version()) << "round " << round;
    }
    EXPECT_EQ(prefs_folder_after_next_start(), std::vector<std::string>{"prefs.json"});
    EXPECT_TRUE(one_complete_version());
}

// In a window SDL turns both signals into a request to close the window: the game ends its
// frame, saves what changed and exits normally.
TEST_F(Shutdown, CtrlCOrSigtermToAWindowClosesItAndTheGameSavesAndExitsNormally) {
    for (const int signal : {SIGTERM, SIGINT}) {
        const pid_t game =
            start({"--scene", "Proving Ground", "--autopilot", "--size", "64x36", "--seconds", "600"}, true);
        ASSERT_GT(game, 0);
        if (!wait_for_scene(game)) {
            int status = 0;
            ::waitpid(game, &status, 0);
            const std::string out = file_text(log);
            if (out.find("cannot start video") != std::string::npos || out.find("context") != std::string::npos)
                GTEST_SKIP() << "no GL context can be made here: " << out;
            FAIL() << out;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        ::kill(game, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(game, &status, 0), game);
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << signal << " stopped the window abruptly:\n" << file_text(log);
        EXPECT_EQ(WEXITSTATUS(status), 0) << file_text(log);
        EXPECT_NE(file_text(log).find("Run ended after"), std::string::npos) << file_text(log);
        ASSERT_TRUE(one_complete_version()) << "signal " << signal;
    }
    EXPECT_EQ(prefs_folder_after_next_start(), std::vector<std::string>{"prefs.json"});
}

}  // namespace
