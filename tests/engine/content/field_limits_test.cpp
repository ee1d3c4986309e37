/*
 * Feeds small JSON scenes to a ContentLibrary and checks how number fields with limits, and
 * references to components, are read. Two outcomes are kept apart: a readable number outside its
 * limits costs one warning in the engine's log and leaves the field as it was, while a value its
 * codec cannot read refuses the whole load through the result's error. Each test pastes member
 * text into a scene, loads it under a fixed file label, then compares the error, the log and the
 * component that was built. The component types have to be registered with the engine before a
 * load, since the JSON names them by their registered names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_test_support.hpp"
#include "engine/content/content_library.hpp"
#include "engine/log/log.hpp"

namespace rg::test {
namespace {

/// One number field of each kind, each with limits, and one without.
class Gauge : public Behaviour {
public:
    // Every default lies inside its own limits and differs from the bad values tried below, so a
    // field that shows its default afterwards proves the bad value was dropped and not clamped. A
    // clamped level of 1.5 would read 1, not 0.5.
    float level = 0.5f;
    float radius = 1.5f;
    int count = 3;
    double weight = 2.0;
    float ceiling = 0.1f;
    glm::vec3 size{1.0f};
    std::vector<float> steps{0.5f};
    float unlimited = 0.0f;

    static void describe(TypeBuilder<Gauge>& t) {
        t.field("level", &Gauge::level).range(0, 1);
        // Unlike min, above leaves its bound out: 0 itself is refused here.
        t.field("radius", &Gauge::radius).above(0);
        t.field("count", &Gauge::count).range(0, 10);
        t.field("weight", &Gauge::weight).max(100);
        // The bound is a double but the field is a float, and 0.3f is slightly larger than the
        // double 0.3. The cases below expect a written 0.3 to be accepted all the same.
        t.field("ceiling", &Gauge::ceiling).max(0.3);
        // On a vector or a list the limit applies to each item, and one bad item makes the field
        // drop the whole new value.
        t.field("size", &Gauge::size).min(0);
        t.field("steps", &Gauge::steps).min(0);
        t.field("unlimited", &Gauge::unlimited);
    }
};

/// Registered under a name that is not its class name, so a message that names it shows it
/// came from the registry.
class DoorLock : public Behaviour {};

/// Holds references to components: one registered, one the registry never hears of.
class Keyring : public Behaviour {
public:
    Ref<DoorLock> lock;
    std::vector<Ref<DoorLock>> spares;
    Ref<Unlisted> unlisted;
    static void describe(TypeBuilder<Keyring>& t) {
        t.field("lock", &Keyring::lock);
        t.field("spares", &Keyring::spares);
        t.field("unlisted", &Keyring::unlisted);
    }
};

// A label for messages; no file of this name is written to the folder. The loader gets the text
// directly and puts this in front of each location it reports.
const std::string file = "content/scenes/limits.json";

// The member order matters: library is built from engine and folder.root(), so both must be
// declared, and therefore constructed, before it. Destruction runs the other way round, so the
// library goes first.
struct FieldLimitsInContent : ::testing::Test {
    ContentFolder folder;
    Engine engine;
    ContentLibrary library{engine, folder.root()};

    FieldLimitsInContent() {
        register_test_types(engine);
        engine.types().add<Gauge>("Gauge");
        engine.types().add<DoorLock>("Lock");
        engine.types().add<Keyring>("Keyring");
    }

    /// A scene of one object "G" with one Gauge whose members are `members` (may be empty).
    static std::string gauge_scene(const std::string& members) {
        // The members are pasted as raw JSON after the type, with a comma only if there are some:
        // `"level": 7` gives {"type": "Gauge", "level": 7}, and an empty string gives {"type":
        // "Gauge"}.
        return R"({"scene": "S", "objects": [{"name": "G", "components": [{"type": "Gauge")" +
               (members.empty() ? "" : ", " + members) + "}]}]}";
    }

    std::vector<std::string> warnings() const { return engine.log().texts(LogLevel::warning); }
};

// One row of the table: the field, the text written for it, and the two results to compare, namely
// the log and the value held. Float fields are compared after widening to double, which is why
// some rows expect double(0.3f) and not 0.3.
struct LimitCase {
    const char* field;
    const char* value;    // as written in the file
    std::string warning;  // "" when the value is taken
    json held;            // the field afterwards, as its codec writes it
};

// All rows share one engine and one library, so each pass starts from a cleared log and builds a
// fresh scene.
TEST_F(FieldLimitsInContent, AValueOutsideItsLimitsGivesOneLineAndTheFieldKeepsItsDefault) {
    const std::string at = file + ": /objects/0/components/0/";
    // The values are JSON text and not C++ numbers, so 1e-50 or 1.000001 reaches the parser
    // exactly as written and the warning can quote it. Items are counted from 0: in [1, -2, 3] the
    // bad one is item 1. The steps row with two bad items expects one line, for the first of them.
    const LimitCase cases[] = {
        {"level", "-0.5", at + "level: is -0.5, must be at least 0 and at most 1; using 0.5", 0.5},
        {"level", "1.5", at + "level: is 1.5, must be at least 0 and at most 1; using 0.5", 0.5},
        {"level", "1.000001", at + "level: is 1.000001, must be at least 0 and at most 1; using 0.5", 0.5},
        {"level", "0", "", 0.0},  // bounds are inclusive
        {"level", "1", "", 1.0},  // and an integer fills a float field
        {"radius", "0", at + "radius: is 0, must be above 0; using 1.5", 1.5},
        {"radius", "-3", at + "radius: is -3, must be above 0; using 1.5", 1.5},
        {"radius", "1e-30", "", double(1e-30f)},
        // Held in the field's own precision: this rounds to a float 0, which is not above 0.
        {"radius", "1e-50", at + "radius: is 1e-50, must be above 0; using 1.5", 1.5},
        {"count", "-1", at + "count: is -1, must be at least 0 and at most 10; using 3", 3},
        {"count", "11", at + "count: is 11, must be at least 0 and at most 10; using 3", 3},
        {"count", "10", "", 10},
        {"count", "0", "", 0},
        {"weight", "100", "", 100.0},
        {"weight", "100.5", at + "weight: is 100.5, must be at most 100; using 2", 2.0},
        {"weight", "-1e300", "", -1e300},  // no lower bound
        // 0.3 rounds to a float a little above the double 0.3; the bound rounds alike.
        {"ceiling", "0.3", "", double(0.3f)},
        {"ceiling", "0.30001", at + "ceiling: is 0.30001, must be at most 0.3; using 0.1", double(0.1f)},
        {"size", "[1, -2, 3]", at + "size: item 1 is -2, must be at least 0; using [1, 1, 1]", json::array({1.0, 1.0, 1.0})},
        {"size", "[0, 0, 0]", "", json::array({0.0, 0.0, 0.0})},
        {"steps", "[0.5, -0.25, -1]", at + "steps: item 1 is -0.25, must be at least 0; using [0.5]", json::array({0.5})},
        {"steps", "[]", "", json::array()},
        {"unlimited", "-1e30", "", double(-1e30f)},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value);
        // Without this, warnings from earlier rows would still be in the log and the comparison of
        // the full list would fail.
        engine.log().clear();
        SceneLoadResult result =
            library.load_scene_text(gauge_scene("\"" + std::string(c.field) + "\": " + c.value), file);
        // An ASSERT leaves the whole test, not just this row. That is needed because the next
        // lines reach into roots, which a refused load does not fill.
        ASSERT_TRUE(result.ok()) << "a value outside the limits does not refuse the file: " << result.error;
        const auto& gauges = result.scene.roots.at(0)->get_all<Gauge>();
        ASSERT_EQ(gauges.size(), 1u) << "the component is still made";
        // An empty string stands for no warning at all, so it has to become an empty list; a list
        // holding "" would expect one blank line.
        EXPECT_EQ(warnings(), c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
        // Reads the field back by name through the registry and turns it into JSON, so this one
        // comparison serves floats, ints, vectors and lists.
        EXPECT_EQ(engine.types().find<Gauge>()->field(c.field)->access->write(*gauges[0]), c.held);
    }
}

// Several values here break a limit as well, such as 11.5 for a count of at most 10, yet the error
// is about kind or range of type. That pins the order: codec first, limits second.
TEST_F(FieldLimitsInContent, AValueOfTheWrongKindIsStillRefusedAsBeforeWhateverTheLimits) {
    // JSON has no NaN or infinity, and the parser refuses 1e999; what is left is refused by
    // the codec before any limit is looked at.
    const std::string at = file + ": /objects/0/components/0/";
    // 4.0 is refused although it is whole, because it is written as a floating-point number.
    // 10000000000 does not fit a 32-bit int, and 1e39 is past the largest float, about 3.4e38. [1,
    // -2] fails for having two items, before its -2 meets the minimum of 0.
    const struct {
        const char* members;
        std::string error;
    } cases[] = {
        {R"("count": 11.5)", at + "count: expected an integer, found a number"},
        {R"("count": 4.0)", at + "count: expected an integer, found a number"},
        {R"("count": 10000000000)", at + "count: integer out of range"},
        {R"("level": 1e39)", at + "level: number out of range"},
        {R"("level": "high")", at + "level: expected a number, found a string"},
        {R"("size": [1, -2])", at + "size: expected [x, y, z], found a list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        EXPECT_EQ(library.load_scene_text(gauge_scene(c.members), file).error, c.error);
    }
    // The log is not cleared between the cases, so this one check covers them all, and at every
    // level, not just warnings.
    EXPECT_EQ(engine.log().lines().size(), 0u);
}

// Good and bad fields alternate in the text, so count and weight show that reading goes on after a
// field has been dropped.
TEST_F(FieldLimitsInContent, EachBadFieldGetsItsOwnLineInFileOrderAndTheGoodOnesAreRead) {
    SceneLoadResult result = library.load_scene_text(
        gauge_scene(R"("level": 7, "count": 4, "radius": -1, "weight": 50)"), file);
    ASSERT_TRUE(result.ok()) << result.error;
    const Gauge& gauge = *result.scene.roots[0]->get<Gauge>();
    EXPECT_EQ(warnings(), (std::vector<std::string>{
                              file + ": /objects/0/components/0/level: is 7, must be at least 0 and at most 1; using 0.5",
                              file + ": /objects/0/components/0/radius: is -1, must be above 0; using 1.5",
                          }));
    EXPECT_EQ(gauge.level, 0.5f);
    EXPECT_EQ(gauge.count, 4);
    EXPECT_EQ(gauge.radius, 1.5f);
    EXPECT_EQ(gauge.weight, 50.0);
}

// The value a field falls back to is what it held before the read. For a template that is the
// class default, and for an override it is what the template gave, so the second warning ends in
// 0.25 and not 0.5.
TEST_F(FieldLimitsInContent, ATemplatesBadFieldIsReportedOnceAtItsOwnFileAndAnOverrideKeepsTheTemplatesValue) {
    folder.write("Prefabs/Gauge.json", R"({"template": "Gauge", "root": {"name": "G", "components": [
        {"type": "Gauge", "level": 0.25, "count": -4}]}})");
    // Two copies are made of a template with one bad field, yet its warning is expected once,
    // located in the template's own file under /root.
    SceneLoadResult result = library.load_scene_text(R"({"scene": "S", "objects": [
        {"template": "Prefabs/Gauge"},
        {"template": "Prefabs/Gauge", "components": [{"type": "Gauge", "level": 2}]}]})",
                                                     file);
    ASSERT_TRUE(result.ok()) << result.error;
    EXPECT_EQ(warnings(), (std::vector<std::string>{
                              "content/Prefabs/Gauge.json: /root/components/0/count: is -4, must be at least 0 and at "
                              "most 10; using 3",
                              file + ": /objects/1/components/0/level: is 2, must be at least 0 and at most 1; using 0.25",
                          }));
    EXPECT_EQ(result.scene.roots[0]->get<Gauge>()->count, 3);
    EXPECT_EQ(result.scene.roots[1]->get<Gauge>()->level, 0.25f) << "the copy keeps the template's value";

    engine.log().clear();
    ASSERT_TRUE(library.load_scene_text(R"({"scene": "S", "objects": [{"template": "Prefabs/Gauge"}]})", file).ok());
    EXPECT_EQ(warnings(), std::vector<std::string>{}) << "a kept template is not read, nor reported, again";
}

// Both out-of-range values, the template's count and H's level, are written ahead of the "many"
// that refuses the load. Neither may show up in the log, so a load's warnings must not be left
// there if it fails later.
TEST_F(FieldLimitsInContent, ARefusedFileReportsOnlyItsRefusal) {
    folder.write("Prefabs/Gauge.json", R"({"template": "Gauge", "root": {"name": "G", "components": [
        {"type": "Gauge", "count": -4}]}})");
    SceneLoadResult result = library.load_scene_text(R"({"scene": "S", "objects": [
        {"template": "Prefabs/Gauge"},
        {"name": "H", "components": [{"type": "Gauge", "level": 2, "count": "many"}]}]})",
                                                     file);
    EXPECT_EQ(result.error, file + ": /objects/1/components/0/count: expected an integer, found a string");
    EXPECT_EQ(engine.log().lines().size(), 0u);
}

// A component reference is written as a reference to an object, and the loader then looks for the
// wanted component on that object. Finding the object is not enough: Gate exists but carries just
// a Marker, so the load is refused.
TEST_F(FieldLimitsInContent, AReferenceToAnObjectWithoutTheWantedComponentNamesTheComponentType) {
    const std::string at = file + ": /objects/1/components/0/";
    // The message gives the object's name even where the text used its id, and the registered name
    // Lock, not DoorLock. For the list, Door resolves but Gate still refuses the whole field.
    const struct {
        const char* members;
        std::string error;
    } cases[] = {
        {R"("lock": {"object": "Gate"})", at + "lock: object \"Gate\" has no Lock component"},
        {R"("spares": [{"object": "Door"}, {"object": "Gate"}])", at + "spares: object \"Gate\" has no Lock component"},
        {R"("lock": {"id": "gate"})", at + "lock: object \"Gate\" has no Lock component"},
        // A type the registry does not know is named by its class.
        {R"("unlisted": {"object": "Door"})", at + "unlisted: object \"Door\" has no Unlisted component"},
        {R"("lock": {"object": "Door"}, "spares": [{"object": "Door"}])", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.members);
        // Keys sits at index 1 to match the expected path, with one object before it and one
        // after, so the references are tried both backwards and forwards.
        const std::string text = R"({"scene": "S", "objects": [
            {"name": "Gate", "id": "gate", "components": [{"type": "Marker"}]},
            {"name": "Keys", "components": [{"type": "Keyring", )" +
                                 std::string(c.members) + R"(}]},
            {"name": "Door", "components": [{"type": "Lock"}]}]})";
        SceneLoadResult result = library.load_scene_text(text, file);
        EXPECT_EQ(result.error, c.error);
        // Just the last row loads; in the others there are no roots to index.
        if (result.ok()) {
            const Keyring& keys = *result.scene.roots[1]->get<Keyring>();
            EXPECT_EQ(keys.lock.get(), result.scene.roots[2]->get<DoorLock>());
        }
    }
}

}  // namespace
}  // namespace rg::test
