// tools/check_engine_layers.sh on small scratch engine trees: what it lets through, what it
// refuses and how it says so.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "script_check.hpp"

namespace rg::test {
namespace {

/// Runs the check on `files` (path under the engine folder, file text), written to a scratch tree.
CheckRun check(const std::vector<std::pair<std::string, std::string>>& files) {
    // The scratch tree's folder is named "engine" to match the "engine/..." paths in the include
    // lines. The macro gives the script's path.
    return run_check_script(RG_CHECK_ENGINE_LAYERS, "engine", files);
}

// One scratch tree with the verdict it must get. The name becomes part of the test's name, so it
// must be unique in the table and hold only letters, digits and underscores.
struct LayerCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    // The script's exit code: 0 for a clean tree, 1 for a refused one. A run that could not start
    // or did not exit normally gives -1, which matches no row.
    int status;
    // Matched as a substring. A closing "\n" also pins the end of the message; without it the rest
    // of the line is left open.
    std::string expected;  ///< text the output must hold
};

struct EngineLayers : ::testing::TestWithParam<LayerCase> {};

TEST_P(EngineLayers, KeepsTheKernelBelowTheModulesAndTheSetUpOnTop) {
    const LayerCase& c = GetParam();
    const CheckRun run = check(c.files);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_NE(run.output.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in:\n" << run.output;
}

// Included headers need not exist in a tree: the first row passes without engine/prefs/prefs.hpp,
// so the verdict rests on the paths as written. A comment above the include in
// kernel_including_a_module puts the refused line at 2, which shows that real line numbers are
// reported. The unlisted folder weather must count as a module. Two refused includes in
// time/time.cpp give 2 problems but 1 file.
INSTANTIATE_TEST_SUITE_P(
    Trees, EngineLayers,
    ::testing::Values(
        LayerCase{"kernel_within_itself_modules_on_it_setup_on_all",
                  {{"core/engine.cpp", "#include \"engine/object/world.hpp\"\n#include \"engine/prefs/prefs.hpp\"\n"},
                   {"object/world.hpp", "#pragma once\n#include \"engine/core/engine.hpp\"\n"},
                   {"nav/agent.cpp", "#include \"engine/physics/physics.hpp\"\n#include \"engine/object/world.hpp\"\n"},
                   {"setup/engine_services.cpp", "  #  include \"engine/nav/navigation.hpp\"\n#include \"engine/core/engine.hpp\"\n"}},
                  0,
                  "engine layers: clean, 4 file(s)"},
        LayerCase{"kernel_including_a_module",
                  {{"core/engine.cpp", "// the frame\n#include \"engine/physics/physics.hpp\"\n"}},
                  1,
                  "core/engine.cpp:2: kernel folder core may not include module folder physics\n"},
        LayerCase{"kernel_including_a_new_folder",
                  {{"object/world.cpp", "#include \"engine/weather/rain.hpp\"\n"}},
                  1,
                  "object/world.cpp:1: kernel folder object may not include module folder weather\n"},
        LayerCase{"kernel_including_the_setup",
                  {{"reflect/types.cpp", "#include \"engine/setup/engine_services.hpp\"\n"}},
                  1,
                  "reflect/types.cpp:1: kernel folder reflect may not include setup folder setup\n"},
        LayerCase{"module_including_the_setup",
                  {{"render/render.cpp", "#include \"engine/setup/engine_services.hpp\"\n"}},
                  1,
                  "render/render.cpp:1: module folder render may not include setup folder setup\n"},
        LayerCase{"engine_including_the_game",
                  {{"ui/gui.cpp", "#include \"game/core/game_manager.hpp\"\n"}},
                  1,
                  "ui/gui.cpp:1: engine folder ui may not include game/core/game_manager.hpp"},
        LayerCase{"a_file_in_no_folder",
                  {{"engine.hpp", "#include \"engine/core/engine.hpp\"\n"}},
                  1,
                  "engine.hpp:1: engine.hpp is at the top of the engine, in no folder"},
        LayerCase{"the_verdict_counts_the_problems",
                  {{"time/time.cpp", "#include \"engine/audio/a.hpp\"\n#include \"engine/scene/s.hpp\"\n"}},
                  1,
                  "engine layers: FAILED, 2 problem(s) in the includes of 1 file(s)"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(EngineLayersTree, TheEnginesOwnTreeIsClean) {
    const std::filesystem::path script = RG_CHECK_ENGINE_LAYERS;
    // Two steps up from the script reach the folder that holds tools and engine:
    // <root>/tools/check_engine_layers.sh gives <root>/engine.
    const std::filesystem::path engine = script.parent_path().parent_path() / "engine";
    const std::string command = "bash " + script.string() + " " + engine.string() + " >/dev/null 2>&1";
    // The raw wait status is enough here, as it is 0 only when the shell exits with 0. The output
    // was discarded, so the message says how to get it.
    EXPECT_EQ(std::system(command.c_str()), 0) << "run tools/check_engine_layers.sh to see the problems";
}

}  // namespace
}  // namespace rg::test
