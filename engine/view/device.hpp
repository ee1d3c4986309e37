#pragma once
/// Device: what the game knows about the machine it runs on, as a class-wide value
/// (`engine.shared<Device>()`). Values are read once when the value is first used; tests and
/// the platform layer overwrite the public fields freely.

#include <string>

namespace rg {

struct Device {
    Device();

    /// Installed memory in megabytes (from /proc/meminfo on Linux); 0 when it cannot be read.
    int system_memory_mb = 0;
    /// True only inside an editing tool; the game always runs "on a device", so false.
    bool in_editor = false;
    /// "Linux", "Windows", "macOS", "Android", "iOS" or "Unknown".
    std::string platform;
    /// True when a head-mounted display is driving the view. The game has no such mode: false.
    bool hmd_present = false;
    /// The graphics device can run full-screen image effects. When false, cameras keep their
    /// effects listed but none is active (the renderer skips them).
    bool supports_image_effects = true;

    /// Asks for a short vibration on phones. There is no hardware behind it yet: it counts
    /// the requests so the game's feedback can be tested.
    void vibrate() { ++vibrations; }
    int vibrations = 0;  ///< number of vibrate() calls so far
};

/// Megabytes of "MemTotal" in the text of a /proc/meminfo file, or 0 when it has none.
int parse_meminfo_total_mb(const std::string& meminfo_text);
/// The platform this build was compiled for, one of the names listed for Device::platform.
std::string compiled_platform_name();

}  // namespace rg
