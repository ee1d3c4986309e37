// rearguard: the game's executable.

#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/game_runner.hpp"

int main(int argc, char** argv) {
    // Skips argv[0], the program's own name.
    std::vector<std::string> args(argv + 1, argv + argc);
    rg::app::ParseResult parsed = rg::app::parse_command_line(args);
    // A bad command line ends here with status 2; other exit codes come from run_game.
    if (!parsed.error.empty()) {
        std::cerr << "rearguard: " << parsed.error << "\n";
        return 2;
    }
    return rg::app::run_game(parsed.options, std::cout, std::cerr);
}
