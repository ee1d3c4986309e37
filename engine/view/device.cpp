/*
 * Fills in the machine facts a Device starts with: the platform is chosen by the preprocessor, the
 * memory size read from the system at construction.
 */
#include "engine/view/device.hpp"

#include <fstream>
#include <sstream>

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace rg {

// Converts kilobytes to whole megabytes, rounding down: "MemTotal: 2047 kB" gives 1. A malformed
// or negative figure gives 0.
int parse_meminfo_total_mb(const std::string& meminfo_text) {
    std::istringstream in(meminfo_text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemTotal:", 0) != 0) continue;
        std::istringstream fields(line.substr(9));
        long long kilobytes = 0;
        if (!(fields >> kilobytes) || kilobytes < 0) return 0;
        return static_cast<int>(kilobytes / 1024);
    }
    return 0;
}

// Android is tested before Linux because its compilers define __linux__ as well.
std::string compiled_platform_name() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__APPLE__)
#if TARGET_OS_IPHONE
    return "iOS";
#else
    return "macOS";
#endif
#elif defined(_WIN32)
    return "Windows";
#elif defined(__linux__)
    return "Linux";
#else
    return "Unknown";
#endif
}

namespace {

int read_system_memory_mb() {
#if defined(__linux__)
    std::ifstream file("/proc/meminfo");
    if (!file) return 0;
    std::ostringstream text;
    text << file.rdbuf();
    return parse_meminfo_total_mb(text.str());
#else
    return 0;  // other platforms fill this in from their own layer
#endif
}

}  // namespace

Device::Device() : system_memory_mb(read_system_memory_mb()), platform(compiled_platform_name()) {}

}  // namespace rg
