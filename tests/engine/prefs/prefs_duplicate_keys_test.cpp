// A hand-edited file can name a key twice. The last value counts, as it always has, but the
// player is told, since the other value is dropped at the next save.

#include "engine/prefs/prefs.hpp"

#include "prefs_test_folder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rg {
namespace {

using test::PrefsFolderTest;

// Pastes the text in as it is. Building the object from a map would not do here, because a map
// cannot hold the same key twice.
std::string with_values(const std::string& values) {
    return R"({"format": "rearguard-prefs", "version": 1, "values": )" + values + "}";
}

struct DuplicateCase {
    const char* name;
    std::string content;
    // Empty when the file should open without a word.
    std::vector<std::string> warnings;  ///< the text after "prefs: <file> holds "
    const char* key;                    ///< a key whose value shows which one won
    int value;
};

// Repeats are judged within one object: "int" as a preference name and "int" as its type member do
// not clash. When "values" itself is repeated, the whole first object is dropped, so "a" reads 6
// and not 1. In the last case the key in memory holds a real line break, while the warning shows
// it as a backslash and an n, which keeps the message on one line.
std::vector<DuplicateCase> duplicate_cases() {
    return {
        {"preference twice",
         with_values(R"({"checkpoint1": {"int": 2}, "lastGunIndex": {"int": 1}, "checkpoint1": {"int": 5}})"),
         {R"(the key "checkpoint1" more than once in "values"; the last value is used)"}, "checkpoint1", 5},
        {"three times is one warning",
         with_values(R"({"a": {"int": 1}, "a": {"int": 2}, "a": {"int": 3}})"),
         {R"(the key "a" more than once in "values"; the last value is used)"}, "a", 3},
        {"type member twice", with_values(R"({"a": {"int": 1, "int": 4}})"),
         {R"(the key "int" more than once in "values" > "a"; the last value is used)"}, "a", 4},
        {"values twice",
         R"({"format": "rearguard-prefs", "values": {"a": {"int": 1}}, "version": 1, "values": {"a": {"int": 6}}})",
         {R"(the key "values" more than once at the top level; the last value is used)"}, "a", 6},
        {"same name in different objects is fine", with_values(R"({"int": {"int": 7}})"), {}, "int", 7},
        {"control characters stay escaped",
         with_values("{\"line\\nbreak\": {\"int\": 1}, \"line\\nbreak\": {\"int\": 8}}"),
         {R"(the key "line\nbreak" more than once in "values"; the last value is used)"}, "line\nbreak", 8},
    };
}

class PrefsDuplicateKeys : public PrefsFolderTest {
protected:
    Log log;
};

TEST_F(PrefsDuplicateKeys, EachRepeatedKeyIsReportedOnceAndTheLastValueIsUsed) {
    for (const DuplicateCase& c : duplicate_cases()) {
        SCOPED_TRACE(c.name);
        log.clear();
        write_text(prefs_file(), c.content);
        {
            Prefs prefs(log);
            prefs.open(prefs_file());
            EXPECT_EQ(prefs.get_int(c.key), c.value);
            std::vector<std::string> expected;
            for (const auto& warning : c.warnings) expected.push_back("prefs: " + prefs_file().string() + " holds " + warning);
            // Compares the complete list, so an extra warning, a missing one or a different order
            // fails as well.
            EXPECT_EQ(log.texts(), expected);
            EXPECT_EQ(log.count(LogLevel::warning), log.lines().size());
            EXPECT_TRUE(std::filesystem::exists(prefs_file())) << "the file is used, not moved aside";
            // Leaves the store with an unsaved change, so that its destructor rewrites the file.
            // The second open below is meant to read that rewritten text, not the hand-made one.
            prefs.set_int("ShownHelp", 1);
        }
        // The next save writes each key once, so the next start is quiet.
        log.clear();
        Prefs reopened(log);
        reopened.open(prefs_file());
        EXPECT_EQ(reopened.get_int(c.key), c.value);
        EXPECT_EQ(log.lines().size(), 0u) << ::testing::PrintToString(log.texts());
    }
}

TEST_F(PrefsDuplicateKeys, ManyRepeatedKeysAreCountedAfterTheFirstFew) {
    std::string values = "{";
    // Five keys more than are reported one by one. The summary line checked below contains this 5
    // as plain text, so the two must change together.
    constexpr std::size_t repeated = prefs_max_reported_duplicates + 5;
    for (std::size_t i = 0; i < repeated; ++i) {
        const std::string key = "\"k" + std::to_string(i) + "\"";
        values += key + R"(: {"int": 1}, )" + key + R"(: {"int": 2}, )";
    }
    // The loop leaves a comma after its last entry, which JSON does not allow before a closing
    // brace. One more entry, not repeated, ends the object properly.
    values += R"("last": {"int": 3}})";
    write_text(prefs_file(), with_values(values));

    Prefs prefs(log);
    prefs.open(prefs_file());
    // One warning for each key up to the maximum, then a single one that counts the rest.
    ASSERT_EQ(log.count(LogLevel::warning), prefs_max_reported_duplicates + 1);
    EXPECT_EQ(log.lines().size(), log.count(LogLevel::warning));
    EXPECT_NE(log.lines()[0].text.find("\"k0\""), std::string::npos);
    EXPECT_EQ(log.lines().back().text,
              "prefs: " + prefs_file().string() + " holds 5 more key(s) more than once; the last value of each is used");
    // The keys run from k0 to k(maximum + 4), so k14 exists only while the maximum is at least 10.
    // With a smaller one this would read the fallback 0.
    EXPECT_EQ(prefs.get_int("k14"), 2);
}

TEST(PrefsDuplicateKeysFormat, PlacesNameArraysByIndex) {
    const PrefsParseResult parsed = parse_prefs_text(
        with_values(R"({"Color": {"rgb": [1, {"x": 1}, {"y": 1, "y": 2}]}})"));
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(parsed.duplicate_key_count, 1u);
    // Array elements are named by an index that starts at zero, without quotes: the object holding
    // "y" twice is the third element, hence [2].
    EXPECT_EQ(parsed.duplicate_keys, (std::vector<PrefsDuplicateKey>{{"y", R"("values" > "Color" > "rgb" > [2])"}}));
}

}  // namespace
}  // namespace rg
