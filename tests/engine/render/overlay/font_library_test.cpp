// Which font a widget gets: the default, a named one, the fallback when a named one is bad,
// and one log line per fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/overlay/overlay_renderer.hpp"
#include "engine/log/log.hpp"
#include "engine/render/overlay/font_library.hpp"

namespace rg::test {
namespace {

// Only checks that the file is there. Tests that need real glyphs skip when it is not, so a
// machine without the font reports skips instead of failures.
bool has_system_font() { return std::filesystem::exists(FontLibrary::system_default_font); }

// A content folder with one broken font in it.
struct FontLibraryTest : ::testing::Test {
    // Runs while the fixture is being constructed, when gtest has already set the current test.
    // The test name keeps two tests' folders apart, because the seed is 0 unless gtest shuffles.
    std::filesystem::path root = std::filesystem::temp_directory_path() /
                                 ("rg_fonts_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Log log;

    FontLibraryTest() {
        std::filesystem::create_directories(root / "ui/fonts");
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // test body opens it.
        std::ofstream(root / "ui/fonts/broken.ttf") << "not a font";
    }
    ~FontLibraryTest() override { std::filesystem::remove_all(root); }
};

TEST_F(FontLibraryTest, ABrokenOrMissingNamedFontWarnsOnceAndDrawsInTheDefault) {
    if (!has_system_font()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Assets assets(root);
    FontLibrary fonts(log, &assets);
    const FontLibrary::Entry fallback = fonts.atlas({}, 16);
    ASSERT_NE(fallback.atlas, nullptr);
    for (const char* name : {"ui/fonts/broken", "ui/fonts/missing"}) {
        SCOPED_TRACE(name);
        // Asking three times per name makes a repeated warning visible: one per request would give
        // six, not the two checked below. The equal pointer shows that the default's 16 px atlas
        // is shared.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(fonts.atlas(FontRef::named(name), 16).atlas, fallback.atlas);
    }
    const auto warnings = log.texts(LogLevel::warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("ui/fonts/broken"), std::string::npos);
    EXPECT_NE(warnings[1].find("ui/fonts/missing"), std::string::npos);
}

TEST_F(FontLibraryTest, WithNoDefaultFontTextIsSkippedAfterOneError) {
    FontLibrary fonts(log, nullptr, root / "nothing_here.ttf");
    EXPECT_EQ(fonts.atlas({}, 12).atlas, nullptr);
    EXPECT_EQ(fonts.atlas({}, 14).atlas, nullptr);
    EXPECT_EQ(log.count(LogLevel::error), 1u);
    EXPECT_NE(log.texts(LogLevel::error)[0].find("nothing_here.ttf"), std::string::npos);
}

TEST_F(FontLibraryTest, SizesAreBakedOnceAndTheLeastRecentlyUsedIsDroppedBeyondTheLimit) {
    if (!has_system_font()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    FontLibrary fonts(log, nullptr);
    const FontLibrary::Entry first = fonts.atlas({}, 10);
    EXPECT_EQ(fonts.atlas({}, 10).id, first.id);
    // Asks for sizes_per_font - 1 new sizes, which with size 10 fills the limit exactly: a limit
    // of 8 would give 11 to 17. Size 40 below must stay outside this range, so the limit can be at
    // most 30.
    for (int size = 11; size < 11 + static_cast<int>(FontLibrary::sizes_per_font) - 1; ++size) fonts.atlas({}, size);
    EXPECT_TRUE(fonts.take_evicted().empty());
    fonts.atlas({}, 10);   // 10 used again: 11 is now the oldest
    fonts.atlas({}, 40);   // one past the limit
    // Size 11 was the second one baked, so this relies on ids being handed out one by one.
    EXPECT_EQ(fonts.take_evicted(), std::vector<std::uint64_t>{first.id + 1});
    EXPECT_EQ(fonts.atlas({}, 10).id, first.id);
    EXPECT_EQ(fonts.atlas({}, 0).atlas->pixel_size, 1);
}

TEST(OverlayTextMeasure, MeasuresWithoutAContextAndGrowsWithSizeLinesAndWrapping) {
    if (!has_system_font()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    Engine engine;
    OverlayRenderer overlay;
    EXPECT_EQ(overlay.measure_text(engine, "", 14), glm::vec2(0, 0));
    const glm::vec2 small = overlay.measure_text(engine, "Wave 3", 14);
    const glm::vec2 large = overlay.measure_text(engine, "Wave 3", 28);
    EXPECT_GT(small.x, 20.0f);
    EXPECT_NEAR(small.y, 14.0f, 0.01f);
    EXPECT_NEAR(large.x, 2.0f * small.x, 3.0f);
    const glm::vec2 two_lines = overlay.measure_text(engine, "Wave 3\nWave 3", 14);
    EXPECT_EQ(two_lines.x, small.x);
    EXPECT_GE(two_lines.y, 2.0f * small.y);
    // One pixel less than the line needs forces a break at the space, so the height must match the
    // two-line text.
    const glm::vec2 wrapped = overlay.measure_text(engine, "Wave 3", 14, {}, small.x - 1.0f);
    EXPECT_LT(wrapped.x, small.x);
    EXPECT_EQ(wrapped.y, two_lines.y);
}

}  // namespace
}  // namespace rg::test
