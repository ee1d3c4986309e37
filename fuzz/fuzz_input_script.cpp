// Feeds arbitrary bytes to the input script reader. Whatever it refuses must name the file and
// say why; whatever it accepts is also played into an Input over a few frames, so a script that
// parses but cannot be played is found too.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/input/input_script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    rg::InputScriptResult result = rg::InputScript::parse(text, "fuzz.json");
    if (!result.script) {
        // Every refusal names the file and says why; text that is not JSON also says where
        // (the bare fallback would mean the two readings of the text disagreed).
        const std::string_view error = result.error;
        if (error.size() <= 11 || error.substr(0, 11) != "fuzz.json: " || error == "fuzz.json: not valid JSON") {
            __builtin_trap();
        }
        return 0;
    }
    rg::Input input;
    for (double now : {0.0, 0.5, 1.0, 2.0, 1e300}) {
        input.begin_frame();
        result.script->feed(input, now);
        (void)input.axis("Mouse X");
        (void)input.axis("Horizontal");
    }
    input.begin_frame();
    result.script->feed(input, 1e308);
    if (!result.script->finished()) {
        __builtin_trap();
    }
    return 0;
}
