// The harness's own rules, which every game test leans on: how many frames a number of seconds
// makes, and which objects each kind of look-up sees.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "engine/object/world.hpp"
#include "support/engine_fixture.hpp"

namespace rg::test {
namespace {

// One row of the rounding table: `frames` is the count expected for `seconds` at that frame
// length, and `name` becomes the test's suffix.
struct RoundingCase {
    const char* name;
    double frame_seconds;
    double seconds;
    int frames;
};

class FramesFor : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(FramesFor, RoundsToTheNearestFrameWithAnExactHalfUp) {
    const RoundingCase& c = GetParam();
    // The frame length is fixed at construction, so each row needs its own harness. No frame runs
    // here; only the arithmetic is tested.
    EngineHarness harness({.frame_seconds = c.frame_seconds});
    EXPECT_EQ(harness.frames_for(c.seconds), c.frames);
}

// Sixty-fourths are exact in binary, so 1/128 s is exactly half a frame and tests the tie itself
// instead of a rounding error near it. Of the others, 1.7 s is 108.8 frames and gives 109, and
// 0.05 s is 3.2 frames and gives 3. The names go to GoogleTest unchanged, so they must be unique
// and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Harness, FramesFor,
    ::testing::Values(RoundingCase{"nothing", 0.02, 0.0, 0},
                      RoundingCase{"just_under_half_a_frame", 0.02, 0.009, 0},
                      RoundingCase{"exactly_half_a_frame", 0.02, 0.01, 1},
                      RoundingCase{"whole_frames", 0.02, 0.1, 5},
                      RoundingCase{"twenty_two_and_a_half_frames", 0.02, 0.45, 23},
                      RoundingCase{"a_hair_below_zero", 0.02, -0.009, 0},
                      RoundingCase{"half_a_sixty_fourth", 1.0 / 64.0, 1.0 / 128.0, 1},
                      RoundingCase{"one_and_a_half_sixty_fourths", 1.0 / 64.0, 3.0 / 128.0, 2},
                      RoundingCase{"three_point_two_sixty_fourths", 1.0 / 64.0, 0.05, 3},
                      RoundingCase{"one_point_seven_seconds_of_sixty_fourths", 1.0 / 64.0, 1.7, 109},
                      RoundingCase{"forty_five_seconds_at_sixty_a_second", 1.0 / 60.0, 45.0, 2700}),
    [](const ::testing::TestParamInfo<RoundingCase>& param) { return std::string(param.param.name); });

TEST(Harness, ANegativeDurationIsRefused) {
    EngineHarness harness;
    // At the default step of 0.02 s this is -0.55 frames, which rounds to -1 and is refused; the
    // table's -0.009 s rounds to 0 and is accepted.
    EXPECT_THROW(harness.frames_for(-0.011), HarnessError);
    // step_frames takes a count and never reaches frames_for, so it has a check of its own to
    // test.
    EXPECT_THROW(harness.step_frames(-1), HarnessError);
}

/// Counts the frames it runs.
struct CountingHarness : EngineHarness {
    using EngineHarness::EngineHarness;
    int frames = 0;
    // frame() calls this hook, so frames are counted the same way whether step, step_frames or
    // frame asked for them.
    void after_frame() override { ++frames; }
};

TEST(Harness, StepRunsTheRoundedCountOfFramesOfItsOwnLength) {
    CountingHarness harness({.frame_seconds = 1.0 / 64.0});
    harness.step(0.05);
    EXPECT_EQ(harness.frames, 3);
    // The clock shows the three whole frames that ran, 0.046875 s, and not the 0.05 s asked for.
    EXPECT_DOUBLE_EQ(harness.now(), 3.0 / 64.0);
    harness.step_frames(2);
    harness.frame();
    // Three frames from step, two from step_frames and one from frame.
    EXPECT_EQ(harness.frames, 6);
    EXPECT_DOUBLE_EQ(harness.now(), 6.0 / 64.0);
}

TEST(Harness, TheShippedContentIsNeverWrittenTo) {
    EngineHarness harness;
    EXPECT_THROW(harness.write_content("scenes/harness_probe.json", "{}"), HarnessError);
    // Looks in the real folder, to prove that the refusal came before anything was written and not
    // after.
    EXPECT_FALSE(std::filesystem::exists(shipped_content() / "scenes/harness_probe.json"));
    // The default options read the shipped content, so the constructor itself must throw.
    EXPECT_THROW(EngineHarness({.build_list = {"scenes/menu"}}), HarnessError) << "a build list of its own needs a copy";
}

// --- look-ups ---

/// Shelf (Box inactive, Lamp), a root Box, Parked (inactive) with Inside, and Doomed with
/// Under, destroyed this frame.
class LookUps : public EngineFixture {
protected:
    LookUps() {
        build(R"({"name": "Shelf", "children": [{"name": "Box", "active": false}, {"name": "Lamp"}]},
                 {"name": "Box"},
                 {"name": "Parked", "active": false, "children": [{"name": "Inside"}]},
                 {"name": "Doomed", "children": [{"name": "Under"}]})");
        // Root 3 is Doomed, as build adds roots in the order of the text. No frame follows, so the
        // tests meet it while it still waits for its destruction.
        world().destroy(world().root(3));
    }
    /// Where `o` sits: its root's index, then its names from the root down ("0:Shelf/Box").
    std::string where(const GameObject* o) const {
        if (!o) return "none";
        std::string names = o->name();
        const GameObject* top = o;
        // Puts each parent's name in front while climbing, and leaves `top` at the root for the
        // index search below.
        for (; top->parent(); top = top->parent()) names = top->parent()->name() + "/" + names;
        // Compares addresses and not names, so the index shows which object was really found when
        // two share a name, as the two Boxes do.
        for (std::size_t i = 0; i < world().root_count(); ++i)
            if (&world().root(i) == top) return std::to_string(i) + ":" + names;
        // A top that is not among the world's roots gives a text no row expects, so the comparison
        // fails with a readable message.
        return "?:" + names;
    }
};

struct LookUpCase {
    const char* path;
    const char* active_only;         ///< what object() finds ("none": it throws)
    const char* including_inactive;  ///< what find_including_inactive() finds
};

// LookUps is already a GoogleTest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LookUpRule : public LookUps, public ::testing::WithParamInterface<LookUpCase> {};

TEST_P(LookUpRule, InactiveObjectsAreSeenOnlyWhenAskedFor) {
    const LookUpCase& c = GetParam();
    EXPECT_EQ(where(find_including_inactive(c.path)), c.including_inactive) << c.path;
    // Made into a std::string so that the characters are compared, not the pointers. object()
    // throws where the other look-up returns null, hence a branch of its own.
    if (std::string(c.active_only) == "none") {
        EXPECT_THROW(object(c.path), HarnessError) << c.path;
    } else {
        EXPECT_EQ(where(&object(c.path)), c.active_only) << c.path;
    }
}

// A plain "Box" skips the inactive one and goes on to root 1, but "Shelf/Box" names a single place
// and has nothing to fall back on. Inside is not switched off itself; its inactive parent hides
// it. The Doomed rows find nothing in either look-up, because asking for inactive objects does not
// bring back those being destroyed.
INSTANTIATE_TEST_SUITE_P(
    Harness, LookUpRule,
    ::testing::Values(LookUpCase{"Lamp", "0:Shelf/Lamp", "0:Shelf/Lamp"},
                      // The first Box in hierarchy order is the inactive one on the shelf.
                      LookUpCase{"Box", "1:Box", "0:Shelf/Box"},
                      LookUpCase{"Shelf/Box", "none", "0:Shelf/Box"},
                      LookUpCase{"/Shelf/Lamp", "0:Shelf/Lamp", "0:Shelf/Lamp"},
                      LookUpCase{"Parked", "none", "2:Parked"},
                      LookUpCase{"Inside", "none", "2:Parked/Inside"},
                      LookUpCase{"Parked/Inside", "none", "2:Parked/Inside"},
                      LookUpCase{"Doomed", "none", "none"},
                      LookUpCase{"Under", "none", "none"},
                      LookUpCase{"Doomed/Under", "none", "none"},
                      LookUpCase{"Nowhere", "none", "none"}),
    [](const ::testing::TestParamInfo<LookUpCase>& param) {
        // Paths hold slashes, which GoogleTest does not accept in a test name: "/Shelf/Lamp"
        // becomes "_Shelf_Lamp". Rows must still differ after this replacement, since parameter
        // names have to be unique.
        std::string name = param.param.path;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
}  // namespace rg::test
