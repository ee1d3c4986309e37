/*
 * Feeds the store files it must refuse and checks what becomes of them. Each row of the case table
 * pairs a file's content with a piece of the expected warning. The first test writes that content,
 * opens a store on it, then looks at the copy moved aside, the single log line and the values left
 * in memory. It goes on to save through the same store and opens a second one on the result. The
 * second test damages the same path repeatedly to check how the copies are numbered.
 */
#include "engine/prefs/prefs.hpp"

#include "prefs_test_folder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rg {
namespace {

using test::PrefsFolderTest;

struct DamageCase {
    const char* name;
    std::string content;
    const char* reason;  ///< part of the warning that says what is wrong
};

// Puts raw text behind a valid header. Nothing is escaped or checked, so a case can pass in broken
// JSON or a value of the wrong type.
std::string with_values(const std::string& values) {
    return R"({"format": "rearguard-prefs", "version": 1, "values": )" + values + "}";
}

std::vector<DamageCase> damage_cases() {
    // The cut at 70 characters falls just after the colon behind "lastGunIndex", since the header
    // takes 54 and that piece 16. The two out-of-range integers lie one step outside 32 bits,
    // where 2147483647 and -2147483648 are the last that fit, and 1e39 is beyond the largest
    // float, about 3.4e38.
    return {
        {"empty file", "", "not valid JSON"},
        {"not JSON", "Sensitivity=25\n", "not valid JSON"},
        {"cut short", with_values(R"({"lastGunIndex": {"int": 3})").substr(0, 70), "not valid JSON"},
        {"bad UTF-8", with_values("{\"\xff\xfe\": {\"int\": 1}}"), "not valid JSON"},
        {"array at top", "[1, 2, 3]", "the top level must be an object"},
        {"no format", R"({"version": 1, "values": {}})", "missing \"format\""},
        {"other format", R"({"format": "someone-else", "version": 1, "values": {}})", "\"format\" must be"},
        {"no version", R"({"format": "rearguard-prefs", "values": {}})", "missing \"version\""},
        {"version zero", R"({"format": "rearguard-prefs", "version": 0, "values": {}})", "\"version\" must be"},
        {"version text", R"({"format": "rearguard-prefs", "version": "1", "values": {}})", "\"version\" must be"},
        {"version fraction", R"({"format": "rearguard-prefs", "version": 1.5, "values": {}})", "\"version\" must be"},
        {"no values", R"({"format": "rearguard-prefs", "version": 1})", "missing \"values\""},
        {"values array", with_values("[]"), "\"values\" must be an object"},
        {"bare number entry", with_values(R"({"Sensitivity": 25})"), "entry \"Sensitivity\": must be an object"},
        {"two types in one entry", with_values(R"({"a": {"int": 1, "float": 1.0}})"), "entry \"a\": must be an object"},
        {"int fraction", with_values(R"({"lastGunIndex": {"int": 2.5}})"),
         "entry \"lastGunIndex\": \"int\" must be a whole number, got 2.5"},
        {"int too big", with_values(R"({"checkpoint1": {"int": 2147483648}})"), "\"int\" is out of range"},
        {"int too small", with_values(R"({"checkpoint1": {"int": -2147483649}})"), "\"int\" is out of range"},
        {"int text", with_values(R"({"ShownHelp": {"int": "1"}})"), "\"int\" must be a whole number"},
        {"float text", with_values(R"({"Sensitivity": {"float": "fast"}})"), "\"float\" must be a number"},
        {"float too big", with_values(R"({"Sensitivity": {"float": 1e39}})"), "\"float\" is out of range"},
        {"float null", with_values(R"({"Sensitivity": {"float": null}})"), "\"float\" must be a number"},
        {"string number", with_values(R"({"Name": {"string": 5}})"), "\"string\" must be a string"},
        {"nested too deep", with_values(R"({"a": {"blob": )" + std::string(100, '[') + std::string(100, ']') + "}}"),
         "nested deeper than 64 levels"},
    };
}

class PrefsDamage : public PrefsFolderTest {
protected:
    Log log;
};

TEST_F(PrefsDamage, DamagedFileIsMovedAsideAndDefaultsApply) {
    for (const DamageCase& c : damage_cases()) {
        SCOPED_TRACE(c.name);
        // The number in the copy's name depends on which copies exist already, so the one from the
        // previous case has to go for this case to get number 1 again.
        std::filesystem::remove_all(prefs_file().string() + ".damaged-1");
        log.clear();
        write_text(prefs_file(), c.content);

        Prefs prefs(log);
        prefs.open(prefs_file());

        const auto moved = prefs_file().string() + ".damaged-1";
        EXPECT_FALSE(std::filesystem::exists(prefs_file()));
        EXPECT_EQ(read_text(moved), c.content) << "the damaged file is kept as it was";
        ASSERT_EQ(log.lines().size(), 1u);
        const LogLine& line = log.lines()[0];
        EXPECT_EQ(line.level, LogLevel::warning);
        EXPECT_NE(line.text.find(prefs_file().string()), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
        EXPECT_NE(line.text.find(moved), std::string::npos) << line.text;

        // Several cases contain these two keys, so finding one here would mean that part of a
        // refused file had been taken over.
        EXPECT_FALSE(prefs.has_key("Sensitivity"));
        EXPECT_FALSE(prefs.has_key("lastGunIndex"));
        EXPECT_FALSE(prefs.dirty());

        // Play goes on and saves a healthy file in its place.
        prefs.set_int("lastGunIndex", 1);
        prefs.flush();
        Prefs reopened(log);
        reopened.open(prefs_file());
        EXPECT_EQ(reopened.get_int("lastGunIndex"), 1);
        // Both stores report to the same log, so a count still at one shows that the second open
        // had nothing to say.
        EXPECT_EQ(log.lines().size(), 1u);
        std::filesystem::remove(prefs_file());
    }
}

TEST_F(PrefsDamage, EachDamagedFileKeepsItsOwnCopy) {
    for (int round = 1; round <= 3; ++round) {
        write_text(prefs_file(), "damage number " + std::to_string(round));
        Prefs prefs(log);
        prefs.open(prefs_file());
    }
    // Read back only after the last round, so that a later copy written over an earlier one would
    // show.
    for (int round = 1; round <= 3; ++round)
        EXPECT_EQ(read_text(prefs_file().string() + ".damaged-" + std::to_string(round)),
                  "damage number " + std::to_string(round));
    EXPECT_EQ(log.count(LogLevel::warning), 3u);
}

}  // namespace
}  // namespace rg
