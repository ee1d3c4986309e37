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

}  // namespace
}  // namespace rg::test
