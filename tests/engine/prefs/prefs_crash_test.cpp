#include "engine/prefs/prefs.hpp"

#include "prefs_test_folder.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <random>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace rg {
namespace {

using test::PrefsFolderTest;

constexpr int counter_keys = 40;
constexpr std::size_t padding_copies = 2000;  // makes each file tens of kilobytes, so kills land mid-write

std::string key_name(int i) { return "checkpoint" + std::to_string(i); }

std::string padding_for(int counter) {
    std::string padding;
    const std::string digits = std::to_string(counter) + ",";
    for (std::size_t i = 0; i < padding_copies; ++i) padding += digits;
    return padding;
}

/// Runs in the forked child: opens the store, says so through `ready_fd`, then saves version
/// after version, each one with every key holding the same counter, until it is killed. Uses no
/// test code and never returns.
[[noreturn]] void write_versions_forever(const std::filesystem::path& file, int ready_fd) {
    Log log;
    Prefs prefs(log);
    prefs.open(file);
    if (log.count(LogLevel::warning) > 0) ::_exit(2);  // it found a damaged file
    if (::write(ready_fd, "r", 1) != 1) ::_exit(4);
    int counter = prefs.get_int(key_name(0));
    for (;;) {
        ++counter;
        for (int i = 0; i < counter_keys; ++i) prefs.set_int(key_name(i), counter);
        prefs.set_string("padding", padding_for(counter));
        prefs.flush();
        if (prefs.dirty()) ::_exit(3);  // a write failed
    }
}

class PrefsCrash : public PrefsFolderTest {};

/// Reads the file as the next run would and returns the counter every key holds.
::testing::AssertionResult one_complete_version(const std::string& text, int& counter) {
    const PrefsParseResult parsed = parse_prefs_text(text);
    if (!parsed.ok()) return ::testing::AssertionFailure() << "the file does not parse: " << parsed.error;
    const auto& values = parsed.document->values;
    if (values.size() != counter_keys + 1)
        return ::testing::AssertionFailure() << "the file holds " << values.size() << " keys";
    counter = std::get<int>(values.at(key_name(0)));
    for (int i = 1; i < counter_keys; ++i)
        if (std::get<int>(values.at(key_name(i))) != counter)
            return ::testing::AssertionFailure() << key_name(i) << " is from another version than " << key_name(0);
    if (std::get<std::string>(values.at("padding")) != padding_for(counter))
        return ::testing::AssertionFailure() << "the padding is from another version";
    return ::testing::AssertionSuccess();
}

/// Starts a writer and returns its pid once it has opened the store.
pid_t start_writer(const std::filesystem::path& file) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        write_versions_forever(file, ready[1]);
    }
    ::close(ready[1]);
    char byte = 0;
    while (child > 0 && ::read(ready[0], &byte, 1) < 0 && errno == EINTR) {
    }
    ::close(ready[0]);  // if the child died first, waitpid below reports how
    return child;
}

::testing::AssertionResult killed_by_us(pid_t child) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "waitpid failed";
    if (!WIFSIGNALED(status))
        return ::testing::AssertionFailure() << "the writer stopped by itself with status "
                                             << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return ::testing::AssertionSuccess();
}

TEST_F(PrefsCrash, WriterKilledAtAnyMomentLeavesOneCompleteVersion) {
    // A first writer runs until it has saved, so every later kill has an old version to keep.
    const pid_t first = start_writer(prefs_file());
    ASSERT_GT(first, 0);
    int status = 0;
    while (!std::filesystem::exists(prefs_file())) {
        ASSERT_EQ(::waitpid(first, &status, WNOHANG), 0) << "the first writer stopped before saving";
        ::usleep(200);
    }
    ::kill(first, SIGKILL);
    ASSERT_TRUE(killed_by_us(first));

    int last_counter = 0;
    ASSERT_TRUE(one_complete_version(read_text(prefs_file()), last_counter));

    // One save takes about a millisecond or two, so these delays land before, inside and
    // between the first few saves of each writer.
    constexpr int rounds = 200;
    std::mt19937 random(7u);
    std::uniform_int_distribution<int> delay_us(0, 5000);
    int rounds_that_saved = 0;
    for (int round = 0; round < rounds; ++round) {
        const pid_t child = start_writer(prefs_file());
        ASSERT_GT(child, 0);
        ::usleep(static_cast<useconds_t>(delay_us(random)));
        ::kill(child, SIGKILL);
        ASSERT_TRUE(killed_by_us(child)) << "round " << round;

        int counter = 0;
        ASSERT_TRUE(one_complete_version(read_text(prefs_file()), counter)) << "round " << round;
        ASSERT_GE(counter, last_counter) << "round " << round << ": an older version came back";
        if (counter > last_counter) ++rounds_that_saved;
        last_counter = counter;
    }
    RecordProperty("killed_writers_that_had_saved", rounds_that_saved);

    // The next run clears the temporary files the killed writers left behind.
    Log log;
    Prefs prefs(log);
    prefs.open(prefs_file());
    EXPECT_EQ(prefs.get_int(key_name(0)), last_counter);
    EXPECT_EQ(log.count(LogLevel::warning), 0u);
    EXPECT_EQ(folder_contents(), std::vector<std::string>{"prefs.json"});
}

}  // namespace
}  // namespace rg
