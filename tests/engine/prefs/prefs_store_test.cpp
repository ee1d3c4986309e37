/*
 * Covers the store's everyday behaviour: typed values, saving, reopening, and where the file
 * lives. Most tests change one store, let flush or the destructor write the file, and open a
 * second store on it, because only a fresh one proves what reached the disk. The log belongs to
 * the fixture and outlives the stores in a test, so it also gathers what their destructors report.
 * Other tests start from a hand-made file to check what opening keeps, ignores or removes. The
 * last test is about choosing the path and touches no files.
 */
#include "engine/prefs/prefs.hpp"

#include "prefs_test_folder.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace rg {
namespace {

using test::PrefsFolderTest;
using Json = nlohmann::json;

// Needed for -0.0, which would pass an ordinary comparison with 0.0.
std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class PrefsStore : public PrefsFolderTest {
protected:
    Log log;
};

TEST_F(PrefsStore, EveryTypeComesBackExactlyInANewStore) {
    const std::vector<int> ints = {0, -1, 3, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    // Picked for the edges: both zeros' sign, the smallest subnormal, the smallest normal, the
    // largest values and the infinities. 16777217 is one above 2 to the power of 24 and has no
    // float of its own, so the literal already holds 16777216, and that is what must come back.
    const std::vector<float> floats = {25.0f,
                                       0.1f,
                                       -0.0f,
                                       1.0f / 3.0f,
                                       std::numeric_limits<float>::denorm_min(),
                                       std::numeric_limits<float>::min(),
                                       std::numeric_limits<float>::max(),
                                       std::numeric_limits<float>::lowest(),
                                       std::numeric_limits<float>::infinity(),
                                       -std::numeric_limits<float>::infinity(),
                                       16777217.0f,
                                       3.4028235e38f};
    // The explicit length keeps the bytes behind the embedded zero, which would otherwise end the
    // string after "nul".
    const std::vector<std::string> strings = {"", "plain", "quote \" backslash \\ tab \t newline \n",
                                              std::string("nul\0inside", 10), "\xc3\xa9t\xc3\xa9 \xe2\x9c\x93"};
    {
        Prefs prefs(log);
        prefs.open(prefs_file());
        for (std::size_t i = 0; i < ints.size(); ++i) prefs.set_int("int" + std::to_string(i), ints[i]);
        for (std::size_t i = 0; i < floats.size(); ++i) prefs.set_float("float" + std::to_string(i), floats[i]);
        for (std::size_t i = 0; i < strings.size(); ++i) prefs.set_string("string" + std::to_string(i), strings[i]);
        // Kept out of the list above because a NaN is checked with isnan, not by its bits.
        prefs.set_float("nan", std::numeric_limits<float>::quiet_NaN());
        prefs.set_string(std::string("key with \0 and \xc3\xa9", 15), "odd key");
    }  // the destructor saves

    // Opened only after the first store is gone, since its destructor is what wrote the file.
    Prefs reopened(log);
    reopened.open(prefs_file());
    for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(reopened.get_int("int" + std::to_string(i)), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(bits(reopened.get_float("float" + std::to_string(i))), bits(floats[i])) << "float " << floats[i];
    for (std::size_t i = 0; i < strings.size(); ++i)
        EXPECT_EQ(reopened.get_string("string" + std::to_string(i)), strings[i]);
    EXPECT_TRUE(std::isnan(reopened.get_float("nan")));
    EXPECT_EQ(reopened.get_string(std::string("key with \0 and \xc3\xa9", 15)), "odd key");
    // Reading a file must not count as a change, or each start would write it again.
    EXPECT_FALSE(reopened.dirty());
    EXPECT_EQ(log.lines().size(), 0u);
}

// The store is never opened on a file here, so this also shows that it works from memory alone.
TEST_F(PrefsStore, AbsentKeyOrKeyOfAnotherTypeReadsAsTheFallback) {
    Prefs prefs(log);
    prefs.set_int("QualitySetting", 2);
    prefs.set_float("Sensitivity", 25.0f);
    prefs.set_string("name", "Ada");

    EXPECT_EQ(prefs.get_int("checkpoint1"), 0);
    EXPECT_EQ(prefs.get_int("checkpoint1", 7), 7);
    EXPECT_EQ(prefs.get_float("missing", 1.5f), 1.5f);
    EXPECT_EQ(prefs.get_string("missing", "none"), "none");

    // Numbers are not converted between types: the key holds 25.0 as a float, yet asking for an
    // int gives the fallback -1.
    EXPECT_EQ(prefs.get_int("Sensitivity", -1), -1);
    EXPECT_EQ(prefs.get_float("QualitySetting", -1.0f), -1.0f);
    EXPECT_EQ(prefs.get_string("QualitySetting", "x"), "x");
    EXPECT_EQ(prefs.get_int("name", -1), -1);

    EXPECT_EQ(prefs.get_int("qualitysetting", -1), -1) << "keys are case-sensitive";
    EXPECT_FALSE(prefs.has_key("sensitivity"));
    EXPECT_TRUE(prefs.has_key("Sensitivity"));
}

// A key has one value whatever its type, so the int is gone once the float is set and reads as the
// fallback.
TEST_F(PrefsStore, SettingAKeyOfAnotherTypeReplacesIt) {
    Prefs prefs(log);
    prefs.set_int("lastGunIndex", 3);
    prefs.set_float("lastGunIndex", 2.5f);
    EXPECT_EQ(prefs.get_int("lastGunIndex", -1), -1);
    EXPECT_EQ(prefs.get_float("lastGunIndex"), 2.5f);
}

TEST_F(PrefsStore, DeletedKeysStayDeletedInTheFile) {
    {
        Prefs prefs(log);
        prefs.open(prefs_file());
        prefs.set_int("checkpoint1", 1);
        prefs.set_int("checkpoint2", 2);
        prefs.set_int("checkpoint3", 3);
        // Saves all three keys first, so that the deletion has to be carried into an existing file
        // and is not just a key that was never written.
        prefs.flush();
        prefs.delete_key("checkpoint2");
        prefs.delete_key("never-there");
        EXPECT_FALSE(prefs.has_key("checkpoint2"));
    }
    {
        Prefs prefs(log);
        prefs.open(prefs_file());
        EXPECT_EQ(prefs.get_int("checkpoint1"), 1);
        EXPECT_FALSE(prefs.has_key("checkpoint2"));
        EXPECT_EQ(prefs.get_int("checkpoint3"), 3);
        // Saved by the destructor at the end of this block, as the third store below confirms.
        prefs.delete_all();
        EXPECT_FALSE(prefs.has_key("checkpoint1"));
    }
    Prefs prefs(log);
    prefs.open(prefs_file());
    EXPECT_FALSE(prefs.has_key("checkpoint1"));
    EXPECT_FALSE(prefs.has_key("checkpoint3"));
}

TEST_F(PrefsStore, FlushWritesOnlyWhenSomethingChanged) {
    Prefs prefs(log);
    prefs.open(prefs_file());
    EXPECT_FALSE(prefs.dirty());
    prefs.flush();
    EXPECT_FALSE(std::filesystem::exists(prefs_file())) << "nothing changed, so nothing to write";

    prefs.set_int("ShownHelp", 1);
    EXPECT_TRUE(prefs.dirty());
    prefs.flush();
    EXPECT_FALSE(prefs.dirty());
    ASSERT_TRUE(std::filesystem::exists(prefs_file()));

    // Removing the file behind the store's back shows whether a flush writes.
    std::filesystem::remove(prefs_file());
    // Nothing has changed since the last save, so the missing file is not noticed and not
    // replaced.
    prefs.flush();
    // Setting an equal value and deleting an absent key must leave the store clean; otherwise the
    // flush below would bring the file back.
    prefs.set_int("ShownHelp", 1);   // the value it already holds
    prefs.delete_key("not-a-key");   // nothing to delete
    EXPECT_FALSE(prefs.dirty());
    prefs.flush();
    EXPECT_FALSE(std::filesystem::exists(prefs_file()));

    prefs.set_float("Sensitivity", 0.0f);
    // A store that compared with the ordinary equality would skip this as no change, and the sign
    // check at the end would fail.
    prefs.set_float("Sensitivity", -0.0f);  // a different float, if an equal one
    prefs.flush();
    ASSERT_TRUE(std::filesystem::exists(prefs_file()));
    Prefs reopened(log);
    reopened.open(prefs_file());
    EXPECT_EQ(reopened.get_int("ShownHelp"), 1);
    // The fallback is positive, so a missing key fails here as well as a lost sign.
    EXPECT_TRUE(std::signbit(reopened.get_float("Sensitivity", 1.0f)));
}

TEST_F(PrefsStore, OpeningAFileDoesNotRewriteIt) {
    // Compact text, unlike the store's indented output, so any rewrite would show in the
    // comparison.
    const std::string original =
        R"({"format":"rearguard-prefs","version":1,"values":{"LeftHandMode":{"int":1}}})";
    write_text(prefs_file(), original);
    Prefs prefs(log);
    prefs.open(prefs_file());
    EXPECT_EQ(prefs.get_int("LeftHandMode"), 1);
    EXPECT_FALSE(prefs.dirty());
    prefs.flush();
    EXPECT_EQ(read_text(prefs_file()), original);
}

TEST_F(PrefsStore, ValuesSetBeforeOpenStayInMemoryAndOpenReplacesThem) {
    Prefs prefs(log);
    prefs.set_int("QualitySetting", 2);
    prefs.flush();  // no file yet: nothing is written, and nothing fails
    // The change stays pending because it was not saved anywhere.
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.get_int("QualitySetting"), 2);
    EXPECT_TRUE(folder_contents().empty());

    prefs.open(prefs_file());
    // Opening takes over what the file holds, and here there is no file, so the earlier value is
    // dropped and not merged. Values meant to last must be set after the open.
    EXPECT_FALSE(prefs.has_key("QualitySetting"));
    EXPECT_FALSE(prefs.dirty());
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(PrefsStore, OpenCreatesMissingFoldersAndSavesPendingChangesToThePreviousFile) {
    const auto first = folder() / "first" / "prefs.json";
    const auto second = folder() / "deeper" / "still" / "prefs.json";
    Prefs prefs(log);
    prefs.open(first);
    prefs.set_int("CompletedLevel_1", 90);
    // The pending value belongs to the first file, so it has to be written there before the store
    // moves on.
    prefs.open(second);
    // Both missing levels are made at the open, before there is anything to save.
    EXPECT_TRUE(std::filesystem::is_directory(second.parent_path()));
    EXPECT_FALSE(prefs.has_key("CompletedLevel_1"));

    Prefs reader(log);
    // The first store is still open on the second path, so the value can only have come from the
    // switch and not from a destructor.
    reader.open(first);
    EXPECT_EQ(reader.get_int("CompletedLevel_1"), 90);
}

TEST_F(PrefsStore, StaleTemporaryFilesOfDeadWritersAreRemovedOnOpen) {
    // pid 1 always runs; 4194305 is above the largest pid Linux hands out.
    write_text(folder() / "prefs.json.tmp-4194305-a1b2c3", "{\"half writ");
    // This name holds no process id that could still be running, so it counts as left over.
    write_text(folder() / "prefs.json.tmp-garbage", "x");
    write_text(folder() / "prefs.json.tmp-1-zzzzzz", "being written by a live process");
    write_text(folder() / "other.json.tmp-4194305-a1b2c3", "not ours");

    Prefs prefs(log);
    prefs.open(prefs_file());
    // Two files stay: one names a live process, the other belongs to a different preference file.
    EXPECT_EQ(folder_contents(), (std::vector<std::string>{"other.json.tmp-4194305-a1b2c3", "prefs.json.tmp-1-zzzzzz"}));
    ASSERT_EQ(log.count(LogLevel::info), 1u);
    // The two are the file of the dead process and the one without an id. Both are covered by a
    // single line.
    EXPECT_NE(log.lines().back().text.find("removed 2 unfinished temporary"), std::string::npos) << log.lines().back().text;
}

TEST_F(PrefsStore, SavedFileIsSortedReadableJsonWithFormatAndVersion) {
    {
        Prefs prefs(log);
        prefs.open(prefs_file());
        prefs.set_int("lastGunIndex", 3);
        prefs.set_float("Sensitivity", 25.0f);
        prefs.set_float("Volume", 0.1f);
        prefs.set_string("Name", "Ada");
    }
    const std::string text = read_text(prefs_file());
    // Compares the whole text, layout and final line break included. Keys are sorted by byte
    // value, so capitals come first and "lastGunIndex" follows "Volume" although it was set first.
    // The float 25 keeps its ".0", and 0.1 is not padded with digits.
    EXPECT_EQ(text,
              "{\n"
              "  \"format\": \"rearguard-prefs\",\n"
              "  \"values\": {\n"
              "    \"Name\": {\n"
              "      \"string\": \"Ada\"\n"
              "    },\n"
              "    \"Sensitivity\": {\n"
              "      \"float\": 25.0\n"
              "    },\n"
              "    \"Volume\": {\n"
              "      \"float\": 0.1\n"
              "    },\n"
              "    \"lastGunIndex\": {\n"
              "      \"int\": 3\n"
              "    }\n"
              "  },\n"
              "  \"version\": 1\n"
              "}\n");
}

TEST_F(PrefsStore, FileFromANewerVersionKeepsWhatThisBuildCannotRead) {
    // Holds an unknown top-level member, entries of unknown types, a bare number and an int beyond
    // 32 bits. In a version 1 file the last two would get the whole file set aside; in a newer one
    // they are kept.
    const Json newer = {
        {"format", "rearguard-prefs"},
        {"version", 7},
        {"cloud", {{"account", "x"}, {"synced", true}}},
        {"values",
         {{"Sensitivity", {{"float", 2.5}}},
          {"Color", {{"rgb", {1, 2, 3}}}},
          {"Odd", 17},
          {"Wide", {{"int", 5000000000}}},
          {"Replaced", {{"vec2", {1, 2}}}},
          {"Removed", {{"vec2", {3, 4}}}}}}};
    write_text(prefs_file(), newer.dump());

    Prefs prefs(log);
    prefs.open(prefs_file());
    // One line for the whole file, however many entries this build cannot read.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::info);
    EXPECT_NE(log.lines()[0].text.find("newer version"), std::string::npos) << log.lines()[0].text;
    EXPECT_NE(log.lines()[0].text.find(prefs_file().string()), std::string::npos);

    EXPECT_EQ(prefs.get_float("Sensitivity"), 2.5f);
    EXPECT_TRUE(prefs.has_key("Color"));
    // The key is reported as present, but no typed getter can read it, so callers see their
    // fallback.
    EXPECT_EQ(prefs.get_int("Color", -1), -1);
    EXPECT_EQ(prefs.get_int("Wide", -1), -1);
    prefs.set_int("lastGunIndex", 3);
    // Setting or deleting a key works on unreadable entries too, and only these explicit changes
    // may alter them.
    prefs.set_int("Replaced", 9);
    prefs.delete_key("Removed");
    prefs.flush();

    const Json saved = Json::parse(read_text(prefs_file()));
    // Starts from the original, so the unknown parts and the version 7 must survive; saving does
    // not lower the number to 1. Parsed values are compared, which leaves layout and key order out
    // of it.
    Json expected = newer;
    expected["values"]["lastGunIndex"] = {{"int", 3}};
    expected["values"]["Replaced"] = {{"int", 9}};
    expected["values"].erase("Removed");
    EXPECT_EQ(saved, expected);
}

// An unknown type name inside a proper entry object is not damage, even in a version 1 file. It is
// logged as information and the file stays in use.
TEST_F(PrefsStore, EntryOfAnUnknownTypeInACurrentFileIsKept) {
    const Json file = {{"format", "rearguard-prefs"},
                       {"version", 1},
                       {"values", {{"Color", {{"rgb", {1, 2, 3}}}}, {"ShownHelp", {{"int", 1}}}}}};
    write_text(prefs_file(), file.dump());
    {
        Prefs prefs(log);
        prefs.open(prefs_file());
        EXPECT_EQ(prefs.get_int("ShownHelp"), 1);
        // Changes a value so that the destructor rewrites the file, and the "Color" entry has to
        // pass through that save.
        prefs.set_int("ShownHelp", 2);
    }
    ASSERT_EQ(log.count(LogLevel::info), 1u);
    EXPECT_EQ(log.count(LogLevel::warning), 0u);
    EXPECT_NE(log.lines()[0].text.find("1 entry of a type this build does not know"), std::string::npos)
        << log.lines()[0].text;
    Json expected = file;
    expected["values"]["ShownHelp"] = {{"int", 2}};
    EXPECT_EQ(Json::parse(read_text(prefs_file())), expected);
}

struct PathCase {
    // Null stands for an unset variable and "" for one that is set but empty; the cases expect the
    // same result from both.
    const char* xdg_data_home;
    const char* home;
    const char* expected;
};

// An absolute XDG_DATA_HOME wins, and it works without HOME. When it is unset, empty or relative,
// the path goes under .local/share in HOME. With no usable HOME either, what remains is a bare
// file name, relative to the working directory.
TEST(PrefsPath, FollowsXdgDataHomeThenHome) {
    const PathCase cases[] = {
        {"/data", "/home/ada", "/data/rearguard/prefs.json"},
        {"/data/", nullptr, "/data/rearguard/prefs.json"},
        {nullptr, "/home/ada", "/home/ada/.local/share/rearguard/prefs.json"},
        {"", "/home/ada", "/home/ada/.local/share/rearguard/prefs.json"},
        {"relative/data", "/home/ada", "/home/ada/.local/share/rearguard/prefs.json"},
        {nullptr, "", "rearguard-prefs.json"},
        {nullptr, nullptr, "rearguard-prefs.json"},
    };
    for (const auto& c : cases) {
        // Compared in normal form, so a doubled or redundant separator in the result makes no
        // difference.
        EXPECT_EQ(prefs_path_from_environment(c.xdg_data_home, c.home).lexically_normal(),
                  std::filesystem::path(c.expected))
            << "XDG_DATA_HOME=" << (c.xdg_data_home ? c.xdg_data_home : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
}

}  // namespace
}  // namespace rg
