/*
 * Drives a Highlighter through game time and checks whether it is flashing and which tint it
 * reports. The fixture owns an engine with one object, puts a configured component on it and
 * advances the clock in fixed frames up to a wanted time. That clock starts with the engine, so
 * the times in a test are absolute and must be given in rising order. Blended colours are compared
 * with a small tolerance, a frozen tint exactly.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/services/services.hpp"
#include "engine/time/time.hpp"

namespace rg {
namespace {

// Eighths of a second add up exactly, so table times land on flash boundaries.
constexpr double frame = 0.125;

struct HighlighterTest : ::testing::Test {
    Engine engine;
    GameObject& pickup = engine.world().create("Pickup");

    HighlighterTest() { register_services_types(engine.types()); }

    Highlighter& highlight(float delay, float frequency) {
        // Awake has already run when add returns, so the delay and frequency set below work
        // because the component reads them later, as time passes.
        auto& h = pickup.add<Highlighter>();
        h.start_colour = Color::black();
        h.end_colour = Color::white();
        h.delay = delay;
        h.frequency = frequency;
        return h;
    }
    /// Runs frames until `seconds` of game time have passed since the engine started.
    void run_until(double seconds) {
        while (engine.time().time() + Time::epsilon < seconds) engine.run_frame(frame);
    }
};

Color grey(float level) { return {level, level, level, 1.0f}; }

void expect_colour(const Color& actual, const Color& expected, double at) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << "at " << at;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << "at " << at;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << "at " << at;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << "at " << at;
}

TEST_F(HighlighterTest, StaysOffUntilTheDelayThenPingPongsAtTheFrequency) {
    auto& h = highlight(1.0f, 2.0f);  // a flash lasts half a second
    struct Sample {
        double time;
        bool flashing;
        Color colour;
    };
    // The grey level follows a there-and-back sweep. At 1.125 the flash is 0.125 s old, a quarter
    // of its half second, so the blend is half way to white; at 1.375 it is three quarters through
    // and half way back. The 0.0 row is checked before a frame has run.
    const Sample table[] = {
        {0.0, false, Color::clear()}, {0.5, false, Color::clear()}, {0.875, false, Color::clear()},
        {1.0, true, grey(0.0f)},      {1.125, true, grey(0.5f)},    {1.25, true, grey(1.0f)},
        {1.375, true, grey(0.5f)},    {1.5, true, grey(0.0f)},      {1.625, true, grey(0.5f)},
        {1.75, true, grey(1.0f)},     {3.0, true, grey(0.0f)},      {3.25, true, grey(1.0f)},
    };
    for (const Sample& s : table) {
        run_until(s.time);
        EXPECT_EQ(h.is_flashing(), s.flashing) << "at " << s.time;
        expect_colour(h.current_colour(), s.colour, s.time);
    }
}

TEST_F(HighlighterTest, FlashOffRemovesTheTintAndFlashOnStartsTheDelayOver) {
    auto& h = highlight(0.5f, 1.0f);
    run_until(1.0);
    ASSERT_TRUE(h.is_flashing());
    h.flash_off();
    EXPECT_FALSE(h.is_flashing());
    EXPECT_EQ(h.current_colour(), Color::clear());
    run_until(2.0);
    EXPECT_EQ(h.current_colour(), Color::clear());

    // Called at 2.0 with a delay of 0.5, so 2.25 still lies inside the wait and 2.5 is the first
    // moment of the new flash.
    h.flash_on();
    run_until(2.25);
    EXPECT_FALSE(h.is_flashing()) << "the delay runs again";
    run_until(2.5);
    EXPECT_TRUE(h.is_flashing());
    expect_colour(h.current_colour(), grey(0.0f), 2.5);
}

TEST_F(HighlighterTest, WithoutFlashOnStartItWaitsForFlashOn) {
    auto& h = pickup.add<Highlighter>();
    // Awake ran inside add; switch the automatic start off the way content would, by field.
    h.flash_off();
    h.flash_on_start = false;
    run_until(2.0);
    EXPECT_EQ(h.current_colour(), Color::clear());
    h.flash_on();
    EXPECT_TRUE(h.is_flashing()) << "no delay";
    expect_colour(h.current_colour(), h.start_colour, 2.0);
}

TEST_F(HighlighterTest, TimeScaleZeroFreezesTheFlash) {
    auto& h = highlight(0.0f, 2.0f);
    // This stops a quarter of the way through a flash, between the two colours. Five unfrozen
    // frames would reach white, so a clock that still ran would show.
    run_until(0.125);
    Color frozen = h.current_colour();
    engine.time().set_time_scale(0.0f);
    engine.run_frames(5, frame);
    EXPECT_EQ(h.current_colour(), frozen);
}

TEST_F(HighlighterTest, ADisabledOrDestroyedHighlighterTintsNothing) {
    auto& h = highlight(0.0f, 2.0f);
    run_until(0.125);
    h.set_enabled(false);
    EXPECT_EQ(h.current_colour(), Color::clear());
    h.set_enabled(true);
    EXPECT_NE(h.current_colour(), Color::clear());

    engine.world().destroy(h);
    // The component leaves the object when the frame is run, so the lookup has to come after it.
    engine.run_frame(frame);
    EXPECT_EQ(pickup.get<Highlighter>(), nullptr);
}

TEST_F(HighlighterTest, ZeroFrequencyHoldsTheStartColour) {
    auto& h = highlight(0.0f, 0.0f);
    h.start_colour = Color{1, 0, 0, 1};
    run_until(0.375);
    EXPECT_EQ(h.current_colour(), (Color{1, 0, 0, 1}));
}

}  // namespace
}  // namespace rg
