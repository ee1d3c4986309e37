/*
 * Checks how asset names become file paths and how content files are read. Names are first judged
 * as text, then resolved against a scratch ContentFolder that holds real files, links, folders and
 * pipes, and last of all files are read directly by path. A refusal is expected to carry an exact
 * reason and no usable path or text. Absence is kept apart from other refusals through the missing
 * flag, so tests look at both the flag and the message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content_test_support.hpp"
#include "engine/content/assets.hpp"

namespace rg::test {
namespace {

// A name that must be refused, with the whole expected message. The texts are compared for
// equality, so rewording a message means changing its row.
struct RefusedName {
    std::string name;
    std::string reason;
};

// The content folder is left empty, so a name that slipped past the check would be reported as a
// missing asset instead. Running check_name and resolve side by side holds both to the same
// reason.
TEST(AssetNames, NamesThatCouldLeaveTheContentFolderAreRefusedWithTheReason) {
    // A ".." step is refused wherever it stands, even in "Prefabs/..", which would only climb back
    // to the content folder itself. The NUL case gives its length, 15, because a plain literal
    // would be cut at the NUL and become the acceptable name "Prefabs/Zom".
    const std::vector<RefusedName> cases = {
        {"", "empty asset name"},
        {"/etc/passwd", "asset name \"/etc/passwd\" is an absolute path; names are relative to the content folder"},
        {"../secret", "asset name \"../secret\" steps out of its folder with \"..\""},
        {"Prefabs/../../secret", "asset name \"Prefabs/../../secret\" steps out of its folder with \"..\""},
        {"Prefabs/..", "asset name \"Prefabs/..\" steps out of its folder with \"..\""},
        {"Prefabs//Zombie", "asset name \"Prefabs//Zombie\" has an empty step"},
        {"Prefabs/", "asset name \"Prefabs/\" has an empty step"},
        {"./Zombie", "asset name \"./Zombie\" has a \".\" step"},
        {"Prefabs\\Zombie", "asset name \"Prefabs\\Zombie\" contains a backslash; steps are separated by '/'"},
        {"..\\secret", "asset name \"..\\secret\" contains a backslash; steps are separated by '/'"},
        {std::string("Prefabs/Zom\0bie", 15), "asset name contains a NUL character"},
    };
    ContentFolder folder;
    Assets assets(folder.root());
    for (const RefusedName& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Assets::check_name(c.name), c.reason);
        AssetPath found = assets.resolve(c.name, "template");
        EXPECT_EQ(found.error, c.reason);
        EXPECT_TRUE(found.path.empty());
    }
}

TEST(AssetNames, OrdinaryNamesAreAccepted) {
    // Dots matter when they make up a whole step, so "x..y" and ".hidden" pass, as do spaces and
    // deep nesting.
    for (const char* name : {"Zombie", "Prefabs/Countdown", "scenes/Game Win", "a/b/c/d", "Prefabs/.hidden", "x..y"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Assets::check_name(name), "");
    }
}

// The order of the members matters: assets is built from folder.root(), so folder must be declared
// first. GoogleTest makes a new fixture for each test, so files written by one test are not seen
// by the next.
struct AssetFolder : ::testing::Test {
    ContentFolder folder;
    Assets assets{folder.root()};
};

TEST_F(AssetFolder, NameResolvesToItsFileUnderTheRootWithTheKindsExtension) {
    folder.write("Prefabs/Countdown.json", "{}");
    folder.write("Sounds/Shot.wav", "RIFF");
    AssetPath prefab = assets.resolve("Prefabs/Countdown", "template");
    ASSERT_TRUE(prefab.ok()) << prefab.error;
    // The result is compared with the canonical path because resolve follows links, and the
    // temporary folder may itself be reached through one.
    EXPECT_EQ(prefab.path, std::filesystem::canonical(folder.root() / "Prefabs/Countdown.json"));
    // The display name starts at "content/" and leaves out the temporary folder, which keeps
    // messages the same from run to run.
    EXPECT_EQ(prefab.display, "content/Prefabs/Countdown.json");
    // A kind can also be given as an extension with its dot, here ".wav", where "template" stands
    // for ".json".
    AssetPath sound = assets.resolve("Sounds/Shot", ".wav");
    ASSERT_TRUE(sound.ok()) << sound.error;
    EXPECT_EQ(sound.path.filename(), "Shot.wav");
}

TEST_F(AssetFolder, MissingFilesDirectoriesAndUnknownKindsAreReported) {
    // The folder's name ends in .json, so it sits exactly where the file is looked for and a test
    // for mere existence would accept it.
    std::filesystem::create_directories(folder.root() / "Prefabs/Folder.json");
    EXPECT_EQ(assets.resolve("Prefabs/Nothing", "template").error,
              "missing asset \"Prefabs/Nothing\" (no file content/Prefabs/Nothing.json)");
    EXPECT_EQ(assets.resolve("Prefabs/Folder", "template").error,
              "asset \"Prefabs/Folder\" is not a file (content/Prefabs/Folder.json)");
    // There is no such file either, but the unknown kind is what gets reported, since without an
    // extension there is no file to look for.
    EXPECT_EQ(assets.resolve("Prefabs/Nothing", "sound").error, "unknown asset kind \"sound\" for asset \"Prefabs/Nothing\"");
}

TEST_F(AssetFolder, SymbolicLinksThatLeadOutsideTheFolderAreRefused) {
    std::ofstream(folder.outside() / "secret.json") << "{}";
    std::filesystem::create_directories(folder.outside() / "elsewhere");
    std::ofstream(folder.outside() / "elsewhere/Zombie.json") << "{}";
    std::filesystem::create_directories(folder.root() / "Prefabs");
    std::filesystem::create_symlink(folder.outside() / "secret.json", folder.root() / "Prefabs/Secret.json");
    // Here the link is a folder in the middle of the path and Zombie.json itself is an ordinary
    // file, so looking at the last step alone would not reveal the escape.
    std::filesystem::create_directory_symlink(folder.outside() / "elsewhere", folder.root() / "Linked");

    EXPECT_EQ(assets.resolve("Prefabs/Secret", "template").error, "asset \"Prefabs/Secret\" leads outside the content folder");
    EXPECT_EQ(assets.resolve("Linked/Zombie", "template").error, "asset \"Linked/Zombie\" leads outside the content folder");
}

TEST_F(AssetFolder, SymbolicLinksWithinTheFolderAreFollowed) {
    folder.write("Prefabs/Zombie.json", "{}");
    std::filesystem::create_symlink(folder.root() / "Prefabs/Zombie.json", folder.root() / "Prefabs/Walker.json");
    AssetPath found = assets.resolve("Prefabs/Walker", "template");
    ASSERT_TRUE(found.ok()) << found.error;
    // The path is that of the link's target, not of Walker.json, so two names for one file resolve
    // to the same path.
    EXPECT_EQ(found.path, std::filesystem::canonical(folder.root() / "Prefabs/Zombie.json"));
}

// Something put in a file's place, and the full message resolve must give for it.
struct UnusableFile {
    ContentFolder::NotAFile what;
    std::string reason;
};

TEST(AssetFiles, WhatStandsInAFilesPlaceButCannotBeReadIsRefusedWithItsOwnReason) {
    using NotAFile = ContentFolder::NotAFile;
    const std::vector<UnusableFile> cases = {
        {NotAFile::folder, "asset \"scenes/odd\" is not a file (content/scenes/odd.json)"},
        {NotAFile::fifo, "asset \"scenes/odd\" is not a regular file (content/scenes/odd.json)"},
        {NotAFile::outside_link, "asset \"scenes/odd\" leads outside the content folder"},
        {NotAFile::link_loop, "asset \"scenes/odd\" leads into a symbolic link loop (content/scenes/odd.json)"},
    };
    for (const UnusableFile& c : cases) {
        SCOPED_TRACE(c.reason);
        // Every case places its object at the same name, scenes/odd.json, so each needs a folder
        // of its own.
        ContentFolder scratch;
        scratch.place("scenes/odd.json", c.what);
        AssetPath found = Assets(scratch.root()).resolve("scenes/odd", "scene");
        EXPECT_EQ(found.error, c.reason);
        EXPECT_FALSE(found.missing) << "it is there, so it must not read as missing";
        EXPECT_TRUE(found.path.empty());
    }
}

TEST_F(AssetFolder, OnlyAnAbsentFileOrADanglingLinkReadsAsMissing) {
    std::filesystem::create_directories(folder.root() / "Prefabs");
    // Gone.json is not created, so the link is there but leads nowhere. That counts as missing,
    // unlike a link loop, which has its own reason.
    std::filesystem::create_symlink(folder.root() / "Prefabs/Gone.json", folder.root() / "Prefabs/Dangling.json");
    for (const char* name : {"Prefabs/Nothing", "Prefabs/Dangling"}) {
        SCOPED_TRACE(name);
        AssetPath found = assets.resolve(name, "template");
        EXPECT_TRUE(found.missing);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(found.error.rfind("missing asset", 0), 0u) << found.error;
    }
    EXPECT_FALSE(assets.resolve("../x", "template").missing) << "a refused name is not a missing file";
}

struct RefusedRead {
    std::string what;
    std::filesystem::path file;
    std::string reason;
};

// read_file takes a path rather than an asset name, so none of the name checks stand in front of
// it and it must judge the file itself.
TEST(ContentFileReading, ReadsNothingButRegularFilesWithinTheSizeLimit) {
    ContentFolder folder;
    folder.write("plain.json", "{\"a\": 1}");
    folder.place("folder.json", ContentFolder::NotAFile::folder);
    folder.place("fifo.json", ContentFolder::NotAFile::fifo);
    folder.place("loop.json", ContentFolder::NotAFile::link_loop);
    folder.write("huge.wav", "");
    std::filesystem::resize_file(folder.root() / "huge.wav", max_content_file_bytes + 1);  // sparse: no disk
    // The limit is 64 * 1024 * 1024 = 67108864 bytes. The message spells it out, so changing the
    // constant fails this row until the text is changed too.
    const std::string too_large = "is larger than the 64 MiB limit for a content file (67108864 bytes)";
    // The FIFO and the device have to be turned down before any reading: one would wait for a
    // writer and the other would never reach an end, so a mistake here hangs the test instead of
    // failing it.
    const std::vector<RefusedRead> cases = {
        {"a folder", folder.root() / "folder.json", "is a folder, not a file"},
        {"a FIFO with no writer, which would block", folder.root() / "fifo.json", "is not a regular file"},
        {"a device that never ends", "/dev/zero", "is not a regular file"},
        {"a symbolic link loop", folder.root() / "loop.json", "leads into a symbolic link loop"},
        {"a file one byte over the limit", folder.root() / "huge.wav", too_large},
        {"no file at all", folder.root() / "none.json", "cannot open the file"},
    };
    for (const RefusedRead& c : cases) {
        SCOPED_TRACE(c.what);
        // The text starts out filled to show that a failed read clears it and does not hand old
        // content back to the caller.
        std::string text = "left over", error;
        EXPECT_FALSE(Assets::read_file(c.file, text, error));
        EXPECT_EQ(error, c.reason);
        EXPECT_TRUE(text.empty());
    }
    std::string text, error;
    ASSERT_TRUE(Assets::read_file(folder.root() / "plain.json", text, error)) << error;
    EXPECT_EQ(text, "{\"a\": 1}");
}

// Together with the row that is one byte over, this fixes the limit as inclusive.
TEST(ContentFileReading, AFileOfExactlyTheLimitIsRead) {
    ContentFolder folder;
    folder.write("big.wav", "");
    std::filesystem::resize_file(folder.root() / "big.wav", max_content_file_bytes);
    std::string text, error;
    ASSERT_TRUE(Assets::read_file(folder.root() / "big.wav", text, error)) << error;
    EXPECT_EQ(text.size(), max_content_file_bytes);
}

TEST(AssetRoot, AMissingContentFolderMakesEveryAssetMissing) {
    Assets assets("/nonexistent/rearguard/content");
    // A root that does not exist is no error when Assets is built; it shows up on resolving, as an
    // ordinary missing asset.
    EXPECT_EQ(assets.resolve("scenes/menu", "scene").error, "missing asset \"scenes/menu\" (no file content/scenes/menu.json)");
}

}  // namespace
}  // namespace rg::test
