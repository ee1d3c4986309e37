/*
 * Turns the program's arguments into Options or a single error message, and builds the help text.
 * The parser reads from left to right, splits off a value joined by an equals sign, checks each
 * value as it comes and stops at the first error. Choices that exclude each other are compared
 * after the last argument, so their order on the line does not matter. The ranges quoted in
 * messages and help come largely from the same constants as the checks.
 */
#include "app/command_line.hpp"

#include "engine/input/input_script.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace rg::app {

namespace {

// Accepts the text only if the whole of it is one finite number, so "", "5s" and " 5" all fail.
// The isfinite test matters because from_chars also reads "nan" and "inf": a NaN would pass a
// range check such as s < 0 || s > max_seconds, as both comparisons are false.
bool parse_double(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Takes a whole decimal number with nothing after it. A value too large for Int fails instead of
// wrapping, and a minus sign is refused when Int is unsigned. With trailing text, as in "12x", out
// is already 12 when false is returned, so callers must go by the result.
template <class Int>
bool parse_int(const std::string& text, Int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

/// A limit as the user would type it: "100000", "0.001".
template <class Number>
std::string number_text(Number value) {
    std::array<char, 64> buffer{};
    std::to_chars_result written{};
    if constexpr (std::is_floating_point_v<Number>) {
        // Fixed notation without a precision gives the shortest digits that read back as the same
        // value. The plain overload may choose an exponent and print 100000 as 1e+05.
        written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed);
    } else {
        written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    }
    // A failed conversion gives an empty string. The buffer is ample for the limits printed here:
    // the largest 64-bit integer has 20 digits.
    return std::string(buffer.data(), written.ec == std::errc() ? written.ptr : buffer.data());
}

/// "1280x720" with each side 16 to 8192.
bool parse_size(const std::string& text, int& width, int& height) {
    // Splits at the first x: "1280x720" gives "1280" and "720", while "1x2x3" leaves "2x3", which
    // parse_int refuses.
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parse_int(text.substr(0, x), w) || !parse_int(text.substr(x + 1), h)) return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    // Written only once both sides have passed, so a refused size leaves the caller's values as
    // they were.
    width = w;
    height = h;
    return true;
}

}  // namespace

