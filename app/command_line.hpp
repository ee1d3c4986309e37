#pragma once
// The game's command line: what a player or a test harness may ask of one run.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rg::app {

/// Limits of the numeric options, checked when the command line is read. With them a headless
/// run is at most `max_frames` frames whichever way its length is given (seconds / frame time).
/// --seconds: [Limit: 0 to 100000] seconds (about 28 hours).
inline constexpr double max_seconds = 100'000.0;
/// --frames: [Limit: 0 to 100 000 000] frames (about 19 days at 60 frames per second).
inline constexpr long max_frames = 100'000'000;
/// --hash-every: [Limit: 1 to max_frames] frames.
inline constexpr long default_hash_every = 60;
/// --frame-time: [Limit: 0.001 to 1] seconds.
inline constexpr double min_frame_time = 0.001;
inline constexpr double max_frame_time = 1.0;

struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    /// Load every scene of the build list and what it names, report each problem, and exit
    /// (no window, no sound, no frames).
    bool check_content = false;
    /// Print the component types content may use, with their fields and limits, as JSON, and
    /// exit (no window, no sound, no frames).
    bool describe_types = false;
    /// Scene to start in: a build index ("2") or a scene name ("Game Win"); empty = index 0.
    std::string scene;
    /// Length of the run in seconds of unscaled time [Limit: 0 to max_seconds].
    std::optional<double> seconds;
    /// Length of the run in frames [Limit: 0 to max_frames].
    std::optional<long> frames;
    std::uint64_t seed = 1;
    /// Preference file; empty = the user's data folder.
    std::string prefs;
    /// Scripted input file (JSON), played instead of device input.
    std::string input;
    /// File to write every input the run read to, as an input script with the frame times
    /// (played again with --input); empty = none.
    std::string record;
    /// The autopilot plays through the player's controls, at `autopilot_skill` [Limit: 0 to 1].
    bool autopilot = false;
    double autopilot_skill = 1.0;
    /// The autopilot plays the story from the front-end menu: each mission in turn, on
    /// through the farewell, until the menu shows every mission complete. Implies `autopilot`.
    bool campaign = false;
    /// Whenever the run would leave its starting scene (a completed mission loading the next
    /// one), the starting scene is loaded again instead, and each completed play is counted:
    /// long unattended runs of one mission. Not with `campaign`.
    bool repeat_scene = false;
    /// Print the state hash every `hash_every` frames and at the end.
    bool hash = false;
    long hash_every = default_hash_every;
    /// Content folder; empty = the one found next to the program or in the source tree.
    std::string content;
    /// Fixed frame time of headless and screenshot runs, in seconds [Limit: min_frame_time to
    /// max_frame_time].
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

/// Reads the arguments after the program name. Unknown options, missing, malformed or
/// out-of-range values and contradictory choices are errors with a message that names the
/// option (and, for numbers, the range it takes); the program then exits with status 2.
ParseResult parse_command_line(const std::vector<std::string>& args);

/// The text printed for --help.
std::string usage_text();

}  // namespace rg::app
