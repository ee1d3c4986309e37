/*
 * Drives Prefs through a write that fails, is repaired and then succeeds, once for each way of
 * breaking the target path. Each case breaks the path before or after open(), sets two values,
 * flushes repeatedly and checks the log, the dirty flag and the values in memory. It then mends
 * the folder, flushes again and reads the file back through a second Prefs. The steps share the
 * fixture's log and folder, so each case has to leave both ready for the next.
 */
#include "engine/prefs/prefs.hpp"

#include "prefs_test_folder.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace rg {
namespace {

using test::PrefsFolderTest;

// Tests run as root, where permission bits stop nothing, so the faults are made from the shape of
// the folder instead.
using FolderStep = std::function<void(const std::filesystem::path& folder)>;

// The three steps run in the order before_open, after_open, mend; reason must appear in the
// warning's text.
struct WriteFailureCase {
    const char* name;
    const char* file;  ///< inside the test folder
    FolderStep before_open;
    FolderStep after_open;
    FolderStep mend;
    const char* reason;
};

void nothing(const std::filesystem::path&) {}

class PrefsWriteFailure : public PrefsFolderTest {
protected:
    Log log;
};

TEST_F(PrefsWriteFailure, FailingWriteWarnsOnceKeepsValuesAndSucceedsLater) {
    const WriteFailureCase cases[] = {
        {"parent is a regular file", "blocker/rearguard/prefs.json",
         [](const std::filesystem::path& folder) { write_text(folder / "blocker", "a file where a folder should be"); },
         nothing, [](const std::filesystem::path& folder) { std::filesystem::remove(folder / "blocker"); },
         "Not a directory"},
        {"folder in the file's place after opening", "prefs.json", nothing,
         [](const std::filesystem::path& folder) { std::filesystem::create_directories(folder / "prefs.json" / "x"); },
         [](const std::filesystem::path& folder) { std::filesystem::remove_all(folder / "prefs.json"); },
         "cannot rename"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The line counts below are absolute, so lines from the previous case must go first.
        log.clear();
        const std::filesystem::path file = folder() / c.file;
        c.before_open(folder());
        {
            Prefs prefs(log);
            prefs.open(file);
            c.after_open(folder());

            prefs.set_int("lastGunIndex", 4);
            prefs.set_float("Sensitivity", 12.5f);
            // Ten failing flushes must add up to one warning, since a game that flushes every
            // frame would otherwise fill its log.
            for (int frame = 0; frame < 10; ++frame) prefs.flush();

            ASSERT_EQ(log.lines().size(), 1u);
            const LogLine& line = log.lines()[0];
            EXPECT_EQ(line.level, LogLevel::warning);
            EXPECT_NE(line.text.find(file.string()), std::string::npos) << line.text;
            EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
            EXPECT_TRUE(prefs.dirty());
            EXPECT_EQ(prefs.get_int("lastGunIndex"), 4);
            EXPECT_EQ(prefs.get_float("Sensitivity"), 12.5f);
            for (const auto& name : folder_contents())
                EXPECT_EQ(name.find(".tmp-"), std::string::npos) << "a failed write leaves no temporary file: " << name;

            c.mend(folder());
            // Nothing is set again here: the values kept from the failed writes are what reaches
            // the disk.
            prefs.flush();
            EXPECT_FALSE(prefs.dirty());
            ASSERT_EQ(log.lines().size(), 2u);
            EXPECT_EQ(log.lines()[1].level, LogLevel::info);
        }
        Prefs reopened(log);
        reopened.open(file);
        EXPECT_EQ(reopened.get_int("lastGunIndex"), 4);
        EXPECT_EQ(reopened.get_float("Sensitivity"), 12.5f);
        // Clears whatever either case left; remove_all accepts a path that does not exist.
        std::filesystem::remove_all(folder() / "blocker");
        std::filesystem::remove_all(folder() / "prefs.json");
    }
}

}  // namespace
}  // namespace rg
