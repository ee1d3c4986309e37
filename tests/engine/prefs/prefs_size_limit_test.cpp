// The store reads files up to `Prefs::max_file_size` and must never write a bigger one, or the
// next start would set the file aside and lose every value in it.

#include "engine/prefs/prefs.hpp"

#include "prefs_test_folder.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace rg {
namespace {

namespace fs = std::filesystem;
using test::PrefsFolderTest;

constexpr std::size_t limit = Prefs::max_file_size;

class PrefsSizeLimit : public PrefsFolderTest {
protected:
    Log log;
};

TEST_F(PrefsSizeLimit, StoreFilledToTheLimitIsWrittenReadBackAndSurvivesARestart) {
    // Entries whose written size is not their length: escapes, bytes replaced by U+FFFD, floats.
    const std::map<std::string, std::string> odd_strings = {
        {"quotes", "\" \\ \n \x01 \xc3\xa9 \xff"},
        {std::string("key\0with\nbreaks", 15), "\t"},
        {"\xfe-bad-key", "x"},
    };
    const std::string block(64 * 1024, 'z');
    constexpr int blocks = 63;
    std::string last;
    {
        Prefs prefs(log);
        prefs.open(prefs_file());
        for (const auto& [key, value] : odd_strings) prefs.set_string(key, value);
        prefs.set_float("Sensitivity", 0.1f);
        prefs.set_float("nan", std::numeric_limits<float>::quiet_NaN());
        prefs.set_int("checkpoint1", std::numeric_limits<int>::min());
        for (int i = 0; i < blocks; ++i) prefs.set_string("save" + std::to_string(i), block);
        prefs.flush();

        // Top it up to exactly the limit.
        const std::size_t written = fs::file_size(prefs_file());
        const std::size_t empty_entry = formatted_entry_size("last", std::string());
        ASSERT_LT(written + empty_entry, limit);
        last.assign(limit - written - empty_entry, 'y');
        prefs.set_string("last", last);
        prefs.flush();
        ASSERT_FALSE(prefs.dirty());
        EXPECT_EQ(fs::file_size(prefs_file()), limit);
        EXPECT_EQ(log.lines().size(), 0u) << ::testing::PrintToString(log.texts());

        // Nothing that would grow the file is taken, and the file on disk stays as it is.
        const std::string on_disk = read_text(prefs_file());
        prefs.set_int("one_more", 1);
        prefs.set_string("last", last + "y");
        prefs.set_string("quotes", "longer than before, so it does not fit");
        EXPECT_FALSE(prefs.has_key("one_more"));
        EXPECT_EQ(prefs.get_string("last"), last);
        EXPECT_EQ(prefs.get_string("quotes"), odd_strings.at("quotes"));
        EXPECT_FALSE(prefs.dirty());
        prefs.flush();
        EXPECT_EQ(read_text(prefs_file()), on_disk);

        ASSERT_EQ(log.lines().size(), 3u);
        for (const LogLine& line : log.lines()) {
            EXPECT_EQ(line.level, LogLevel::error);
            EXPECT_NE(line.text.find("limit of 4194304 bytes (4 MiB)"), std::string::npos) << line.text;
        }
        EXPECT_NE(log.lines()[0].text.find("cannot store \"one_more\""), std::string::npos) << log.lines()[0].text;
        EXPECT_NE(log.lines()[1].text.find("cannot store \"last\""), std::string::npos) << log.lines()[1].text;

        // A change that makes room is taken.
        prefs.set_int("checkpoint1", 0);
        EXPECT_EQ(prefs.get_int("checkpoint1"), 0);
    }
    EXPECT_LT(fs::file_size(prefs_file()), limit);

    log.clear();
    Prefs reopened(log);
    reopened.open(prefs_file());
    EXPECT_EQ(log.lines().size(), 0u) << ::testing::PrintToString(log.texts());
    EXPECT_EQ(reopened.get_string("quotes"), "\" \\ \n \x01 \xc3\xa9 \xef\xbf\xbd") << "the bad byte is saved as U+FFFD";
    EXPECT_EQ(reopened.get_string(std::string("key\0with\nbreaks", 15)), "\t");
    EXPECT_EQ(reopened.get_string("\xef\xbf\xbd-bad-key"), "x");
    EXPECT_EQ(reopened.get_float("Sensitivity"), 0.1f);
    EXPECT_TRUE(std::isnan(reopened.get_float("nan")));
    EXPECT_EQ(reopened.get_int("checkpoint1"), 0);
    for (int i = 0; i < blocks; ++i) EXPECT_EQ(reopened.get_string("save" + std::to_string(i)), block) << i;
    EXPECT_EQ(reopened.get_string("last"), last);
    EXPECT_FALSE(reopened.has_key("one_more"));
}

TEST_F(PrefsSizeLimit, CompactFileThatWouldBeWrittenBackTooLargeIsKept) {
    // Written without spaces it is small; written back indented, one number a line and each line
    // indented by its depth, it is over the limit. A member this build does not know is kept and
    // written back as it is, whatever its size.
    constexpr int depth = 50;
    constexpr int numbers = 45000;
    std::string text = R"({"format":"rearguard-prefs","version":1,"values":{"k0":{"int":1},"k1":{"int":1}},"cloud":)";
    text += std::string(depth, '[') + "0";
    for (int i = 1; i < numbers; ++i) text += ",0";
    text += std::string(depth, ']') + "}";
    ASSERT_LT(text.size(), limit);
    write_text(prefs_file(), text);
    {
        Prefs prefs(log);
        prefs.open(prefs_file());
        EXPECT_EQ(log.lines().size(), 0u) << ::testing::PrintToString(log.texts());
        prefs.delete_key("k0");  // makes the file smaller, but not small enough
        prefs.set_int("new", 1);
        EXPECT_FALSE(prefs.has_key("new")) << "the file is full already";
        prefs.flush();
        EXPECT_TRUE(prefs.dirty());
    }
    EXPECT_EQ(read_text(prefs_file()), text) << "the file on disk is untouched";
    ASSERT_EQ(log.lines().size(), 2u) << ::testing::PrintToString(log.texts());
    EXPECT_EQ(log.lines()[0].level, LogLevel::error);
    EXPECT_EQ(log.lines()[1].level, LogLevel::warning);
    EXPECT_NE(log.lines()[1].text.find("could not save " + prefs_file().string()), std::string::npos);
    EXPECT_NE(log.lines()[1].text.find("above the limit of 4194304 bytes (4 MiB)"), std::string::npos)
        << log.lines()[1].text;

    log.clear();
    Prefs reopened(log);
    reopened.open(prefs_file());
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_EQ(reopened.get_int("k0"), 1);
    EXPECT_EQ(reopened.get_int("k1"), 1);
}

}  // namespace
}  // namespace rg
