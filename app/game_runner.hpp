#pragma once
// Sets up an engine for the game and runs it: the part of the program that tests can drive.

#include <iosfwd>

#include "app/command_line.hpp"

namespace rg::app {

/// Runs the game as `options` say and returns the process exit status: 0 for a normal end,
/// 1 when the run could not start (no content, the front-end scene unreadable, a bad input
/// script), 2 for a bad command line (reported by the caller). With --check-content it runs
/// the content check instead (run_content_check): 0 if the content has no problem, else 1.
int run_game(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace rg::app
