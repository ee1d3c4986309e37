#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log/log.hpp"

namespace rg::test {
namespace {

TEST(Log, KeepsExactLinesInOrderAndCountsThem) {
    Log log;
    log.info("Wave 3 of 7");
    log.warning("child not set on AppearIFTT");
    log.info("Wave 3 of 7");
    EXPECT_THAT(log.texts(), ::testing::ElementsAre("Wave 3 of 7", "child not set on AppearIFTT", "Wave 3 of 7"));
    EXPECT_THAT(log.texts(LogLevel::warning), ::testing::ElementsAre("child not set on AppearIFTT"));
    EXPECT_EQ(log.count("Wave 3 of 7"), 2u);
    EXPECT_EQ(log.count(LogLevel::error), 0u);
    EXPECT_TRUE(log.contains("child not set on AppearIFTT"));
    EXPECT_FALSE(log.contains("child not set"));  // whole lines only
}

TEST(Log, DropsTheOldestLinesBeyondItsCapacity) {
    Log log(3);
    for (int i = 0; i < 5; ++i) log.info(std::to_string(i));
    EXPECT_THAT(log.texts(), ::testing::ElementsAre("2", "3", "4"));
}

TEST(Log, TheSinkSeesEveryLineWithItsLevel) {
    Log log;
    std::vector<std::string> seen;
    log.set_sink([&](const LogLine& l) { seen.push_back(std::string(to_string(l.level)) + ":" + l.text); });
    log.error("boom");
    log.info("ok");
    EXPECT_THAT(seen, ::testing::ElementsAre("error:boom", "info:ok"));
}

// A name read from a content, preference or input file goes into log lines as it is: none of
// its characters may end the line or start one that looks like the engine's own.
TEST(Log, ControlCharactersInATextAreKeptAndPrintedEscapedOnOneLine) {
    struct Case {
        std::string text, kept;
    };
    const Case cases[] = {
        {"missing asset \"Zombie\n[error] forged\"", "missing asset \"Zombie\\n[error] forged\""},
        {"a\rb\tc", "a\\rb\\tc"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"\x1b[2Jwiped", "\\x1b[2Jwiped"},
        {"del\x7f", "del\\x7f"},
        {"c1 \xc2\x9b csi", "c1 \\xc2\\x9b csi"},
        {"caf\xc3\xa9 \xc2\xa0 and a\\b stay", "caf\xc3\xa9 \xc2\xa0 and a\\b stay"},  // UTF-8, NBSP, backslash
        {"cut \xc2", "cut \xc2"},  // a lone lead byte at the end is not a control
    };
    for (const Case& c : cases) {
        Log log;
        std::string printed;
        log.set_sink([&](const LogLine& l) { printed = l.text; });
        log.warning(c.text);
        EXPECT_EQ(log.lines().back().text, c.kept) << c.kept;
        EXPECT_EQ(printed, c.kept);
        EXPECT_EQ(printed.find_first_of(std::string("\n\r\0", 3)), std::string::npos);
    }
}

}  // namespace
}  // namespace rg::test
