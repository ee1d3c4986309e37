#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content_test_support.hpp"
#include "engine/content/assets.hpp"

namespace rg::test {
namespace {

struct RefusedName {
    std::string name;
    std::string reason;
};

TEST(AssetNames, NamesThatCouldLeaveTheContentFolderAreRefusedWithTheReason) {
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
    for (const char* name : {"Zombie", "Prefabs/Countdown", "scenes/Game Win", "a/b/c/d", "Prefabs/.hidden", "x..y"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Assets::check_name(name), "");
    }
}

struct AssetFolder : ::testing::Test {
    ContentFolder folder;
    Assets assets{folder.root()};
};

TEST_F(AssetFolder, NameResolvesToItsFileUnderTheRootWithTheKindsExtension) {
    folder.write("Prefabs/Countdown.json", "{}");
    folder.write("Sounds/Shot.wav", "RIFF");
    AssetPath prefab = assets.resolve("Prefabs/Countdown", "template");
    ASSERT_TRUE(prefab.ok()) << prefab.error;
    EXPECT_EQ(prefab.path, std::filesystem::canonical(folder.root() / "Prefabs/Countdown.json"));
    EXPECT_EQ(prefab.display, "content/Prefabs/Countdown.json");
    AssetPath sound = assets.resolve("Sounds/Shot", ".wav");
    ASSERT_TRUE(sound.ok()) << sound.error;
    EXPECT_EQ(sound.path.filename(), "Shot.wav");
}

TEST_F(AssetFolder, MissingFilesDirectoriesAndUnknownKindsAreReported) {
    std::filesystem::create_directories(folder.root() / "Prefabs/Folder.json");
    EXPECT_EQ(assets.resolve("Prefabs/Nothing", "template").error,
              "missing asset \"Prefabs/Nothing\" (no file content/Prefabs/Nothing.json)");
    EXPECT_EQ(assets.resolve("Prefabs/Folder", "template").error,
              "asset \"Prefabs/Folder\" is not a file (content/Prefabs/Folder.json)");
    EXPECT_EQ(assets.resolve("Prefabs/Nothing", "sound").error, "unknown asset kind \"sound\" for asset \"Prefabs/Nothing\"");
}

TEST_F(AssetFolder, SymbolicLinksThatLeadOutsideTheFolderAreRefused) {
    std::ofstream(folder.outside() / "secret.json") << "{}";
    std::filesystem::create_directories(folder.outside() / "elsewhere");
    std::ofstream(folder.outside() / "elsewhere/Zombie.json") << "{}";
    std::filesystem::create_directories(folder.root() / "Prefabs");
    std::filesystem::create_symlink(folder.outside() / "secret.json", folder.root() / "Prefabs/Secret.json");
    std::filesystem::create_directory_symlink(folder.outside() / "elsewhere", folder.root() / "Linked");

    EXPECT_EQ(assets.resolve("Prefabs/Secret", "template").error, "asset \"Prefabs/Secret\" leads outside the content folder");
    EXPECT_EQ(assets.resolve("Linked/Zombie", "template").error, "asset \"Linked/Zombie\" leads outside the content folder");
}

TEST_F(AssetFolder, SymbolicLinksWithinTheFolderAreFollowed) {
    folder.write("Prefabs/Zombie.json", "{}");
    std::filesystem::create_symlink(folder.root() / "Prefabs/Zombie.json", folder.root() / "Prefabs/Walker.json");
    AssetPath found = assets.resolve("Prefabs/Walker", "template");
    ASSERT_TRUE(found.ok()) << found.error;
    EXPECT_EQ(found.path, std::filesystem::canonical(folder.root() / "Prefabs/Zombie.json"));
}

TEST(AssetRoot, AMissingContentFolderMakesEveryAssetMissing) {
    Assets assets("/nonexistent/rearguard/content");
    EXPECT_EQ(assets.resolve("scenes/menu", "scene").error, "missing asset \"scenes/menu\" (no file content/scenes/menu.json)");
}

}  // namespace
}  // namespace rg::test
