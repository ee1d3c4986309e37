// tools/check_game_stack.sh on small scratch game trees: what it lets through, what it refuses
// and how it says so.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "script_check.hpp"

namespace rg::test {
namespace {

/// Runs the check on `files` (path under the game folder, file text), written to a scratch tree.
CheckRun check(const std::vector<std::pair<std::string, std::string>>& files) {
    // Include lines in the trees start with "game/", so the scratch folder carries that name. The
    // unnamed namespace keeps this check() apart from its namesake in the engine layers test.
    return run_check_script(RG_CHECK_GAME_STACK, "game", files);
}

// A lawful file for trees that need one: core including its own folder. Its b.hpp is never written
// to the tree, yet the clean row that uses it must pass.
const std::pair<std::string, std::string> kCore{"core/a.hpp", "#pragma once\n#include \"game/core/b.hpp\"\n"};

// One row of the table: a tree, the exit code and a piece of the output. The name ends up in the
// test's name, so keep it unique and free of spaces and punctuation other than underscores.
struct StackCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    int status;
    std::string expected;  ///< text the output must hold
};

struct GameStack : ::testing::TestWithParam<StackCase> {};

TEST_P(GameStack, AcceptsOnlyIncludesOfLowerFolders) {
    const StackCase& c = GetParam();
    const CheckRun run = check(c.files);
    // A failed expectation does not stop the test, so a wrong exit code and a missing message are
    // both reported, each with the script's output.
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in:\n" << run.output;
}

// In the clean row the top file register_game_types.cpp may include folders and counts as one of
// the 4 files, while the_top_from_a_folder refuses the reverse. Folders on the same level are as
// closed to each other as higher ones, as view and enemies show. In a_cycle, core includes waves
// and waves includes core; the expected text stops before the folder names, so their order is not
// fixed.
INSTANTIATE_TEST_SUITE_P(
    Trees, GameStack,
    ::testing::Values(
        StackCase{"down_the_stack_and_the_top",
                  {kCore,
                   {"waves/w.cpp", "#include \"game/waves/w.hpp\"\n#include \"game/enemies/e.hpp\"\n#include \"game/weapons/g.hpp\"\n"},
                   {"ui/u.cpp", "  #  include \"game/waves/w.hpp\"\n#include \"game/view/v.hpp\"\n"},
                   {"register_game_types.cpp", "#include \"game/ui/u.hpp\"\n#include \"game/effects/f.hpp\"\n"}},
                  0,
                  "game stack: clean, 4 file(s)"},
        StackCase{"up_the_stack",
                  {kCore, {"enemies/e.cpp", "// the death\n#include \"game/waves/enemy_wave.hpp\"\n"}},
                  1,
                  "enemies/e.cpp:2: folder enemies may not include folder waves\n"},
        StackCase{"same_level",
                  {{"view/look.cpp", "#include \"game/enemies/enemy.hpp\"\n"}},
                  1,
                  "view/look.cpp:1: folder view may not include folder enemies\n"},
        StackCase{"a_folder_not_in_the_stack",
                  {{"menus/m.cpp", "#include \"game/core/a.hpp\"\n"}},
                  1,
                  "menus/m.cpp:1: folder menus is not in the stack"},
        StackCase{"the_top_from_a_folder",
                  {{"core/c.cpp", "#include \"game/register_game_types.hpp\"\n"}},
                  1,
                  "core/c.cpp:1: folder core may not include register_game_types.hpp"},
        StackCase{"a_cycle",
                  {{"core/c.cpp", "#include \"game/waves/w.hpp\"\n"}, {"waves/w.cpp", "#include \"game/core/c.hpp\"\n"}},
                  1,
                  "cycle between folders: "},
        StackCase{"the_verdict_counts_the_problems",
                  {{"core/c.cpp", "#include \"game/ui/u.hpp\"\n#include \"game/effects/f.hpp\"\n"}},
                  1,
                  "game stack: FAILED, 2 problem(s) in the includes of 1 file(s)"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(GameStackTree, TheGamesOwnTreeIsClean) {
    const std::filesystem::path script = RG_CHECK_GAME_STACK;
    // The game folder is found beside the script's own folder, so the test does not depend on the
    // working directory as long as the macro holds an absolute path.
    const std::filesystem::path game = script.parent_path().parent_path() / "game";
    const std::string command = "bash " + script.string() + " " + game.string() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/check_game_stack.sh to see the problems";
}

}  // namespace
}  // namespace rg::test