// Works through the arguments in one pass, with i moving an extra step when an option takes the
// next argument as its value. A repeated option overwrites the earlier value, so "--seed 1 --seed
// 2" ends with 2. On failure the options read up to then come back along with the message, so
// error has to be looked at before options are used.
ParseResult parse_command_line(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    // The first option that shapes a run, kept without its value so that the messages after the
    // loop can name it.
    std::string first_run_option;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool has_inline_value = false;
        // Only arguments that begin with two dashes are split, and at the first equals sign:
        // "--prefs=a=b" becomes "--prefs" with the value "a=b". The comparisons below then see the
        // bare name.
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            has_inline_value = true;
        }
        // Takes the joined value if there is one, otherwise the next argument whatever it looks
        // like, and returns false only when none is left. An empty joined value, as in "--scene=",
        // counts as given, which is why the text options test for empty themselves.
        auto take_value = [&](std::string& out) -> bool {
            if (has_inline_value) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        auto needs = [&](const std::string& what) { return arg + " needs " + what; };
        // Options that only shape a run of the game, which a content check does not make.
        const bool run_only = arg != "--headless" && arg != "--help" && arg != "-h" && arg != "--version" &&
                              arg != "--check-content" && arg != "--describe-types" && arg != "--content";
        // An option missing from the list above counts as shaping a run, so a new one is refused
        // beside --check-content and --describe-types unless it is added there.
        if (run_only && first_run_option.empty()) first_run_option = arg;

        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--scene") {
            if (!take_value(o.scene) || o.scene.empty()) return fail(needs("a build index or a scene name"));
        } else if (arg == "--check-content") {
            o.check_content = true;
        } else if (arg == "--describe-types") {
            o.describe_types = true;
        } else if (arg == "--seconds") {
            std::string v;
            double s = 0;
            if (!take_value(v) || !parse_double(v, s) || s < 0 || s > max_seconds)
                return fail(needs("a number of seconds from 0 to " + number_text(max_seconds)));
            // The optional is set even for 0, so a length of zero still counts as given when it is
            // compared with --frames after the loop.
            o.seconds = s;
        } else if (arg == "--frames") {
            std::string v;
            long n = 0;
            if (!take_value(v) || !parse_int(v, n) || n < 0 || n > max_frames)
                return fail(needs("a whole number of frames from 0 to " + number_text(max_frames)));
            o.frames = n;
        } else if (arg == "--seed") {
            std::string v;
            // Parsed straight into the unsigned 64-bit seed, so the type itself is the range
            // check: "-1" and "18446744073709551616" both fail.
            if (!take_value(v) || !parse_int(v, o.seed))
                return fail(needs("a whole number from 0 to " +
                                  number_text(std::numeric_limits<std::uint64_t>::max())));
        } else if (arg == "--prefs") {
            if (!take_value(o.prefs) || o.prefs.empty()) return fail(needs("a file path"));
        } else if (arg == "--input") {
            if (!take_value(o.input) || o.input.empty()) return fail(needs("a file path"));
        } else if (arg == "--record") {
            if (!take_value(o.record) || o.record.empty()) return fail(needs("a file path"));
        } else if (arg == "--autopilot") {
            o.autopilot = true;
        } else if (arg == "--campaign") {
            o.autopilot = true;
            o.campaign = true;
        } else if (arg == "--repeat-scene") {
            o.repeat_scene = true;
        } else if (arg == "--autopilot-skill") {
            std::string v;
            if (!take_value(v) || !parse_double(v, o.autopilot_skill) || o.autopilot_skill < 0 || o.autopilot_skill > 1)
                return fail(needs("a skill from 0 (a beginner) to 1 (a very good player)"));
            // Giving a skill switches the autopilot on, so --autopilot is not needed beside it.
            o.autopilot = true;
        } else if (arg == "--hash") {
            o.hash = true;
        } else if (arg == "--hash-every") {
            std::string v;
            if (!take_value(v) || !parse_int(v, o.hash_every) || o.hash_every < 1 || o.hash_every > max_frames)
                return fail(needs("a whole number of frames from 1 to " + number_text(max_frames)));
            // An interval implies hashing. A plain --hash before or after it leaves the interval
            // alone.
            o.hash = true;
        } else if (arg == "--content") {
            if (!take_value(o.content) || o.content.empty()) return fail(needs("a folder path"));
        } else if (arg == "--frame-time") {
            std::string v;
            // The limits fit together: the longest run, 100000 seconds, at the shortest frame
            // time, 0.001, makes 100000000 frames, exactly max_frames. Raising max_seconds or
            // lowering min_frame_time alone would break that match.
            if (!take_value(v) || !parse_double(v, o.frame_time) || o.frame_time < min_frame_time ||
                o.frame_time > max_frame_time)
                return fail(needs("seconds from " + number_text(min_frame_time) + " to " +
                                  number_text(max_frame_time) + ", e.g. 0.016667"));
        } else if (arg == "--screenshot") {
            if (!take_value(o.screenshot) || o.screenshot.empty()) return fail(needs("a PNG file path"));
        } else if (arg == "--size") {
            std::string v;
            if (!take_value(v) || !parse_size(v, o.width, o.height))
                return fail(needs("WIDTHxHEIGHT in pixels, e.g. 1280x720 (each 16 to 8192)"));
        } else if (arg == "--gles") {
            o.gles = true;
        } else {
            // Quotes the argument as typed, since arg has lost any joined value by now. No value
            // was taken on this path, so i still points at the option.
            return fail("unknown option " + args[i] + " (see --help)");
        }
    }
    // "--check-content --seconds 5" is refused with a message that names --seconds, while
    // --content may stand beside it.
    if (o.check_content && !first_run_option.empty())
        return fail("--check-content runs no game: leave out " + first_run_option);
    if (o.describe_types && !first_run_option.empty())
        return fail("--describe-types runs no game: leave out " + first_run_option);
    if (o.seconds && o.frames) return fail("give --seconds or --frames, not both");
    if (o.campaign && !o.scene.empty()) return fail("--campaign starts at the menu: leave out --scene");
    if (o.campaign && o.repeat_scene) return fail("--campaign plays every mission: leave out --repeat-scene");
    if (o.headless && !o.screenshot.empty()) return fail("--screenshot needs rendering: leave out --headless");
    if (o.headless && o.gles) return fail("--gles needs rendering: leave out --headless");
    return result;
}

