#pragma once
// Runs one of the repository's include-check scripts on a scratch tree, for the tests of those
// scripts.

#include <stdio.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../engine/content/content_test_support.hpp"

namespace rg::test {

struct CheckRun {
    int status = -1;
    std::string output;
};

/// Writes `files` (path under `folder`, file text) to a scratch tree, runs `bash script <tree>`
/// on it and returns its exit status and output, with the tree's path taken out of the messages
/// so they name files as they are in the repository.
inline CheckRun run_check_script(const std::string& script, const std::string& folder,
                                 const std::vector<std::pair<std::string, std::string>>& files) {
    ContentFolder scratch;
    const std::filesystem::path tree = scratch.root().parent_path() / folder;
    std::filesystem::create_directories(tree);
    for (const auto& [path, text] : files) {
        std::filesystem::create_directories((tree / path).parent_path());
        std::ofstream(tree / path) << text;
    }
    CheckRun run;
    const std::string command = "bash " + script + " " + tree.string() + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
    const int raw = ::pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    for (std::size_t at; (at = run.output.find(tree.string() + "/")) != std::string::npos;)
        run.output.replace(at, tree.string().size() + 1, "");
    return run;
}

}  // namespace rg::test
