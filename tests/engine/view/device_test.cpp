/*
 * Checks the device record that each engine keeps for itself. A value changed through one
 * shared<Device>() reference must show through the next, and a new engine must begin with the
 * defaults again. The last test calls the meminfo parser directly on fixed text, so it needs no
 * engine and gives the same result on every platform.
 */
#include <string>

#include "view_fixture.hpp"

namespace rg::test {
namespace {

TEST(Device, DefaultsDescribeAGameRunningOnThisMachine) {
    Engine engine;
    const Device& device = engine.shared<Device>();
    EXPECT_FALSE(device.in_editor);
    EXPECT_FALSE(device.hmd_present);
    EXPECT_TRUE(device.supports_image_effects);
    EXPECT_EQ(device.vibrations, 0);
#if defined(__linux__) && !defined(__ANDROID__)
    EXPECT_EQ(device.platform, "Linux");
    EXPECT_GT(device.system_memory_mb, 0) << "read from /proc/meminfo";
#endif
}

TEST(Device, OverridesStayOnTheEngineAndAFreshEngineStartsClean) {
    {
        Engine engine;
        Device& device = engine.shared<Device>();
        device.system_memory_mb = 512;
        device.in_editor = true;
        device.supports_image_effects = false;
        device.vibrate();
        device.vibrate();
        const Device& again = engine.shared<Device>();
        EXPECT_EQ(again.system_memory_mb, 512);
        EXPECT_TRUE(again.in_editor);
        EXPECT_FALSE(again.supports_image_effects);
        EXPECT_EQ(again.vibrations, 2);
    }
    // The first engine is gone by now, so a value kept in a static would show here as in_editor
    // true or two vibrations.
    Engine fresh;
    EXPECT_FALSE(fresh.shared<Device>().in_editor);
    EXPECT_TRUE(fresh.shared<Device>().supports_image_effects);
    EXPECT_EQ(fresh.shared<Device>().vibrations, 0);
}

TEST(Device, MeminfoTotalIsReadInMegabytesAndBadTextGivesZero) {
    struct Case {
        const char* text;
        int megabytes;
    };
    // Kilobytes are divided by 1024 and cut, not rounded: 8048576 / 1024 is 7859.94 and gives
    // 7859. So 1023 kB also gives 0, the same answer as unreadable, negative or absent totals. The
    // total may stand on any line, but SwapTotal must not be taken for it.
    const Case cases[] = {
        {"MemTotal:        8048576 kB\nMemFree:  100 kB\n", 7859},
        {"MemFree:  100 kB\nMemTotal: 2097152 kB\n", 2048},
        {"MemTotal: 1023 kB\n", 0},
        {"MemTotal: lots\n", 0},
        {"MemTotal: -5 kB\n", 0},
        {"", 0},
        {"SwapTotal: 4096 kB\n", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_meminfo_total_mb(c.text), c.megabytes) << c.text;
}

}  // namespace
}  // namespace rg::test