// The ranges built here from the parser's constants follow a changed limit. The defaults
// (1280x720, 1/60, seed 1, every 60 frames) are typed into the text and have to be changed by hand
// together with Options.
std::string usage_text() {
    const std::string seconds = "0 to " + number_text(max_seconds);
    const std::string frames = "0 to " + number_text(max_frames);
    const std::string frame_time = number_text(min_frame_time) + " to " + number_text(max_frame_time);
    // Shifting by 20 divides by 1048576 and so turns bytes into whole MiB; a cap between two whole
    // numbers would be shown rounded down.
    const std::string input_cap = number_text(InputScript::max_file_bytes >> 20) + " MiB";
    return "Usage: rearguard [options]\n"
           "\n"
           "  --headless           run without a window or sound; the log goes to standard output\n"
           "  --screenshot FILE    render at the fixed frame time and write the last frame as a PNG\n"
           "                       (works with SDL_VIDEODRIVER=offscreen and no display)\n"
           "  --size WxH           window and screenshot size (default 1280x720)\n"
           "  --gles               use an OpenGL ES 3.0 context instead of OpenGL 3.3 core\n"
           "  --scene N|NAME       start in scene N of the build list (content/scenes/build.json)\n"
           "                       or a scene by name (\"Game Win\"); default 0\n"
           "  --seconds S          stop after S seconds of unscaled time (" + seconds + ")\n"
           "  --frames N           stop after N frames (" + frames + ")\n"
           "  --frame-time T       fixed frame time of headless and screenshot runs in seconds\n"
           "                       (" + frame_time + ", default 1/60)\n"
           "  --seed K             seed of the game's random numbers (default 1)\n"
           "  --prefs PATH         preference file (default: the user's data folder)\n"
           "  --input FILE         play scripted input from a JSON file instead of the devices\n"
           "                       (a regular file of at most " + input_cap + ")\n"
           "  --record FILE        at the run's end, write every input it read, frame by frame\n"
           "                       with the frame times, as a script for --input; played back,\n"
           "                       a recording also sets the run's frame times and length\n"
           "  --autopilot          the autopilot plays, through the player's own controls; a\n"
           "                       headless run ends when the mission is complete\n"
           "  --autopilot-skill S  how well it plays, 0 (a beginner) to 1 (a very good player;\n"
           "                       the default)\n"
           "  --campaign           the autopilot plays the story from the menu: each mission in\n"
           "                       turn, on through the farewell, and a headless run ends at the\n"
           "                       menu once every mission shows complete\n"
           "  --repeat-scene       load the starting scene again whenever the run would leave it\n"
           "                       (a completed mission), counting the plays; with --autopilot\n"
           "                       a headless run then plays on until --seconds or --frames\n"
           "  --hash               print the state hash (objects, transforms, health, score, the\n"
           "                       random source) every 60 frames and at the end of the run\n"
           "  --hash-every N       the same every N frames (1 to " + number_text(max_frames) + ")\n"
           "  --content DIR        content folder (default: found next to the program)\n"
           "  --check-content      load every scene of the build list and everything it names,\n"
           "                       print each problem, and exit (1 if there is any); takes only\n"
           "                       --content\n"
           "  --describe-types     print the component types content may use, with their fields,\n"
           "                       limits and defaults, as JSON, and exit; takes only --content\n"
           "  --version            print the version\n"
           "  --help               print this text\n"
           "\n"
           "\n"
           "In the window: F11 or Alt+Enter toggles full screen, F3 the debug overlay.\n"
           "The same seed, scene and input give the same headless (or screenshot) run; a replay\n"
           "of a recording also needs the preferences the recorded run started from (checkpoints\n"
           "are kept there). A headless run ends with a one-line run summary.\n";
}

}  // namespace rg::app
