// Feeds arbitrary bytes to the game as a recording (a recorded run is an input script with its
// frame times and screen sizes): the game either refuses it at the start, naming the file and
// the place in it, or replays it into a small real scene (the Enemy Yard: the player's rig,
// weapons, zombies, a barrier) for a few frames, headless, and takes the state hash at the end,
// exactly as `rearguard --headless --scene "Enemy Yard" --input FILE --frames N --hash` does.
// Nothing it is given may crash, hang or trip a sanitizer.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/command_line.hpp"
#include "app/game_runner.hpp"

namespace {

/// A scratch folder for the recording and the preference file, removed when the process ends.
struct Scratch {
    std::filesystem::path folder;
    Scratch() {
        folder = std::filesystem::temp_directory_path() / ("rg_fuzz_replay_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    const std::string recording = (scratch.folder / "run.txt").string();
    const std::string prefs = (scratch.folder / "prefs.json").string();
    {
        std::ofstream file(recording, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::error_code ec;
    std::filesystem::remove(prefs, ec);  // every replay starts from the same (empty) store

    const rg::app::ParseResult parsed = rg::app::parse_command_line(
        {"--headless", "--scene", "Enemy Yard", "--content", RG_FUZZ_CONTENT_DIR, "--prefs", prefs, "--input",
         recording, "--frames", "90", "--hash-every", "30"});
    if (!parsed.error.empty()) __builtin_trap();
    std::ostringstream out, err;
    const int status = rg::app::run_game(parsed.options, out, err);
    if (status == 0) {
        // A replay that ran ends with the state hash.
        if (out.str().find("State hash at the end (frame ") == std::string::npos) __builtin_trap();
        return 0;
    }
    // A refused recording is named, with the place in it and the reason, before the game starts.
    const std::string expected = "rearguard: --input " + recording + ": ";
    const std::string message = err.str();
    if (status != 1 || message.rfind(expected, 0) != 0 || message.size() <= expected.size() + 1) __builtin_trap();
    return 0;
}
