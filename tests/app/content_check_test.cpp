/*
 * Writes small content folders to a scratch directory, runs the content check over them and
 * compares its counts and problem lines with the expected ones. One known good folder is the base:
 * a test changes some of its files in a map, make() puts the map on disk, and check() reads that
 * folder in a fresh engine. A second fixture goes through the command line instead, to test the
 * exit status and which stream gets the text. Apart from these, one test reads the registered
 * field limits of engine and game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/content_check.hpp"
#include "app/game_runner.hpp"
#include "engine/core/engine.hpp"
#include "engine/setup/engine_services.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/register_game_types.hpp"

namespace rg::app {
namespace {

// Test types: a spawner that holds a template by reference (as a wave director does), a type
// that loads a template by a fixed name, and one that loads a sound by a fixed name.
class TestSpawner : public Behaviour {
public:
    // The name registered below is the key that scenes/yard.json uses, so renaming one without the
    // other cuts the path from the yard to Prefabs/Wave and on to the alarm.
    Ref<GameObject> prefab;
    static void describe(TypeBuilder<TestSpawner>& t) { t.field("prefab", &TestSpawner::prefab); }
};

// No file in the test folder refers to Prefabs/Alarm: the JSON only holds the component type, and
// the check has to take the name from the type's description.
class TestSiren : public Behaviour {
public:
    static void describe(TypeBuilder<TestSiren>& t) { t.requires_asset("Prefabs/Alarm", "template"); }
};

class TestBell : public Behaviour {
public:
    static void describe(TypeBuilder<TestBell>& t) { t.requires_asset("sounds/bell", ".sound.json"); }
};

constexpr const char* sound = R"({"sound": "Tick", "length": 0.05, "sample_rate": 48000, "seed": 1,
    "layers": [{"wave": "noise", "gain": 0.3, "envelope": {"attack": 0.001, "decay": 0.02}}]})";

/// A small content folder in which every kind of asset is named once and everything loads:
/// "scenes/menu" plays a sound through a mixer group; "scenes/yard" has an animator, a copy of a
/// template, and a spawner that refers to a wave template whose siren requires "Prefabs/Alarm",
/// whose bell requires "sounds/bell".
std::map<std::string, std::string> clean_folder() {
    // Keys are full paths under content/, but the JSON names assets without a suffix. So
    // "anim/Bob" means the .controller.json file in an Animator's controller field and the
    // .clip.json file in a state's clip. An entry added here changes the counts in the first test.
    return {
        {"scenes/build.json", R"({"scenes": ["scenes/menu", "scenes/yard"]})"},
        {"scenes/menu.json", R"({"scene": "Menu", "objects": [{"name": "Speaker", "components": [
            {"type": "AudioSource", "clip": "sounds/click", "output": {"mixer": "sounds/Mixer", "group": "Music"}}]}]})"},
        {"scenes/yard.json", R"({"scene": "Yard", "objects": [
            {"name": "Walker", "components": [{"type": "Animator", "controller": "anim/Bob"}],
             "children": [{"name": "Body"}]},
            {"template": "Prefabs/Crate"},
            {"name": "Director", "components": [{"type": "TestSpawner", "prefab": {"template": "Prefabs/Wave"}}]}]})"},
        {"Prefabs/Crate.json", R"({"template": "Crate", "root": {"name": "Crate"}})"},
        {"Prefabs/Wave.json", R"({"template": "Wave", "root": {"name": "Wave", "children": [
            {"name": "Siren", "components": [{"type": "TestSiren"}]}]}})"},
        {"Prefabs/Alarm.json", R"({"template": "Alarm", "root": {"name": "Alarm", "components": [{"type": "TestBell"}]}})"},
        {"anim/Bob.controller.json", R"({"controller": "anim/Bob", "layers": [{"name": "Base", "default": "Bob",
            "states": [{"name": "Bob", "clip": "anim/Bob"}]}]})"},
        {"anim/Bob.clip.json", R"({"clip": "anim/Bob", "length": 1.0, "loop": true,
            "curves": [{"path": "Body", "property": "position.y", "keys": [[0, 0], [1, 0.2]]}]})"},
        {"sounds/click.sound.json", sound},
        {"sounds/bell.sound.json", sound},
        {"sounds/Mixer.mixer.json", R"({"mixer": "Mixer", "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master"}]})"},
    };
}

struct ContentCheck : ::testing::Test {
    std::filesystem::path scratch;
    std::filesystem::path content;

    // The test's name keeps apart different tests that run at the same time. Only leftovers of an
    // earlier run are removed; the folder is not created until make() writes into it, so a test
    // can also point at a path that does not exist.
    void SetUp() override {
        scratch = std::filesystem::temp_directory_path() /
                  ("rg_content_check_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(scratch);
        content = scratch / "content";
    }
    void TearDown() override { std::filesystem::remove_all(scratch); }

    /// Writes the folder afresh: `files` by path under content/; an empty text removes a file.
    void make(const std::map<std::string, std::string>& files) {
        // Without this, files of the previous case in a loop would remain and could hide a missing
        // asset.
        std::filesystem::remove_all(scratch);
        for (const auto& [path, text] : files) {
            if (text.empty()) continue;
            // A file stream creates no directories. The stream below is a temporary and closes at
            // the end of its statement, so the text is on disk before the check opens it.
            std::filesystem::create_directories((content / path).parent_path());
            std::ofstream(content / path) << text;
        }
    }

    /// Checks the folder in an engine set up as the game's, with the test types too.
    ContentCheckReport check() {
        // A new engine for each check means that no asset loaded for one case can stand in for a
        // file that the next case leaves out.
        Engine engine;
        install_engine_services(engine, EngineServicesOptions{.content_root = content});
        game::install_game(engine);
        // These strings are the "type" values in the JSON and the names in the problem lines. They
        // have to be registered before check_content() meets a scene that uses them.
        engine.types().add<TestSpawner>("TestSpawner");
        engine.types().add<TestSiren>("TestSiren");
        engine.types().add<TestBell>("TestBell");
        return check_content(engine);
    }
};

TEST_F(ContentCheck, ACleanFolderHasNoProblemAndEveryKindOfAssetIsCounted) {
    make(clean_folder());
    const ContentCheckReport report = check();
    EXPECT_TRUE(report.ok()) << ::testing::PrintToString(report.problems);
    EXPECT_EQ(report.scenes, 2u);
    EXPECT_EQ(report.templates, 3u);  // Crate and Wave, named by the yard; Alarm, required by the siren
    EXPECT_EQ(report.controllers, 1u);
    EXPECT_EQ(report.clips, 1u);
    EXPECT_EQ(report.sounds, 1u);  // the bell is required, not named by a field
    EXPECT_EQ(report.mixers, 1u);
    EXPECT_EQ(report.summary("content"),
              "Checked content: 2 scenes, 3 templates, 1 animator controller, 1 animation clip, 1 sound and 1 mixer: "
              "no problems");
}

struct Breakage {
    const char* what;
    std::map<std::string, std::string> changes;  // files replaced, or removed when empty
    std::vector<std::string> problems;
};

// A problem met while loading is placed by its JSON path, as in /objects/1/template; one found in
// an object that did load is placed by the object's name and field, as in object "Speaker":
// AudioSource field "clip". Where one file leads to another, the places are chained: the broken
// clip is reached from yard.json through Bob.controller.json to Bob.clip.json and its /length.
TEST_F(ContentCheck, EachProblemIsOneLineNamingItsFileItsPlaceAndWhy) {
    // Positions in the paths count from zero, so scenes/roof, the third entry, gives /scenes/2.
    // The last case expects the yard's line before the menu's although the build list has the menu
    // first: the yard's template fails in loading, while the menu's sound is not read by loading
    // its scene.
    const Breakage cases[] = {
        {"a scene that is not there",
         {{"scenes/build.json", R"({"scenes": ["scenes/menu", "scenes/yard", "scenes/roof"]})"}},
         {R"(content/scenes/build.json: /scenes/2: missing asset "scenes/roof" (no file content/scenes/roof.json))"}},
        {"a broken build list",
         {{"scenes/build.json", R"({"scenes": ["scenes/menu", 7]})"}},
         {"content/scenes/build.json: /scenes/1: expected an asset name, found an integer"}},
        {"a missing template",
         {{"Prefabs/Crate.json", ""}},
         {R"(content/scenes/yard.json: /objects/1/template: missing asset "Prefabs/Crate" (no file content/Prefabs/Crate.json))"}},
        {"a broken animation clip",
         {{"anim/Bob.clip.json", R"({"clip": "anim/Bob", "length": "long"})"}},
         {"content/scenes/yard.json: /objects/0/components/0/controller: content/anim/Bob.controller.json: "
          "/layers/0/states/0/clip: content/anim/Bob.clip.json: /length: expected a number, found a string"}},
        {"a broken sound, which loading a scene does not read",
         {{"sounds/click.sound.json", R"({"sound": "Tick", "length": -1})"}},
         {R"(content/scenes/menu.json: object "Speaker": AudioSource field "clip": content/sounds/click.sound.json: /length: must lie in (0, 30])"}},
        {"a mixer without the group named",
         {{"sounds/Mixer.mixer.json", R"({"mixer": "Mixer", "groups": [{"name": "Master"}]})"}},
         {R"(content/scenes/menu.json: object "Speaker": AudioSource field "output": mixer "sounds/Mixer" has no group "Music")"}},
        {"a missing required template, in a template a field refers to",
         {{"Prefabs/Alarm.json", ""}},
         {R"(content/Prefabs/Wave.json: object "Wave/Siren": TestSiren needs template "Prefabs/Alarm": missing asset "Prefabs/Alarm" (no file content/Prefabs/Alarm.json))"}},
        {"a broken required template",
         {{"Prefabs/Alarm.json", R"({"template": "Alarm", "root": {"name": "Alarm", "colour": 1}})"}},
         {R"(content/Prefabs/Wave.json: object "Wave/Siren": TestSiren needs template "Prefabs/Alarm": in template "Prefabs/Alarm": content/Prefabs/Alarm.json: /root/colour: unknown member "colour")"}},
        {"a missing asset required by a required template",
         {{"sounds/bell.sound.json", ""}},
         {R"(content/Prefabs/Alarm.json: object "Alarm": TestBell needs asset "sounds/bell" (.sound.json): missing sound "sounds/bell" (no .wav or .sound.json file))"}},
        {"a field outside its limits, which the scene still loads with",
         {{"scenes/menu.json", R"({"scene": "Menu", "objects": [{"name": "Speaker", "components": [
            {"type": "AudioSource", "clip": "sounds/click", "volume": 2,
             "output": {"mixer": "sounds/Mixer", "group": "Music"}}]}]})"}},
         {"content/scenes/menu.json: /objects/0/components/0/volume: is 2, must be at least 0 and at most 1; using 1"}},
        {"a reference to an object without the component the field wants",
         {{"Prefabs/Crate.json", R"({"template": "Crate", "root": {"name": "Crate", "components": [
            {"type": "GameWin", "music": {"object": "Crate"}}]}})"}},
         {R"(content/scenes/yard.json: /objects/1/template: in template "Prefabs/Crate": content/Prefabs/Crate.json: /root/components/0/music: object "Crate" has no AudioSource component)"}},
        {"two problems in two scenes",
         {{"Prefabs/Crate.json", ""}, {"sounds/click.sound.json", "{"}},
         {R"(content/scenes/yard.json: /objects/1/template: missing asset "Prefabs/Crate" (no file content/Prefabs/Crate.json))",
          R"(content/scenes/menu.json: object "Speaker": AudioSource field "clip": content/sounds/click.sound.json: line 1, column 2: syntax error while parsing object key - unexpected end of input; expected string literal)"}},
    };
    for (const Breakage& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> files = clean_folder();
        for (const auto& [path, text] : c.changes) files[path] = text;
        make(files);
        const ContentCheckReport report = check();
        EXPECT_FALSE(report.ok());
        // Comparing the whole lists also catches a second line for the same fault and a change of
        // order.
        EXPECT_EQ(report.problems, c.problems);
    }
}

TEST_F(ContentCheck, ANameWithALineBreakStillGivesOneLine) {
    std::map<std::string, std::string> files = clean_folder();
    // In a raw string \n is a backslash and an n, which the JSON parser turns into a real line
    // break in the object's name.
    files["scenes/menu.json"] = R"({"scene": "Menu", "objects": [{"name": "Spea\nker", "components": [
        {"type": "AudioSource", "clip": "sounds/click"}]}]})";
    files["sounds/click.sound.json"] = R"({"sound": "Tick", "length": -1})";
    make(files);
    const ContentCheckReport report = check();
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0].find('\n'), std::string::npos) << report.problems[0];
    // Also a raw string: the report has to show the break as the two characters \n, not drop it.
    EXPECT_NE(report.problems[0].find(R"(object "Spea\nker")"), std::string::npos) << report.problems[0];
}

/// Reads no references and no assets: only number fields are read here.
struct NumbersOnly : FieldReadContext {
    void defer_object(const nlohmann::json&, ObjectAssign) override {}
    std::string check_asset(const std::string&, const std::string&) override { return {}; }
};

// Each field with limits has its own default read back through read_within() on a new component,
// as if a file had held it. That catches a default changed without its limits, or limits changed
// without the default.
TEST(RegisteredLimits, EveryLimitedFieldOfTheEngineAndTheGameAdmitsItsOwnDefault) {
    // A default outside its field's limits would be refused when a file writes it back.
    Engine engine;
    install_engine_services(engine, EngineServicesOptions{.content_root = RG_TEST_CONTENT_DIR});
    game::install_game(engine);
    NumbersOnly ctx;
    // Counts the fields tested, so that the test cannot pass by finding none.
    std::size_t limited = 0;
    for (const std::string& name : engine.types().names()) {
        const TypeInfo& info = *engine.types().find(name);
        std::unique_ptr<Component> component = info.create();
        for (const FieldInfo& field : info.fields) {
            if (!field.limits().any()) continue;
            SCOPED_TRACE(name + "." + field.name);
            ++limited;
            // A field may have one bound only. With both, a minimum above the maximum would leave
            // no value to admit.
            EXPECT_TRUE(!field.min || !field.max || *field.min <= *field.max);
            const FieldReadOutcome read = field.access->read_within(*component, field.default_value, ctx, field.limits());
            EXPECT_EQ(read.error, "");
            EXPECT_EQ(read.refused, "");
        }
    }
    EXPECT_GT(limited, 100u);
}

// From the command line, with the game's own types as the game registers them.
struct CheckCommand : ContentCheck {
    struct Outcome {
        int status;
        std::string out, err;
    };
    // Takes the path of a real start, flags first and then run_game(), but with string streams in
    // place of the console. The parse error is tested with EXPECT because a fatal ASSERT cannot be
    // used in a function that returns a value.
    Outcome run(const std::filesystem::path& folder) {
        ParseResult parsed = parse_command_line({"--check-content", "--content", folder.string()});
        EXPECT_EQ(parsed.error, "");
        std::ostringstream out, err;
        const int status = run_game(parsed.options, out, err);
        return {status, out.str(), err.str()};
    }
};

TEST_F(CheckCommand, TheShippedContentPasses) {
    const Outcome r = run(RG_TEST_CONTENT_DIR);
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(r.out.rfind("Checked ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find(": no problems\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "only the summary line: " << r.out;
}

// Three folders in turn. The first has two faults in one scene, a template that is gone and a clip
// cut off in its curves, yet only the template is reported. The second drops the template so that
// the clip's fault comes out, and the third has no fault.
TEST_F(CheckCommand, ProblemsArePrintedOneALineThenTheSummaryAndTheStatusIsOne) {
    make({{"scenes/build.json", R"({"scenes": ["scenes/menu"]})"},
          {"scenes/menu.json", R"({"scene": "Menu", "objects": [{"template": "Prefabs/Gone"},
              {"name": "Fader", "components": [{"type": "Animator", "controller": "anim/Fade"}]}]})"},
          {"anim/Fade.controller.json", R"({"controller": "anim/Fade", "layers": [{"name": "Base", "default": "F",
              "states": [{"name": "F", "clip": "anim/Fade"}]}]})"},
          {"anim/Fade.clip.json", R"({"clip": "anim/Fade", "length": 1, "curves": [}")"}});
    const Outcome broken = run(content);
    EXPECT_EQ(broken.status, 1);
    // The scene does not load, so its controller and clip are not counted although their files are
    // in the folder.
    EXPECT_EQ(broken.out,
              R"(content/scenes/menu.json: /objects/0/template: missing asset "Prefabs/Gone" (no file content/Prefabs/Gone.json))"
              "\nChecked " +
                  content.string() +
                  ": 1 scene, 0 templates, 0 animator controllers, 0 animation clips, 0 sounds and 0 mixers: "
                  "1 problem\n");
    EXPECT_EQ(broken.err, "");

    make({{"scenes/build.json", R"({"scenes": ["scenes/menu"]})"},
          {"scenes/menu.json", R"({"scene": "Menu", "objects": [
              {"name": "Fader", "components": [{"type": "Animator", "controller": "anim/Fade"}]}]})"},
          {"anim/Fade.controller.json", R"({"controller": "anim/Fade", "layers": [{"name": "Base", "default": "F",
              "states": [{"name": "F", "clip": "anim/Fade"}]}]})"},
          {"anim/Fade.clip.json", R"({"clip": "anim/Fade", "length": 1, "curves": [}")"}});
    const Outcome bad_clip = run(content);
    EXPECT_EQ(bad_clip.status, 1);
    // Only the start is compared, up to the clip's file name, since what follows is the detail of
    // the syntax error.
    EXPECT_EQ(bad_clip.out.rfind("content/scenes/menu.json: /objects/0/components/0/controller: "
                                 "content/anim/Fade.controller.json: /layers/0/states/0/clip: content/anim/Fade.clip.json: ",
                                 0),
              0u)
        << bad_clip.out;

    // make() empties the folder first, so the broken files in anim/ are gone. A scene without an
    // "objects" member passes the check.
    make({{"scenes/build.json", R"({"scenes": ["scenes/menu"]})"}, {"scenes/menu.json", R"({"scene": "Menu"})"}});
    const Outcome clean = run(content);
    EXPECT_EQ(clean.status, 0) << clean.out;
    EXPECT_EQ(clean.out, "Checked " + content.string() +
                             ": 1 scene, 0 templates, 0 animator controllers, 0 animation clips, 0 sounds and 0 "
                             "mixers: no problems\n");
}

// A missing folder is a failure to start and not a finding, so the message is expected on the
// error stream, again with status 1.
TEST_F(CheckCommand, AFolderThatIsNotThereIsSaidSo) {
    const Outcome r = run(scratch / "nowhere");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "rearguard: content folder not found: " + (scratch / "nowhere").string() + " (use --content DIR)\n");
}

}  // namespace
}  // namespace rg::app
