#include "app/command_line.hpp"

#include <charconv>
#include <cmath>

namespace rg::app {

namespace {

bool parse_double(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

template <class Int>
bool parse_int(const std::string& text, Int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

/// "1280x720" with each side 16 to 8192.
bool parse_size(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parse_int(text.substr(0, x), w) || !parse_int(text.substr(x + 1), h)) return false;
    if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace

ParseResult parse_command_line(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    auto fail = [&](std::string message) {
        result.error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool has_inline_value = false;
        if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            has_inline_value = true;
        }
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

        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--version") {
            o.version = true;
        } else if (arg == "--scene") {
            if (!take_value(o.scene) || o.scene.empty()) return fail(needs("a build index or a scene name"));
        } else if (arg == "--seconds") {
            std::string v;
            double s = 0;
            if (!take_value(v) || !parse_double(v, s) || s < 0) return fail(needs("a number of seconds >= 0"));
            o.seconds = s;
        } else if (arg == "--frames") {
            std::string v;
            long n = 0;
            if (!take_value(v) || !parse_int(v, n) || n < 0) return fail(needs("a whole number of frames >= 0"));
            o.frames = n;
        } else if (arg == "--seed") {
            std::string v;
            if (!take_value(v) || !parse_int(v, o.seed)) return fail(needs("a whole number >= 0"));
        } else if (arg == "--prefs") {
            if (!take_value(o.prefs) || o.prefs.empty()) return fail(needs("a file path"));
        } else if (arg == "--input") {
            if (!take_value(o.input) || o.input.empty()) return fail(needs("a file path"));
        } else if (arg == "--content") {
            if (!take_value(o.content) || o.content.empty()) return fail(needs("a folder path"));
        } else if (arg == "--frame-time") {
            std::string v;
            if (!take_value(v) || !parse_double(v, o.frame_time) || o.frame_time <= 0 || o.frame_time > 1)
                return fail(needs("seconds between 0 and 1, e.g. 0.016667"));
        } else if (arg == "--screenshot") {
            if (!take_value(o.screenshot) || o.screenshot.empty()) return fail(needs("a PNG file path"));
        } else if (arg == "--size") {
            std::string v;
            if (!take_value(v) || !parse_size(v, o.width, o.height))
                return fail(needs("WIDTHxHEIGHT in pixels, e.g. 1280x720 (each 16 to 8192)"));
        } else if (arg == "--gles") {
            o.gles = true;
        } else {
            return fail("unknown option " + args[i] + " (see --help)");
        }
    }
    if (o.seconds && o.frames) return fail("give --seconds or --frames, not both");
    if (o.headless && !o.screenshot.empty()) return fail("--screenshot needs rendering: leave out --headless");
    if (o.headless && o.gles) return fail("--gles needs rendering: leave out --headless");
    return result;
}

std::string usage_text() {
    return "Usage: rearguard [options]\n"
           "\n"
           "  --headless           run without a window or sound; the log goes to standard output\n"
           "  --screenshot FILE    render at the fixed frame time and write the last frame as a PNG\n"
           "                       (works with SDL_VIDEODRIVER=offscreen and no display)\n"
           "  --size WxH           window and screenshot size (default 1280x720)\n"
           "  --gles               use an OpenGL ES 3.0 context instead of OpenGL 3.3 core\n"
           "  --scene N|NAME       start in build index N (0 menu, 1-3 missions, 4 survival) or a\n"
           "                       scene by name (\"Game Win\"); default 0\n"
           "  --seconds S          stop after S seconds of unscaled time\n"
           "  --frames N           stop after N frames\n"
           "  --frame-time T       fixed frame time of headless and screenshot runs in seconds\n"
           "                       (default 1/60)\n"
           "  --seed K             seed of the game's random numbers (default 1)\n"
           "  --prefs PATH         preference file (default: the user's data folder)\n"
           "  --input FILE         play scripted input from a JSON file instead of the devices\n"
           "  --content DIR        content folder (default: found next to the program)\n"
           "  --version            print the version\n"
           "  --help               print this text\n"
           "\n"
           "\n"
           "In the window: F11 or Alt+Enter toggles full screen, F3 the debug overlay.\n"
           "The same seed, scene and input give the same headless (or screenshot) run.\n";
}

}  // namespace rg::app
