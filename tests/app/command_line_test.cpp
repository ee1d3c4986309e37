/*
 * Pins what parse_command_line makes of an argument list: the options it fills in, the defaults it
 * leaves and the exact error text it returns. A call gets the arguments alone, without a program
 * name, and an empty error in the ParseResult means the line was taken; asserting that first stops
 * a test before it reads the options of a refused line. The refusal tests compare whole messages
 * from tables, so rewording an error means changing its rows. The limits appear again as constants
 * and in the help text, and the last tests hold those together.
 */
#include <gtest/gtest.h>

#include "app/command_line.hpp"

namespace rg::app {
namespace {

// One line mixes both spellings: the value as the next argument (--seed 42) or joined by an equals
// sign (--seconds=2.5). "Game Win" keeps its space because it arrives as a single argument.
TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
    ParseResult r = parse_command_line({"--headless", "--scene", "Game Win", "--seconds=2.5", "--seed", "42", "--prefs",
                                        "/tmp/p.json", "--input=in.json", "--content", "c", "--frame-time", "0.02"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.scene, "Game Win");
    // An optional, empty unless --seconds was given, so it may be dereferenced only once the line
    // is known to be accepted.
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.prefs, "/tmp/p.json");
    EXPECT_EQ(r.options.input, "in.json");
    EXPECT_EQ(r.options.content, "c");
    EXPECT_DOUBLE_EQ(r.options.frame_time, 0.02);
}

TEST(CommandLine, ReadsTheAutopilotRecordingAndHashOptions) {
    ParseResult r = parse_command_line({"--autopilot-skill", "0.3", "--record=run.txt", "--hash-every", "10"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.autopilot) << "a skill implies the autopilot";
    EXPECT_DOUBLE_EQ(r.options.autopilot_skill, 0.3);
    EXPECT_EQ(r.options.record, "run.txt");
    // The line has no --hash: giving an interval is enough to turn hashing on.
    EXPECT_TRUE(r.options.hash);
    EXPECT_EQ(r.options.hash_every, 10);
    ParseResult plain = parse_command_line({"--autopilot", "--hash"});
    // A bare --autopilot plays at the top of the 0 to 1 skill range, and a bare --hash uses an
    // interval of 60.
    EXPECT_DOUBLE_EQ(plain.options.autopilot_skill, 1.0);
    EXPECT_EQ(plain.options.hash_every, 60);
    EXPECT_FALSE(plain.options.campaign);
    ParseResult story = parse_command_line({"--campaign", "--headless"});
    ASSERT_EQ(story.error, "");
    EXPECT_TRUE(story.options.campaign);
    EXPECT_TRUE(story.options.autopilot) << "the story is played by the autopilot";
    EXPECT_FALSE(story.options.repeat_scene);
    ParseResult soak = parse_command_line({"--headless", "--scene", "2", "--autopilot", "--repeat-scene"});
    ASSERT_EQ(soak.error, "");
    EXPECT_TRUE(soak.options.repeat_scene);
}

TEST(CommandLine, DefaultsWhenNothingIsGiven) {
    ParseResult r = parse_command_line({});
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.scene, "");
    // Both run lengths stay empty rather than 0, because 0 is itself a valid value for either and
    // must remain distinct from "not given".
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
    // Rendering options need a line without --headless, which is refused beside --screenshot or
    // --gles. The size splits at the x, width first.
    ParseResult r = parse_command_line({"--screenshot", "out.png", "--size=320x180", "--gles", "--frames", "3"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.screenshot, "out.png");
    EXPECT_EQ(r.options.width, 320);
    EXPECT_EQ(r.options.height, 180);
    EXPECT_TRUE(r.options.gles);
}

// One refused command line: the arguments as the parser gets them, and the complete error text
// expected back.
struct BadLine {
    std::vector<std::string> args;
    std::string error;
};

TEST(CommandLine, RefusesBadLinesNamingTheOption) {
    // The rows cover missing values, malformed or out-of-range ones, an unknown option and options
    // that exclude each other. "12x" shows that the whole value must be a number, not just its
    // start; "nan" and "inf" are refused although they are floating-point spellings. The two
    // --check-content rows put the conflicting option after it and before it, so the order on the
    // line does not matter.
    const BadLine cases[] = {
        {{"--frames"}, "--frames needs a whole number of frames from 0 to 100000000"},
        {{"--frames", "-3"}, "--frames needs a whole number of frames from 0 to 100000000"},
        {{"--frames", "12x"}, "--frames needs a whole number of frames from 0 to 100000000"},
        {{"--seconds", "nan"}, "--seconds needs a number of seconds from 0 to 100000"},
        {{"--seconds=inf"}, "--seconds needs a number of seconds from 0 to 100000"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615"},
        {{"--scene", ""}, "--scene needs a build index or a scene name"},
        {{"--frame-time", "0"}, "--frame-time needs seconds from 0.001 to 1, e.g. 0.016667"},
        {{"--seconds", "1", "--frames", "2"}, "give --seconds or --frames, not both"},
        {{"--fly"}, "unknown option --fly (see --help)"},
        {{"--record"}, "--record needs a file path"},
        {{"--autopilot-skill", "1.5"}, "--autopilot-skill needs a skill from 0 (a beginner) to 1 (a very good player)"},
        {{"--autopilot-skill=-0.1"}, "--autopilot-skill needs a skill from 0 (a beginner) to 1 (a very good player)"},
        {{"--hash-every", "0"}, "--hash-every needs a whole number of frames from 1 to 100000000"},
        {{"--campaign", "--scene", "2"}, "--campaign starts at the menu: leave out --scene"},
        {{"--campaign", "--repeat-scene"}, "--campaign plays every mission: leave out --repeat-scene"},
        {{"--size", "1280"}, "--size needs WIDTHxHEIGHT in pixels, e.g. 1280x720 (each 16 to 8192)"},
        {{"--size", "8x8"}, "--size needs WIDTHxHEIGHT in pixels, e.g. 1280x720 (each 16 to 8192)"},
        {{"--size", "640x-480"}, "--size needs WIDTHxHEIGHT in pixels, e.g. 1280x720 (each 16 to 8192)"},
        {{"--screenshot"}, "--screenshot needs a PNG file path"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot needs rendering: leave out --headless"},
        {{"--headless", "--gles"}, "--gles needs rendering: leave out --headless"},
        {{"--check-content", "--scene", "1"}, "--check-content runs no game: leave out --scene"},
        {{"--frames", "3", "--check-content"}, "--check-content runs no game: leave out --frames"},
        {{"--describe-types", "--headless", "--seconds", "3"}, "--describe-types runs no game: leave out --seconds"},
    };
    // The label reads the first argument, so a row needs at least one.
    for (const auto& c : cases) EXPECT_EQ(parse_command_line(c.args).error, c.error) << c.args[0];
}

// Past these a run's frame count overflowed and the run never ended.
TEST(CommandLine, NumbersBeyondTheirLimitsAreRefusedNamingTheOptionAndTheLimit) {
    // Some rows pass a limit narrowly, others exceed what the number type can hold. 1e300 still
    // fits a double and fails on the range alone, while 1e400 does not fit; 18446744073709551616
    // is 2^64, one more than a 64-bit unsigned number holds. Both kinds get the ordinary range
    // message.
    const BadLine cases[] = {
        {{"--seconds", "1e300"}, "--seconds needs a number of seconds from 0 to 100000"},
        {{"--seconds", "100000.5"}, "--seconds needs a number of seconds from 0 to 100000"},
        {{"--seconds", "1e400"}, "--seconds needs a number of seconds from 0 to 100000"},
        {{"--frames", "100000001"}, "--frames needs a whole number of frames from 0 to 100000000"},
        {{"--frames", "99999999999999999999999"}, "--frames needs a whole number of frames from 0 to 100000000"},
        {{"--frame-time", "1e-300"}, "--frame-time needs seconds from 0.001 to 1, e.g. 0.016667"},
        {{"--frame-time", "0.000999"}, "--frame-time needs seconds from 0.001 to 1, e.g. 0.016667"},
        {{"--frame-time", "1.01"}, "--frame-time needs seconds from 0.001 to 1, e.g. 0.016667"},
        {{"--seed", "18446744073709551616"}, "--seed needs a whole number from 0 to 18446744073709551615"},
    };
    // The label here is the value, so each row needs two arguments.
    for (const auto& c : cases) EXPECT_EQ(parse_command_line(c.args).error, c.error) << c.args[1];
}

// The ranges include their ends. The longest time at the shortest frame, 100000 / 0.001, comes to
// 100000000 frames, exactly the frame limit, so raising max_seconds or lowering min_frame_time
// alone breaks the last check.
TEST(CommandLine, NumbersAtTheirLimitsAreTaken) {
    ParseResult most = parse_command_line({"--seconds", "100000", "--frame-time", "0.001", "--seed", "18446744073709551615"});
    ASSERT_EQ(most.error, "");
    EXPECT_EQ(*most.options.seconds, max_seconds);
    EXPECT_EQ(most.options.frame_time, min_frame_time);
    EXPECT_EQ(most.options.seed, 18446744073709551615u);
    // A second line is needed because --seconds and --frames may not be given together.
    ParseResult frames = parse_command_line({"--frames", "100000000", "--frame-time", "1"});
    ASSERT_EQ(frames.error, "");
    EXPECT_EQ(*frames.options.frames, max_frames);
    EXPECT_EQ(frames.options.frame_time, max_frame_time);
    // The longest run by seconds is no longer than the longest by frames.
    EXPECT_LE(max_seconds / min_frame_time, static_cast<double>(max_frames));
}

// --content is accepted beside --check-content, unlike the options that shape a run, such as
// --scene and --frames.
TEST(CommandLine, TheContentCheckTakesAContentFolder) {
    ParseResult r = parse_command_line({"--check-content", "--content", "mods/content"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.check_content);
    EXPECT_EQ(r.options.content, "mods/content");
    EXPECT_FALSE(parse_command_line({}).options.check_content);
}

// The limits are searched for as literal text, so changing one means updating the help and this
// list as well.
TEST(CommandLine, TheHelpStatesTheLimits) {
    const std::string help = usage_text();
    for (const char* limit : {"(0 to 100000)", "(0 to 100000000)", "(0.001 to 1, default 1/60)", "at most 8 MiB",
                              "--check-content"})
        EXPECT_NE(help.find(limit), std::string::npos) << limit;
}

}  // namespace
}  // namespace rg::app
