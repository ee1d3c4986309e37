#pragma once
// The game's command line: what a player or a test harness may ask of one run.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rg::app {

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    /// Scene to start in: a build index ("2") or a scene name ("Game Win"); empty = index 0.
    std::string scene;
    std::optional<double> seconds;
    std::optional<long> frames;
    std::uint64_t seed = 1;
    /// Preference file; empty = the user's data folder.
    std::string prefs;
    /// Scripted input file (JSON), played instead of device input.
    std::string input;
    /// Content folder; empty = the one found next to the program or in the source tree.
    std::string content;
    /// Fixed frame time of headless and screenshot runs, in seconds.
    double frame_time = 1.0 / 60.0;
    /// PNG file to write the last rendered frame to; empty = none. Such a run renders at the
    /// fixed frame time (deterministic) and stops after --frames (default 1).
    std::string screenshot;
    /// Window (and screenshot) size in window units.
    int width = 1280;
    int height = 720;
    /// An OpenGL ES 3.0 context instead of GL 3.3 core.
    bool gles = false;
};

struct ParseResult {
    Options options;
    /// Empty when the command line was understood.
    std::string error;
};

/// Reads the arguments after the program name. Unknown options, missing or malformed values
/// and contradictory choices are errors with a message that names the option.
ParseResult parse_command_line(const std::vector<std::string>& args);

/// The text printed for --help.
std::string usage_text();

}  // namespace rg::app
