// The built program, started as a user starts it: what it prints and the status it exits with.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

// A run that never started, or that ended on a signal, has status -1, a value no real exit status
// (0 to 255) can take.
struct ProgramRun {
    int status;
    std::string output;  // standard output and standard error together
};

// Goes through the shell, which splits the arguments as written, so a caller puts its own quotes
// around a path.
ProgramRun run_program(const std::string& arguments) {
    // A pipe opened with "r" carries only standard output; the redirection brings error messages
    // into it too.
    const std::string command = std::string("'") + RG_GAME_EXECUTABLE + "' " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return {-1, "cannot start " + command};
    std::string output;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // Called after reading to the end of the output. The value is a wait status, so the exit code
    // has to be unpacked from it.
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(Program, ANumberPastItsLimitStopsTheProgramAtOnceWithStatusTwo) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--headless --seconds 1e300", "rearguard: --seconds needs a number of seconds from 0 to 100000\n"},
        {"--headless --frame-time 1e-300", "rearguard: --frame-time needs seconds from 0.001 to 1, e.g. 0.016667\n"},
        {"--headless --frames 1000000000", "rearguard: --frames needs a whole number of frames from 0 to 100000000\n"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = run_program(c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments;
        // Comparing the whole output also shows that nothing else was printed before the program
        // stopped.
        EXPECT_EQ(run.output, c.message);
    }
}

TEST(Program, TheContentCheckOfTheShippedContentExitsWithStatusZero) {
    const ProgramRun run = run_program(std::string("--check-content --content '") + RG_TEST_CONTENT_DIR + "'");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(": no problems\n"), std::string::npos) << run.output;
}

}  // namespace
