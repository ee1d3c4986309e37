/*
 * Drives a SceneManager inside a real Engine, over a content folder that each test fills with its
 * own scene files. A request made with load, reload or load_async is carried out when a frame
 * runs, so tests make the request, run a frame and then look at the world. Behaviours and the
 * SceneProbe system write to one shared TraceLog, which lets a test assert the exact order of
 * unloading, waking and starting. Failures are checked through the engine's log, the fatal error
 * state and the operation that load_async returns.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "../content/content_test_support.hpp"
#include "engine/content/content_library.hpp"
#include "engine/setup/engine_services.hpp"
#include "engine/core/engine_system.hpp"
#include "engine/log/log.hpp"
#include "engine/object/world.hpp"
#include "engine/scene/scene_manager.hpp"

namespace rg::test {
namespace {

using ::testing::ElementsAre;

/// A scene of one root object carrying a Tracer labelled with the root's name.
std::string scene_text(const std::string& name, const std::string& root) {
    // The names are pasted into the JSON without escaping, so they must not contain quotes or
    // backslashes. The root's name doubles as the label, which is why trace lines read like
    // "L1.awake".
    return R"({"scene": ")" + name + R"(", "objects": [{"name": ")" + root +
           R"(", "components": [{"type": "Tracer", "label": ")" + root + R"("}]}]})";
}

/// Notes the scene notifications in the same trace as the behaviours.
class SceneProbe : public EngineSystem {
public:
    explicit SceneProbe(Engine& engine) : engine_(engine) {}
    void scene_unloading() override { engine_.shared<TraceLog>().lines.push_back("scene_unloading"); }
    void scene_loaded() override { engine_.shared<TraceLog>().lines.push_back("scene_loaded"); }

private:
    Engine& engine_;
};

// A value reached through engine.shared, so it belongs to the engine and not to a scene. It starts
// at 0 points.
struct Score {
    int points = 0;
};

// Well-formed JSON that is still refused, because an object has no member called "size". The error
// therefore points at /objects/0/size and not at a line and column.
const char* const broken_level = R"({"scene": "Mission 2", "objects": [{"name": "L2", "size": 3}]})";

// The build list gives the indices used throughout: 0 menu, 1 level1, 2 level2 (broken), 3 level3
// (no file), 4 survival, 5 game_win. Tests may overwrite a scene file after construction, because
// it is read only when that scene is loaded.
struct Scenes : ::testing::Test {
    ContentFolder folder;
    Engine engine;
    World& world = engine.world();
    // Stays null until the constructor body has written build.json, since the manager reads that
    // file as soon as it is added.
    SceneManager* scenes = nullptr;

    Scenes() {
        register_test_types(engine);
        folder.write("scenes/build.json", R"({"scenes": ["scenes/menu", "scenes/level1", "scenes/level2",
            "scenes/level3", "scenes/survival", "scenes/game_win"]})");
        folder.write("scenes/menu.json", scene_text("Menu", "MenuRoot"));
        folder.write("scenes/level1.json", scene_text("Mission 1", "L1"));
        folder.write("scenes/level2.json", broken_level);
        // No level3 file yet: that is only reported when it is loaded.
        folder.write("scenes/survival.json", scene_text("Survival", "SV"));
        folder.write("scenes/game_win.json", scene_text("Game Win", "Farewell"));
        scenes = &engine.add_system<SceneManager>(engine, folder.root());
    }

    void frame() { engine.run_frame(1.0 / 60.0); }
    std::vector<std::string>& trace() { return engine.shared<TraceLog>().lines; }
    // Loads a scene, then empties the trace and the log so that a test sees only what happens
    // afterwards. It has to return void, because ASSERT_EQ leaves the function with a plain
    // return.
    void start_in(int index) {
        scenes->load(index);
        frame();
        ASSERT_EQ(scenes->active_index(), index);
        trace().clear();
        engine.log().clear();
    }
};

/// Looks an object up by name in its awake, as a level manager finds the HUD.
class Finder : public Behaviour {
public:
    std::string look_for;
    void awake() override {
        engine().shared<TraceLog>().lines.push_back(look_for + (engine().world().find(look_for) ? " found" : " missing"));
    }
    // Ties the "look_for" key in the scene file to the member, so the name is already set when
    // awake reads it.
    static void describe(TypeBuilder<Finder>& t) { t.field("look_for", &Finder::look_for); }
};

// The finder comes first in the file and looks for the object listed second. Were each root woken
// as soon as it was created, the trace would say "Score Text missing".
TEST_F(Scenes, EveryRootOfTheSceneIsThereWhenTheFirstOneWakes) {
    engine.types().add<Finder>("Finder");
    folder.write("scenes/level1.json", R"({"scene": "Mission 1", "objects": [
        {"name": "#GameManager", "components": [{"type": "Finder", "look_for": "Score Text"}]},
        {"name": "Score Text"}]})");
    scenes->load(1);
    frame();
    EXPECT_THAT(trace(), ElementsAre("Score Text found"));
}

TEST_F(Scenes, TheBuildListIsReadAtOnceAndScenesOnlyWhenLoaded) {
    EXPECT_EQ(scenes->scene_count(), 6);
    EXPECT_EQ(scenes->scene_asset(5), "scenes/game_win");
    // One past the last index, 5: the answer is an empty name, not an error.
    EXPECT_EQ(scenes->scene_asset(6), "");
    EXPECT_FALSE(scenes->fatal_error());
    // Before the first load the index is -1 and the name is empty.
    EXPECT_EQ(scenes->active_index(), -1);
    EXPECT_EQ(scenes->active_name(), "");
    EXPECT_EQ(engine.log().lines().size(), 0u) << "the missing level3 file is not reported before it is loaded";
}

// load only notes the request. The world stays empty until the frame runs, and that one frame then
// takes the new object through awake, on_enable and start.
TEST_F(Scenes, ALoadByIndexHappensAtTheNextFrameBoundary) {
    scenes->load(1);
    EXPECT_TRUE(scenes->switch_pending());
    EXPECT_EQ(world.object_count(), 0u);
    EXPECT_TRUE(trace().empty());

    frame();
    EXPECT_FALSE(scenes->switch_pending());
    EXPECT_NE(world.find("L1"), nullptr);
    EXPECT_EQ(scenes->active_name(), "Mission 1");
    EXPECT_EQ(scenes->active_index(), 1);
    EXPECT_THAT(trace(), ElementsAre("L1.awake", "L1.on_enable", "L1.start"));
    EXPECT_THAT(engine.log().texts(), ElementsAre("Loaded scene 'Mission 1' (index 1)"));
}

TEST_F(Scenes, ASwitchEndsTheOldSceneBeforeTheNewOneWakesAndKeepsWhatIsKept) {
    // Added before start_in, whose clearing of the trace also removes the notifications from
    // loading the menu.
    engine.add_system<SceneProbe>(engine);
    start_in(0);
    // A Ref reads as empty once its object is destroyed, so it can be tested after the switch,
    // when a plain pointer would dangle.
    Ref<GameObject> menu_root(world.find("MenuRoot"));
    GameObject& music = world.create("Music");
    world.keep_across_loads(music);

    scenes->load(1);
    frame();
    // The old scene hears scene_unloading while its objects still exist. scene_loaded comes after
    // the new objects have woken but before any of them starts.
    EXPECT_THAT(trace(), ElementsAre("scene_unloading", "MenuRoot.on_destroy", "L1.awake", "L1.on_enable", "scene_loaded",
                                     "L1.start"));
    EXPECT_FALSE(menu_root);
    EXPECT_EQ(world.find("Music"), &music);
    // The two roots are the kept Music and the new L1.
    EXPECT_EQ(world.root_count(), 2u);
}

TEST_F(Scenes, TheNewScenesRootsJoinTheWorldInFileOrder) {
    folder.write("scenes/survival.json", R"({"scene": "Survival", "objects": [
        {"name": "Director", "components": [{"type": "Tracer", "label": "Director", "target": {"object": "Spawns"}}]},
        {"name": "Spawns", "components": [{"type": "Tracer", "label": "Spawns"}]},
        {"name": "Player", "components": [{"type": "Tracer", "label": "Player"}]}]})");
    scenes->load(4);
    frame();
    // Each root gets awake and on_enable together, in file order, and the starts follow once all
    // roots have been through both. Director already sees Spawns in its own awake, so references
    // between objects are resolved before the first awake.
    EXPECT_THAT(trace(), ElementsAre("Director.awake", "Director.awake sees Spawns", "Director.on_enable", "Spawns.awake",
                                     "Spawns.on_enable", "Player.awake", "Player.on_enable", "Director.start",
                                     "Spawns.start", "Player.start"));
    ASSERT_EQ(world.root_count(), 3u);
    EXPECT_EQ(world.root(0).name(), "Director");
    EXPECT_EQ(world.root(2).name(), "Player");
}

// A scene can be asked for by the name written inside its file, by its file stem or by its full
// asset name. The last case is not in the build list: its asset name still loads it, but the
// active index becomes -1.
TEST_F(Scenes, ScenesAreFoundByTheirNameFileStemOrAssetName) {
    folder.write("scenes/test_arena.json", scene_text("Arena", "Pit"));
    struct Case {
        const char* name;
        int index;
        const char* scene;
    };
    const Case cases[] = {
        {"Mission 1", 1, "Mission 1"},    {"level1", 1, "Mission 1"}, {"scenes/level1", 1, "Mission 1"},
        {"Game Win", 5, "Game Win"},      {"survival", 4, "Survival"}, {"Menu", 0, "Menu"},
        {"scenes/test_arena", -1, "Arena"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scenes->load(c.name);
        frame();
        EXPECT_EQ(scenes->active_index(), c.index);
        EXPECT_EQ(scenes->active_name(), c.scene);
    }
    EXPECT_FALSE(scenes->fatal_error());
}

// Valid indices run from 0 to 5. Three requests without a frame between them give three errors, so
// a refused request is reported by itself and is not replaced by the next one.
TEST_F(Scenes, UnknownNamesAndIndicesAreLoggedAndChangeNothing) {
    start_in(0);
    scenes->load(9);
    scenes->load(-1);
    scenes->load("Level 9");
    frame();
    EXPECT_THAT(engine.log().texts(LogLevel::error),
                ElementsAre("Scene index 9 is not in the build list (6 scenes)",
                            "Scene index -1 is not in the build list (6 scenes)", "No scene \"Level 9\" in the build list"));
    EXPECT_EQ(scenes->active_index(), 0);
    EXPECT_NE(world.find("MenuRoot"), nullptr);
    EXPECT_FALSE(scenes->fatal_error());
}

TEST_F(Scenes, ReloadLoadsTheActiveSceneAfresh) {
    // With no active scene this is only a warning. start_in then clears it from the log.
    scenes->reload();
    EXPECT_THAT(engine.log().texts(LogLevel::warning), ElementsAre("Nothing to reload: no scene is loaded"));
    start_in(1);
    // The reloaded scene has a root of the same name, so only the emptied Ref proves that the old
    // object went and a new one was made.
    Ref<GameObject> old_root(world.find("L1"));
    scenes->reload();
    frame();
    EXPECT_FALSE(old_root);
    EXPECT_NE(world.find("L1"), nullptr);
    EXPECT_EQ(scenes->active_index(), 1);
    EXPECT_THAT(trace(), ElementsAre("L1.on_destroy", "L1.awake", "L1.on_enable", "L1.start"));
}

/// Notes the scene manager's load count in its awake.
class LoadCountProbe : public Behaviour {
public:
    // Runs while the new scene is waking, so it records whether the count has already been raised
    // at that point.
    void awake() override {
        engine().shared<TraceLog>().lines.push_back(
            "awake in load " + std::to_string(engine().system<SceneManager>()->load_count()));
    }
    static void describe(TypeBuilder<LoadCountProbe>&) {}
};

TEST_F(Scenes, EachSwitchCountsOnceBeforeTheNewSceneWakesAndARefusedOneNotAtAll) {
    engine.types().add<LoadCountProbe>("LoadCountProbe");
    folder.write("scenes/level1.json",
                 R"({"scene": "Mission 1", "objects": [{"name": "L1", "components": [{"type": "LoadCountProbe"}]}]})");
    EXPECT_EQ(scenes->load_count(), 0);
    // This load makes the count 1, and start_in wipes its "awake in load 1" line. The reload makes
    // it 2, the two refused loads leave it there, and the final load makes it 3.
    start_in(1);
    EXPECT_EQ(scenes->load_count(), 1);
    scenes->reload();
    frame();
    scenes->load(2);  // a broken file: refused
    frame();
    scenes->load(3);  // no file
    frame();
    EXPECT_EQ(scenes->load_count(), 2);
    scenes->load(1);
    frame();
    EXPECT_EQ(scenes->load_count(), 3);
    EXPECT_THAT(trace(), ElementsAre("awake in load 2", "awake in load 3"));
}

TEST_F(Scenes, AFailingSceneIsLoggedAndTheCurrentOneStays) {
    start_in(0);
    Ref<GameObject> menu_root(world.find("MenuRoot"));
    // Two kinds of failure in turn: a file that is read but rejected, then a file that does not
    // exist. Neither may touch the running menu, so no on_destroy appears in the trace.
    scenes->load(2);
    frame();
    scenes->load(3);
    frame();
    EXPECT_THAT(engine.log().texts(LogLevel::error),
                ElementsAre("content/scenes/level2.json: /objects/0/size: unknown member \"size\"",
                            "missing asset \"scenes/level3\" (no file content/scenes/level3.json)"));
    EXPECT_TRUE(menu_root);
    EXPECT_EQ(scenes->active_index(), 0);
    EXPECT_EQ(scenes->active_name(), "Menu");
    EXPECT_TRUE(trace().empty()) << "the current scene saw no unload";
    EXPECT_FALSE(scenes->fatal_error());
}

// Pairs a kind of unreadable entry, put where a JSON file should be, with the reason expected for
// it. The build list test shares this type and writes its reasons without a placeholder.
struct UnusableScene {
    ContentFolder::NotAFile what;
    std::string reason;  // for asset "scenes/<x>"; <x> stands for the scene's name
};

// Each kind of entry is tried three ways: by index, by asset name outside the build list, and as a
// background load. All three must give the same reason and leave the menu running.
TEST(SceneFiles, ASceneFileThatIsThereButIsNoFileToReadIsReportedForWhatItIs) {
    using NotAFile = ContentFolder::NotAFile;
    const std::vector<UnusableScene> cases = {
        {NotAFile::folder, "asset \"scenes/<x>\" is not a file (content/scenes/<x>.json)"},
        {NotAFile::fifo, "asset \"scenes/<x>\" is not a regular file (content/scenes/<x>.json)"},
        {NotAFile::outside_link, "asset \"scenes/<x>\" leads outside the content folder"},
        {NotAFile::link_loop, "asset \"scenes/<x>\" leads into a symbolic link loop (content/scenes/<x>.json)"},
    };
    // Takes the text by value and replaces every <x>, because some reasons hold it twice. For
    // "listed" the folder case becomes: asset "scenes/listed" is not a file
    // (content/scenes/listed.json).
    auto reason_for = [](std::string reason, const std::string& name) {
        for (std::size_t at; (at = reason.find("<x>")) != std::string::npos;) reason.replace(at, 3, name);
        return reason;
    };
    for (const UnusableScene& c : cases) {
        SCOPED_TRACE(c.reason);
        ContentFolder folder;
        folder.write("scenes/build.json", R"({"scenes": ["scenes/menu", "scenes/listed"]})");
        folder.write("scenes/menu.json", scene_text("Menu", "MenuRoot"));
        folder.place("scenes/listed.json", c.what);
        folder.place("scenes/unlisted.json", c.what);
        Engine engine;
        register_test_types(engine);
        auto& scenes = engine.add_system<SceneManager>(engine, folder.root());
        scenes.load(0);
        engine.run_frame(1.0 / 60.0);
        engine.log().clear();

        scenes.load(1);
        engine.run_frame(1.0 / 60.0);
        scenes.load("scenes/unlisted");
        engine.run_frame(1.0 / 60.0);
        auto background = scenes.load_async(1);
        engine.run_frame(1.0 / 60.0);
        EXPECT_THAT(engine.log().texts(LogLevel::error),
                    ElementsAre(reason_for(c.reason, "listed"), reason_for(c.reason, "unlisted"),
                                reason_for(c.reason, "listed")));
        // The operation carries the same text that went to the log, so a caller can show the
        // reason without reading the log.
        EXPECT_EQ(background->error(), reason_for(c.reason, "listed"));
        EXPECT_EQ(scenes.active_name(), "Menu");
        EXPECT_NE(engine.world().find("MenuRoot"), nullptr);
        EXPECT_FALSE(scenes.fatal_error());
    }
}

TEST_F(Scenes, ASceneOverTheObjectLimitIsRefusedAndTheCurrentOneStays) {
    std::string objects = R"({"name": "First"})";
    // Together with "First" this makes one object more than the limit, so the extra one has index
    // 100000, the index named in the error. The expected text spells the limit out and must change
    // along with max_objects_per_load.
    for (std::size_t i = 1; i <= max_objects_per_load; ++i) objects += R"(,{"name": "More"})";
    folder.write("scenes/survival.json", R"({"scene": "Survival", "objects": [)" + objects + "]}");
    start_in(0);
    scenes->load(4);
    frame();
    EXPECT_THAT(engine.log().texts(LogLevel::error),
                ElementsAre("content/scenes/survival.json: /objects/100000: too many objects: one load may create at "
                            "most 100000, templates it copies included"));
    EXPECT_EQ(scenes->active_name(), "Menu");
    // Only MenuRoot remains: the refused scene leaves none of its objects behind.
    EXPECT_EQ(world.object_count(), 1u);
    EXPECT_TRUE(trace().empty()) << "the current scene saw no unload";
}

// With no scene running there is nothing to fall back on, so the menu's failure is fatal here. The
// same broken text at index 2 is only logged, as the next test shows.
TEST_F(Scenes, AMenuThatCannotLoadAtStartIsFatal) {
    folder.write("scenes/menu.json", broken_level);
    scenes->load(0);
    frame();
    EXPECT_TRUE(scenes->fatal_error());
    EXPECT_EQ(scenes->fatal_message(), "content/scenes/menu.json: /objects/0/size: unknown member \"size\"");
}

TEST_F(Scenes, OtherScenesFailingAtStartAreNotFatal) {
    scenes->load(2);
    frame();
    EXPECT_FALSE(scenes->fatal_error());
    EXPECT_EQ(engine.log().count(LogLevel::error), 1u);
}

// The list is read when the manager is added, so the error is there before any frame runs. Errors
// in the content name the member by its path, such as /scenes/1 for the second entry. The
// truncated text is 12 characters long, so its error is at column 13.
TEST(SceneBuildList, AMissingOrBrokenBuildListIsFatal) {
    struct Case {
        const char* text;  // nullptr: no file
        const char* message;
    };
    const Case cases[] = {
        {nullptr, "content/scenes/build.json: missing asset \"scenes/build\" (no file content/scenes/build.json)"},
        {R"({"scenes": ["scenes/menu", 3]})", "content/scenes/build.json: /scenes/1: expected an asset name, found an integer"},
        {R"({"scenes": ["../menu"]})",
         "content/scenes/build.json: /scenes/0: asset name \"../menu\" steps out of its folder with \"..\""},
        {R"({"levels": []})", "content/scenes/build.json: /levels: unknown member \"levels\""},
        {R"({"scenes": "menu"})", "content/scenes/build.json: /scenes: expected a list, found a string"},
        {R"({"scenes": [)", "content/scenes/build.json: line 1, column 13: syntax error while parsing value - unexpected "
                            "end of input; expected '[', '{', or a literal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ContentFolder folder;
        if (c.text) folder.write("scenes/build.json", c.text);
        Engine engine;
        auto& scenes = engine.add_system<SceneManager>(engine, folder.root());
        EXPECT_TRUE(scenes.fatal_error());
        EXPECT_EQ(scenes.fatal_message(), c.message);
        EXPECT_THAT(engine.log().texts(LogLevel::error), ElementsAre(c.message));
        EXPECT_EQ(scenes.scene_count(), 0);
        // The list is empty, so this load cannot succeed either, but its failure must not
        // overwrite the first message.
        scenes.load(0);
        EXPECT_EQ(scenes.fatal_message(), c.message) << "the first cause is the one reported";
    }
}

TEST(SceneBuildList, ABuildListThatIsNoFileToReadIsFatalWithItsReason) {
    using NotAFile = ContentFolder::NotAFile;
    const std::vector<UnusableScene> cases = {
        {NotAFile::folder, "asset \"scenes/build\" is not a file (content/scenes/build.json)"},
        {NotAFile::fifo, "asset \"scenes/build\" is not a regular file (content/scenes/build.json)"},
        {NotAFile::outside_link, "asset \"scenes/build\" leads outside the content folder"},
        {NotAFile::link_loop, "asset \"scenes/build\" leads into a symbolic link loop (content/scenes/build.json)"},
    };
    for (const UnusableScene& c : cases) {
        SCOPED_TRACE(c.reason);
        ContentFolder folder;
        // Has to be in place before the manager is added, because that is when the list is read.
        folder.place("scenes/build.json", c.what);
        Engine engine;
        auto& scenes = engine.add_system<SceneManager>(engine, folder.root());
        // The manager puts the build list's path in front of the reason, so even the outside_link
        // reason, which has no path of its own, names the file.
        EXPECT_EQ(scenes.fatal_message(), "content/scenes/build.json: " + c.reason);
    }
}

// The fixture never changes the mode, so deterministic is the default. The load is not done when
// load_async returns, yet one frame always completes it, which is why the other background tests
// can count frames.
TEST_F(Scenes, ABackgroundLoadInDeterministicModeSwapsAtTheFirstFrameBoundary) {
    start_in(0);
    auto operation = scenes->load_async(1);
    EXPECT_FALSE(operation->is_done());
    EXPECT_LT(operation->progress(), 1.0f);
    EXPECT_EQ(scenes->active_index(), 0);
    frame();
    EXPECT_TRUE(operation->is_done());
    EXPECT_TRUE(operation->succeeded());
    EXPECT_EQ(operation->progress(), 1.0f);
    EXPECT_EQ(scenes->active_index(), 1);
    EXPECT_THAT(trace(), ElementsAre("MenuRoot.on_destroy", "L1.awake", "L1.on_enable", "L1.start"));
}

TEST_F(Scenes, ABackgroundLoadWaitsForActivationToBeAllowed) {
    start_in(0);
    auto operation = scenes->load_async("Survival");
    // Set before the first frame, which would otherwise make the switch. Progress then holds at
    // 0.9 for as long as this stays false, and the first frame after it is set back finishes the
    // load.
    operation->allow_activation = false;
    engine.run_frames(3);
    EXPECT_FALSE(operation->is_done());
    EXPECT_EQ(operation->progress(), 0.9f) << "parsed, waiting";
    EXPECT_EQ(scenes->active_index(), 0);
    operation->allow_activation = true;
    frame();
    EXPECT_TRUE(operation->succeeded());
    EXPECT_EQ(scenes->active_index(), 4);
}

TEST_F(Scenes, ALaterRequestReplacesAPendingOne) {
    start_in(0);
    auto first = scenes->load_async(1);
    scenes->load(4);
    // The replaced operation ends at once as failed, before any frame, so nobody waits on it
    // forever. The replacement is not logged; only the scene that did load appears there.
    EXPECT_TRUE(first->is_done());
    EXPECT_FALSE(first->succeeded());
    EXPECT_EQ(first->error(), "replaced by a later request for scene \"scenes/survival\"");
    frame();
    EXPECT_EQ(scenes->active_index(), 4);
    EXPECT_THAT(engine.log().texts(), ElementsAre("Loaded scene 'Survival' (index 4)"));
}

TEST_F(Scenes, AFailedBackgroundLoadSaysWhyAndKeepsTheScene) {
    start_in(0);
    auto broken = scenes->load_async(2);
    frame();
    EXPECT_TRUE(broken->is_done());
    EXPECT_FALSE(broken->succeeded());
    EXPECT_EQ(broken->error(), "content/scenes/level2.json: /objects/0/size: unknown member \"size\"");
    auto unknown = scenes->load_async("Nowhere");
    // An unknown name still returns an operation, already finished and holding the error. The
    // broken file above needed a frame to fail, because its content had to be read first.
    EXPECT_TRUE(unknown->is_done());
    EXPECT_EQ(unknown->error(), "No scene \"Nowhere\" in the build list");
    EXPECT_EQ(scenes->active_index(), 0);
}

TEST_F(Scenes, WithoutDeterministicModeABackgroundLoadSwapsOnceParsed) {
    start_in(0);
    scenes->set_deterministic(false);
    auto operation = scenes->load_async(1);
    // The number of frames is not fixed in this mode, so the loop polls and sleeps 1 ms between
    // tries. The limit of 5000 makes a load that never finishes fail the test instead of hanging
    // it.
    for (int i = 0; i < 5000 && !operation->is_done(); ++i) {
        frame();
        if (!operation->is_done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(operation->succeeded());
    EXPECT_EQ(scenes->active_index(), 1);
}

// Covers both a switch to another scene and a reload of the same one; neither may reset the shared
// value.
TEST_F(Scenes, ClassWideValuesSurviveSceneLoads) {
    start_in(0);
    engine.shared<Score>().points = 150;
    scenes->load(1);
    frame();
    scenes->reload();
    frame();
    EXPECT_EQ(engine.shared<Score>().points, 150);
}

TEST_F(Scenes, TheActiveScenesSettingsAreAvailable) {
    folder.write("scenes/survival.json", R"({"scene": "Survival", "settings": {"navigation": {"cell_size": 0.3}}})");
    start_in(4);
    EXPECT_EQ(scenes->active_settings()["navigation"]["cell_size"], 0.3);
    start_in(1);
    // Level1 has no settings, so null here shows that the previous scene's settings do not linger.
    EXPECT_TRUE(scenes->active_settings().is_null());
}

// Index 0 matters because a menu that cannot load at start is a fatal error. This test uses the
// real content folder, not one written for the test.
TEST(ShippedContent, TheBuildListStartsWithTheFrontEndMenu) {
    // The shipped menu is made of the game's behaviours, so loading it is tried by the game's
    // tests (tests/game/ui, ShippedMenu); the engine's standard set-up reads the build list.
    Engine engine;
    install_engine_services(engine, {.content_root = RG_TEST_CONTENT_DIR});
    auto& scenes = *engine.system<SceneManager>();
    ASSERT_FALSE(scenes.fatal_error()) << scenes.fatal_message();
    EXPECT_EQ(scenes.scene_asset(0), "scenes/menu");
}

}  // namespace
}  // namespace rg::test
