#include <gtest/gtest.h>

#include "app/command_line.hpp"

namespace rg::app {
namespace {

TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
    ParseResult r = parse_command_line({"--headless", "--scene", "Game Win", "--seconds=2.5", "--seed", "42", "--prefs",
                                        "/tmp/p.json", "--input=in.json", "--content", "c", "--frame-time", "0.02"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.scene, "Game Win");
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.prefs, "/tmp/p.json");
    EXPECT_EQ(r.options.input, "in.json");
    EXPECT_EQ(r.options.content, "c");
    EXPECT_DOUBLE_EQ(r.options.frame_time, 0.02);
}

TEST(CommandLine, DefaultsWhenNothingIsGiven) {
    ParseResult r = parse_command_line({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.scene, "");
    EXPECT_FALSE(r.options.seconds.has_value());
    EXPECT_FALSE(r.options.frames.has_value());
    EXPECT_EQ(r.options.seed, 1u);
    EXPECT_DOUBLE_EQ(r.options.frame_time, 1.0 / 60.0);
    EXPECT_EQ(r.options.screenshot, "");
    EXPECT_EQ(r.options.width, 1280);
    EXPECT_EQ(r.options.height, 720);
    EXPECT_FALSE(r.options.gles);
}

TEST(CommandLine, ReadsTheRenderingOptions) {
    ParseResult r = parse_command_line({"--screenshot", "out.png", "--size=320x180", "--gles", "--frames", "3"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.screenshot, "out.png");
    EXPECT_EQ(r.options.width, 320);
    EXPECT_EQ(r.options.height, 180);
    EXPECT_TRUE(r.options.gles);
}

struct BadLine {
    std::vector<std::string> args;
    std::string error;
};

TEST(CommandLine, RefusesBadLinesNamingTheOption) {
    const BadLine cases[] = {
        {{"--frames"}, "--frames needs a whole number of frames >= 0"},
        {{"--frames", "-3"}, "--frames needs a whole number of frames >= 0"},
        {{"--frames", "12x"}, "--frames needs a whole number of frames >= 0"},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds >= 0"},
        {{"--seconds=inf"}, "--seconds needs a number of seconds >= 0"},
        {{"--seed", "-1"}, "--seed needs a whole number >= 0"},
        {{"--scene", ""}, "--scene needs a build index or a scene name"},
        {{"--frame-time", "0"}, "--frame-time needs seconds between 0 and 1, e.g. 0.016667"},
        {{"--seconds", "1", "--frames", "2"}, "give --seconds or --frames, not both"},
        {{"--fly"}, "unknown option --fly (see --help)"},
        {{"--size", "1280"}, "--size needs WIDTHxHEIGHT in pixels, e.g. 1280x720 (each 16 to 8192)"},
        {{"--size", "8x8"}, "--size needs WIDTHxHEIGHT in pixels, e.g. 1280x720 (each 16 to 8192)"},
        {{"--size", "640x-480"}, "--size needs WIDTHxHEIGHT in pixels, e.g. 1280x720 (each 16 to 8192)"},
        {{"--screenshot"}, "--screenshot needs a PNG file path"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs rendering: leave out --headless"},
        {{"--headless", "--gles"}, "--gles needs rendering: leave out --headless"},
    };
    for (const auto& c : cases) EXPECT_EQ(parse_command_line(c.args).error, c.error) << c.args[0];
}

}  // namespace
}  // namespace rg::app
