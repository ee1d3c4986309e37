/*
 * Covers numeric limits from their declaration in describe() to their effect on a read. The first
 * tests use FieldLimits alone, for its wording and its comparisons; the later ones register Dial
 * with an Engine and go through the FieldInfo that registration produced. A read can fail in two
 * ways that are kept apart: a value of the wrong kind gives an error, while a number outside the
 * limits gives a refusal and leaves the old value in place.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/reflect/field_limits.hpp"
#include "engine/reflect/type_registry.hpp"

namespace rg::test {
namespace {

struct NoReferences : FieldReadContext {
    void defer_object(const json&, ObjectAssign) override {}
    std::string check_asset(const std::string&, const std::string&) override { return {}; }
};

// The initial values matter: they are what a refused read keeps and names in its message.
class Dial : public Behaviour {
public:
    float gain = 1.0f;
    float radius = 2.0f;
    int notches = 4;
    std::string label;
    static void describe(TypeBuilder<Dial>& t) {
        t.field("gain", &Dial::gain).range(0, 1);
        // above() sets an exclusive minimum and max() an inclusive maximum, so radius may be 5 but
        // not 0.
        t.field("radius", &Dial::radius).above(0).max(5);
        t.field("notches", &Dial::notches).min(1);
        t.field("label", &Dial::label);
    }
};

TEST(FieldLimits, SayWhatIsAllowedInTheLoadersWords) {
    // The limits are written as minimum, maximum, and whether the minimum itself is excluded.
    const struct {
        FieldLimits limits;
        std::string text;
    } cases[] = {
        {{0.0, std::nullopt, false}, "at least 0"},
        {{0.0, std::nullopt, true}, "above 0"},
        {{std::nullopt, 10.0, false}, "at most 10"},
        {{0.0, 1.0, false}, "at least 0 and at most 1"},
        {{0.0, 100.0, true}, "above 0 and at most 100"},
        {{0.0001, std::nullopt, false}, "at least 0.0001"},
        {{-1e6, 1e-7, false}, "at least -1000000 and at most 1e-07"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.limits.describe(), c.text);
}

TEST(FieldLimits, BoundsAreInclusiveExceptAboveAndCompareInTheFieldsPrecision) {
    const FieldLimits unit{0.0, 1.0, false};
    const FieldLimits positive{0.0, std::nullopt, true};
    const FieldLimits to_point_three{std::nullopt, 0.3, false};
    EXPECT_TRUE(unit.admits(0, false));
    EXPECT_TRUE(unit.admits(1, false));
    EXPECT_FALSE(unit.admits(-1e-9, false));
    EXPECT_FALSE(unit.admits(1.0000001, false));
    EXPECT_FALSE(positive.admits(0, false));
    EXPECT_TRUE(positive.admits(1e-300, false));
    // The second argument asks for comparison as a float. 1e-300 is far below the smallest float
    // and rounds to 0, which is not above 0.
    EXPECT_FALSE(positive.admits(1e-300, true)) << "a float holds it as 0";
    // 0.3f widened to double is about 0.30000001, just over the double 0.3. Rounding the bound to
    // float as well makes the two equal; compared as doubles, a file's 0.3 would break its own
    // limit.
    EXPECT_TRUE(to_point_three.admits(double(0.3f), true)) << "0.3 read into a float";
    EXPECT_FALSE(to_point_three.admits(double(0.3f), false));
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(unit.admits(nan, false));
    // NaN is refused even where no bound is set, so it cannot slip through a field without limits.
    EXPECT_FALSE(FieldLimits{}.admits(nan, false));
    EXPECT_TRUE(FieldLimits{}.admits(-1e308, false));
}

TEST(FieldLimits, RegistrationRecordsThemAndOnlyNumberFieldsTakeThem) {
    Engine engine;
    const TypeInfo& dial = engine.types().add<Dial>("Dial");
    const FieldInfo& radius = *dial.field("radius");
    EXPECT_EQ(radius.min, 0.0);
    EXPECT_TRUE(radius.min_exclusive);
    EXPECT_EQ(radius.max, 5.0);
    EXPECT_FALSE(dial.field("gain")->min_exclusive);
    EXPECT_TRUE(dial.field("notches")->takes_limits);
    EXPECT_FALSE(dial.field("label")->takes_limits);
    EXPECT_FALSE(dial.field("label")->limits().any());
}

#ifndef NDEBUG
// Present only in builds without NDEBUG, the macro that also switches assert off.
class Mislabelled : public Behaviour {
public:
    std::string label;
    static void describe(TypeBuilder<Mislabelled>& t) { t.field("label", &Mislabelled::label).min(0); }
};

TEST(FieldLimits, LimitsOnAFieldThatIsNoNumberAreAProgrammingError) {
    Engine engine;
    EXPECT_DEATH(engine.types().add<Mislabelled>("Mislabelled"), "limits apply to number fields only");
}
#endif

TEST(FieldLimits, ReadWithinStoresOnlyWhatLiesWithinAndSaysWhatIsKept) {
    Engine engine;
    const TypeInfo& dial = engine.types().add<Dial>("Dial");
    NoReferences ctx;
    // The column held is what the field writes back after the read, whether or not the value was
    // taken.
    const struct {
        const char* field;
        json value;
        std::string error, refused;
        json held;
    } cases[] = {
        {"gain", 0.25, "", "", 0.25},
        {"gain", -1, "", "is -1, must be at least 0 and at most 1; using 1", 1.0},
        {"radius", 5, "", "", 5.0},
        {"radius", 0, "", "is 0, must be above 0 and at most 5; using 2", 2.0},
        {"notches", 0, "", "is 0, must be at least 1; using 4", 4},
        {"notches", 0.5, "expected an integer, found a number", "", 4},
        {"label", "anything", "", "", "anything"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.dump());
        // A new Dial for each case, so the kept value is the initial one: refusing 0 for radius
        // reports and holds 2.
        Dial d;
        const FieldInfo& f = *dial.field(c.field);
        const FieldReadOutcome read = f.access->read_within(d, c.value, ctx, f.limits());
        EXPECT_EQ(read.error, c.error);
        EXPECT_EQ(read.refused, c.refused);
        EXPECT_EQ(f.access->write(d), c.held);
    }
}

TEST(FieldLimits, ReadersWithoutARegistryNameAComponentTypeByItsClass) {
    NoReferences ctx;
    // The class sits in nested namespaces, yet the name comes back without them.
    EXPECT_EQ(ctx.type_name(typeid(Dial)), "Dial");
    EXPECT_EQ(ctx.type_name(typeid(Behaviour)), "Behaviour");
}

}  // namespace
}  // namespace rg::test
