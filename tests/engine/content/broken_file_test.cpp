/*
 * Feeds faulty scene texts to ContentLibrary::load_scene_text and checks that they are turned down
 * with an exact message and leave nothing behind in the engine. broken_scenes builds a table of
 * texts and messages, and one test runs the whole table through a single library and engine, so a
 * leftover from any refusal shows up in the closing counts. The other tests check that templates
 * read on the way to a fault are dropped, and that malformed bytes still give an error under the
 * file's name. The fixture registers the component types and writes a good and a broken template
 * first, because many rows depend on them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content_test_support.hpp"
#include "engine/content/content_library.hpp"
#include "engine/log/log.hpp"
#include "engine/object/world.hpp"

namespace rg::test {
namespace {

// One row of the table: the scene text and the entire error expected for it. The label is used for
// the failure trace and plays no part in the check.
struct BrokenCase {
    const char* what;
    std::string text;
    std::string message;
};

// No file of this name is written. It is passed along with the text and serves as the prefix of
// each message.
const std::string file = "content/scenes/broken.json";

/// A scene of one object with the given components.
std::string with_components(const std::string& components) {
    // The object is the first in the scene, so component n is reported at /objects/0/components/n.
    // The argument goes between the list brackets as it stands, so it may hold several components
    // separated by commas.
    return R"({"scene": "S", "objects": [{"name": "A", "components": [)" + components + "]}]}";
}

// Joins the text to itself the given number of times; zero gives an empty string. It spells out
// the long place in the nesting case.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// Each row holds a single fault in an otherwise acceptable scene, so the message cannot depend on
// which of several faults is found first. A new row needs the same care, since the comparison is
// exact.
std::vector<BrokenCase> broken_scenes() {
    // Places come in two forms. Text that cannot be parsed is reported by line and column, both
    // counted from 1: the input cut short is 27 characters long and fails at column 28. Once the
    // text parses, the place is a path of member names and list positions counted from 0.
    const std::string at = file + ": ";
    // A missing member is reported at the object that lacks it, as in /objects/0, while an unknown
    // or wrong one is reported at the member itself. In the nesting case the outer object is level
    // 1, settings level 2 and x level 3, so 125 further steps end at level 128, and the next list
    // inside would be one too many. A fault inside a template gives the scene's place first, then
    // the template's own file and place.
    return {
        {"syntax error", "{\"scene\": \"S\",\n \"objects\": [\n  {\"name\": \"A\",}\n]}",
         at + "line 3, column 16: syntax error while parsing object key - unexpected '}'; expected string literal"},
        {"cut short", "{\"scene\": \"S\", \"objects\": [",
         at + "line 1, column 28: syntax error while parsing value - unexpected end of input; "
              "expected '[', '{', or a literal"},
        {"empty file", "", at + "line 1, column 1: syntax error while parsing value - unexpected end of input; "
                                "expected '[', '{', or a literal"},
        {"number too big", R"({"scene": "S", "objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
         at + "line 1, column 59: number overflow parsing '1e999'"},
        {"duplicate member", R"({"scene": "S", "objects": [{"name": "A", "name": "B"}]})",
         at + "/objects/0: duplicate member \"name\""},
        {"nested too deep", "{\"scene\": \"S\", \"settings\": {\"x\": " + std::string(200, '[') + std::string(200, ']') + "}}",
         at + "/settings/x" + repeated("/0", 125) + ": nested deeper than 128 levels"},
        {"not an object", "[1, 2]", at + "expected an object, found a list"},
        {"unknown top-level member", R"({"scene": "S", "objets": []})", at + "/objets: unknown member \"objets\""},
        {"no scene name", R"({"objects": []})", at + "missing \"scene\""},
        {"empty scene name", R"({"scene": ""})", at + "/scene: must not be empty"},
        {"objects not a list", R"({"scene": "S", "objects": {}})", at + "/objects: expected a list, found an object"},
        {"settings not an object", R"({"scene": "S", "settings": [1]})", at + "/settings: expected an object, found a list"},
        {"empty id", R"({"scene": "S", "objects": [{"name": "A", "id": ""}]})", at + "/objects/0/id: must not be empty"},
        {"object not an object", R"({"scene": "S", "objects": [{"name": "A"}, "B"]})",
         at + "/objects/1: expected an object, found a string"},
        {"unknown object member", R"({"scene": "S", "objects": [{"name": "A", "positon": [0, 0, 0]}]})",
         at + "/objects/0/positon: unknown member \"positon\""},
        {"object without a name", R"({"scene": "S", "objects": [{"tag": "Player"}]})", at + "/objects/0: missing \"name\""},
        {"name not a string", R"({"scene": "S", "objects": [{"name": 5}]})",
         at + "/objects/0/name: expected a non-empty string, found an integer"},
        {"active not a flag", R"({"scene": "S", "objects": [{"name": "A", "active": 1}]})",
         at + "/objects/0/active: expected true or false, found an integer"},
        {"position of two numbers", R"({"scene": "S", "objects": [{"name": "A", "position": [1, 2]}]})",
         at + "/objects/0/position: expected [x, y, z], found a list"},
        {"rotation as text", R"({"scene": "S", "objects": [{"name": "A", "rotation": "up"}]})",
         at + "/objects/0/rotation: expected Euler degrees [x, y, z], found a string"},
        {"layer out of range", R"({"scene": "S", "objects": [{"name": "A", "layer": 32}]})",
         at + "/objects/0/layer: layer 32 is out of range 0 to 31"},
        {"negative layer", R"({"scene": "S", "objects": [{"name": "A", "layer": -1}]})",
         at + "/objects/0/layer: layer -1 is out of range 0 to 31"},
        {"unknown layer name", R"({"scene": "S", "objects": [{"name": "A", "layer": "Enemies"}]})",
         at + "/objects/0/layer: unknown layer \"Enemies\"; layer names are \"Default\", \"Enemy\", \"Glass\""},
        {"children not a list", R"({"scene": "S", "objects": [{"name": "A", "children": {"name": "B"}}]})",
         at + "/objects/0/children: expected a list, found an object"},
        {"broken child", R"({"scene": "S", "objects": [{"name": "A", "children": [{"name": "B"}, {"name": "C", "size": 1}]}]})",
         at + "/objects/0/children/1/size: unknown member \"size\""},
        {"component without a type", with_components(R"({"speed": 1})"), at + "/objects/0/components/0: missing \"type\""},
        {"unknown component type", with_components(R"({"type": "Spiner"})"),
         at + "/objects/0/components/0/type: unknown component type \"Spiner\""},
        {"unknown field", with_components(R"({"type": "Spinner", "sped": 1})"),
         at + "/objects/0/components/0/sped: Spinner has no field \"sped\""},
        {"wrong value type", with_components(R"({"type": "Spinner"}, {"type": "Spinner", "speed": "fast"})"),
         at + "/objects/0/components/1/speed: expected a number, found a string"},
        {"fraction for an integer", with_components(R"({"type": "Spinner", "count": 1.5})"),
         at + "/objects/0/components/0/count: expected an integer, found a number"},
        {"wrong item in a list field", with_components(R"({"type": "Spinner", "targets": [null, 3]})"),
         at + "/objects/0/components/0/targets: item 1: expected a reference {\"object\": path}, {\"id\": name} or "
              "{\"template\": name}, found an integer"},
        {"enabled not a flag", with_components(R"({"type": "Spinner", "enabled": "no"})"),
         at + "/objects/0/components/0/enabled: expected true or false, found a string"},
        {"disabling a plain component", with_components(R"({"type": "Marker", "enabled": false})"),
         at + "/objects/0/components/0/enabled: Marker is not a behaviour and cannot be disabled"},
        {"duplicate id", R"({"scene": "S", "objects": [{"name": "A", "id": "door"}, {"name": "B", "children": [{"name": "C", "id": "door"}]}]})",
         at + "/objects/1/children/0/id: duplicate id \"door\" (also at /objects/0/id)"},
        {"dangling path", with_components(R"({"type": "Spinner", "target": {"object": "A/Missing"}})"),
         at + "/objects/0/components/0/target: no object at path \"A/Missing\""},
        {"dangling id", with_components(R"({"type": "Spinner", "target": {"id": "nobody"}})"),
         at + "/objects/0/components/0/target: no object with id \"nobody\""},
        {"unknown reference kind", with_components(R"({"type": "Spinner", "target": {"name": "A"}})"),
         at + "/objects/0/components/0/target: unknown reference kind \"name\"; expected \"object\", \"id\" or \"template\""},
        {"object lacks the wanted component",
         R"({"scene": "S", "objects": [{"name": "B"}, {"name": "A", "components": [{"type": "Spinner", "partner": {"object": "B"}}]}]})",
         at + "/objects/1/components/0/partner: object \"B\" has no Spinner component"},
        {"missing template", R"({"scene": "S", "objects": [{"template": "Prefabs/Nothing"}]})",
         at + "/objects/0/template: missing asset \"Prefabs/Nothing\" (no file content/Prefabs/Nothing.json)"},
        {"escaping template name", R"({"scene": "S", "objects": [{"template": "../outside"}]})",
         at + "/objects/0/template: asset name \"../outside\" steps out of its folder with \"..\""},
        {"escaping name in a field", with_components(R"({"type": "Spinner", "target": {"template": "/etc/passwd"}})"),
         at + "/objects/0/components/0/target: asset name \"/etc/passwd\" is an absolute path; names are relative to "
              "the content folder"},
        {"broken template", R"({"scene": "S", "objects": [{"name": "A"}, {"template": "Prefabs/Broken"}]})",
         at + "/objects/1/template: in template \"Prefabs/Broken\": content/Prefabs/Broken.json: "
              "/root/components/0/speed: expected a number, found true/false"},
        {"unknown member of a copy", R"({"scene": "S", "objects": [{"template": "Prefabs/Good", "root": {}}]})",
         at + "/objects/0/root: unknown member \"root\""},
        {"bad override of a copy", R"({"scene": "S", "objects": [{"template": "Prefabs/Good", "components": [{"type": "Spinner", "speed": []}]}]})",
         at + "/objects/0/components/0/speed: expected a number, found a list"},
    };
}

// The library is built from the engine and the folder, so both must be declared before it; they
// are then also destroyed after it.
struct BrokenFile : ::testing::Test {
    ContentFolder folder;
    Engine engine;
    ContentLibrary library{engine, folder.root()};

    BrokenFile() {
        // The types must be registered before a scene is loaded, or rows about fields would fail
        // earlier with an unknown component type. The layers installed here are the ones listed in
        // the unknown layer message.
        register_test_types(engine);
        // Used by rows whose fault lies in the copy, so the template itself must load without
        // complaint.
        folder.write("Prefabs/Good.json",
                     R"({"template": "Good", "root": {"name": "Good", "components": [{"type": "Spinner"}]}})");
        // Valid JSON with a wrong value: speed is a float field and gets true. The fault comes to
        // light when a scene copies the template.
        folder.write("Prefabs/Broken.json",
                     R"({"template": "Broken", "root": {"name": "Broken", "components": [{"type": "Spinner", "speed": true}]}})");
    }
};

TEST_F(BrokenFile, EachKindOfFaultIsRefusedWithOneMessageNamingFilePlaceAndReason) {
    for (const BrokenCase& c : broken_scenes()) {
        SCOPED_TRACE(c.what);
        // The same library serves all rows, so a refused scene must not change how the next one is
        // read.
        SceneLoadResult result = library.load_scene_text(c.text, file);
        EXPECT_EQ(result.error, c.message);
        // The faults often sit behind parts that are fine, such as a good first object, yet no
        // partly built scene may be returned.
        EXPECT_TRUE(result.scene.roots.empty());
    }
    // Counted once after the whole table: objects made for any refused scene and not removed would
    // add up here.
    EXPECT_EQ(engine.world().object_count(), 0u);
    EXPECT_EQ(engine.log().lines().size(), 0u) << "refusals are results, not log lines";
}

// A refused load must be undone in full. If the template stayed behind, what the library holds
// would depend on scenes that never loaded.
TEST_F(BrokenFile, ARefusedSceneKeepsNoneOfTheTemplatesItRead) {
    // The order of the objects matters: the good template is named by object 0, ahead of the
    // unknown member in object 1, so the load has a template to give up when it fails.
    SceneLoadResult result = library.load_scene_text(
        R"({"scene": "S", "objects": [{"template": "Prefabs/Good"}, {"name": "B", "oops": 1}]})", file);
    EXPECT_EQ(result.error, file + ": /objects/1/oops: unknown member \"oops\"");
    EXPECT_FALSE(library.has_template("Prefabs/Good"));
    // The count also covers templates that might be kept under some other name.
    EXPECT_EQ(library.template_count(), 0u);
}

TEST_F(BrokenFile, ArbitraryBytesAreRefusedNotCrashedOn) {
    // The first sample gives its length because a literal of NULs would otherwise be an empty
    // string. In the third, the byte c3 opens a two-byte UTF-8 character but 28 cannot continue
    // one. The fourth is a complete scene with text after it, so stopping at the closing brace is
    // not enough. The last is valid JSON in which a list stands where a child object belongs.
    const std::string samples[] = {std::string("\0\0\0", 3), "\xff\xfe{", "{\"scene\": \"\xc3\x28\"}", "{\"scene\": \"S\"} trailing",
                                   "/* unterminated comment", "{\"scene\": \"S\", \"objects\": [{\"name\": \"A\", \"children\": [[]]}]}"};
    for (const std::string& text : samples) {
        SCOPED_TRACE(text);
        SceneLoadResult result = library.load_scene_text(text, file);
        EXPECT_FALSE(result.ok());
        // Only the start of the message is compared: the file name must be there, but the parser's
        // wording for such input is left open.
        EXPECT_EQ(result.error.rfind(file + ": ", 0), 0u) << result.error;
    }
}

}  // namespace
}  // namespace rg::test
