// Content files naming animation assets: an Animator's controller and a ClipPlayer's clips
// load when the scene or template is read, are shared by every object naming them, and a
// missing or broken asset refuses the content file at the field.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/animation.hpp"
#include "engine/content/content_library.hpp"
#include "engine/content/content_test_support.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/object/world.hpp"

namespace rg::test {
namespace {

constexpr const char* bobber_scene = R"({"scene": "Yard", "objects": [
    {"name": "Bobber", "components": [{"type": "Animator", "controller": "anim/test/Bob"}],
     "children": [{"name": "Body"}]}]})";

/// A scratch content folder holding a copy of the shipped anim/ folder, an engine whose
/// animation system and content library both read it.
struct AnimContent : ::testing::Test {
    // The order of these members matters: content is built from engine and folder.root(), so both
    // must be declared above it. The engine owns the AnimationSystem; animation only points to it
    // and is filled in by the constructor.
    ContentFolder folder;
    Engine engine;
    AnimationSystem* animation = nullptr;
    ContentLibrary content{engine, folder.root()};

    AnimContent() {
        register_anim_types(engine.types());
        animation = &engine.add_system<AnimationSystem>(engine, folder.root());
        // Tests overwrite and add files, so they work on a copy of the shipped assets. Copying
        // after the system and the library exist is fine because assets are read when something
        // names them.
        std::filesystem::copy(std::filesystem::path(RG_TEST_CONTENT_DIR) / "anim", folder.root() / "anim",
                              std::filesystem::copy_options::recursive);
    }
    // The scene comes from the text; the path is the label that error messages start with, so the
    // expected errors repeat it.
    SceneLoadResult load(const std::string& text) { return content.load_scene_text(text, "content/scenes/Yard.json"); }
    // Asks the library for the controller by name and returns a borrowed pointer. Tests compare it
    // by address, which proves that objects share one asset and do not hold equal copies.
    const AnimatorController* bob_controller() { return animation->library().controller("anim/test/Bob").asset.get(); }
};

TEST_F(AnimContent, ASceneAnimatorRunsTheControllerItNamesAndWritesItsNameBack) {
    SceneLoadResult loaded = load(bobber_scene);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    // adopt takes the root out of the load result, so from here on the object is reached through
    // the returned reference and not through loaded.scene.roots.
    GameObject& bobber = engine.world().adopt(std::move(loaded.scene.roots[0]));
    Animator& animator = *bobber.get<Animator>();
    EXPECT_EQ(animator.controller(), bob_controller());
    const FieldInfo* field = animator.type_info()->field("controller");
    ASSERT_NE(field, nullptr);
    // The component holds a controller pointer, yet the field must write the asset name, so that
    // saved content names the same file it was read from.
    EXPECT_EQ(field->access->write(animator), "anim/test/Bob");

    const Transform& body = *bobber.transform().find("Body");
    engine.run_frames(10);
    EXPECT_EQ(animator.current_state_name(), "Still");
    EXPECT_EQ(body.local_position().y, 0.0f);

    animator.set_bool("Bobbing", true);
    engine.run_frames(30);  // half a second into the bob, past the cross-fade
    EXPECT_EQ(animator.current_state_name(), "Bobbing");
    EXPECT_GT(body.local_position().y, 0.1f);
    EXPECT_LE(body.local_position().y, 0.2f);
}

TEST_F(AnimContent, ClonesOfATemplateShareItsControllerAndClips) {
    folder.write("Prefabs/Bobber.json", R"({"template": "Prefabs/Bobber", "root": {"name": "Bobber",
        "components": [{"type": "Animator", "controller": "anim/test/Bob"},
                       {"type": "ClipPlayer", "clips": ["anim/test/Bob"], "autoplay": "anim/test/Bob"}],
        "children": [{"name": "Body"}]}})");
    const TemplateLookup prototype = content.get_template("Prefabs/Bobber");
    ASSERT_TRUE(prototype.ok()) << prototype.error;
    GameObject& first = instantiate(*prototype.root);
    GameObject& second = instantiate(*prototype.root);
    EXPECT_EQ(first.get<Animator>()->controller(), bob_controller());
    EXPECT_EQ(second.get<Animator>()->controller(), bob_controller());
    // Two clones and the direct lookups in bob_controller have asked for this name by now, so a
    // count of one shows that repeated requests reuse the loaded controller.
    EXPECT_EQ(animation->library().controller_count(), 1u);
    EXPECT_EQ(animation->library().clip_count(), 1u) << "the ClipPlayer's clip is the controller's";

    engine.run_frames(15);  // the ClipPlayers autoplay the bob on both clones
    EXPECT_GT(first.transform().find("Body")->local_position().y, 0.0f);
    // Exact equality is fair here: both clones play the same clip from the same frame on, so they
    // evaluate the same curve at the same time.
    EXPECT_EQ(second.transform().find("Body")->local_position().y, first.transform().find("Body")->local_position().y);
}

// The component text is pasted into a one-object scene, and error is the complete message
// expected, not a part of it.
struct RefusedScene {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // relative path, text
    std::string component;
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name; without it a
// failing case would be shown as a dump of bytes.
void PrintTo(const RefusedScene& c, std::ostream* os) { *os << c.name; }

class AnimContentRefuses : public AnimContent, public ::testing::WithParamInterface<RefusedScene> {};

TEST_P(AnimContentRefuses, TheSceneWithOneMessageAtTheField) {
    const RefusedScene& c = GetParam();
    for (const auto& [path, text] : c.files) folder.write(path, text);
    std::filesystem::create_directories(folder.outside() / "elsewhere");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the load. Its folder has to be created first, as ofstream does not create directories.
    std::ofstream(folder.outside() / "elsewhere" / "Out.controller.json") << R"({"controller": "anim/Out", "layers": []})";
    // The name anim/Out contains no "..", so checking the name alone would let it through; the
    // refusal has to come from where the link leads.
    std::filesystem::create_symlink(folder.outside() / "elsewhere" / "Out.controller.json",
                                    folder.root() / "anim" / "Out.controller.json");

    const SceneLoadResult loaded =
        load(R"({"scene": "Yard", "objects": [{"name": "Bobber", "components": [)" + c.component + "]}]}");
    EXPECT_EQ(loaded.error, c.error);
    EXPECT_TRUE(loaded.scene.roots.empty());
    EXPECT_EQ(animation->library().controller_count(), 0u) << "nothing kept for a refused controller";
}

constexpr const char* at_controller = "content/scenes/Yard.json: /objects/0/components/0/controller: ";

// BrokenClip shows how messages nest: the scene field, then the place in the controller file, then
// the place in the clip file, each with its own path. MissingPlayerClip spells out its prefix
// because the field is clips, and "item 1" counts from zero: the first clip in that list is good.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimContentRefuses,
    ::testing::Values(
        RefusedScene{"MissingController", {}, R"({"type": "Animator", "controller": "anim/None"})",
                     std::string(at_controller) + R"(missing asset "anim/None" (no file content/anim/None.controller.json))"},
        RefusedScene{"BrokenClip",
                     {{"anim/Bad.clip.json", R"({"clip": "anim/Bad", "length": 0})"},
                      {"anim/Bad.controller.json", R"({"controller": "anim/Bad", "layers": [{"name": "Base", "states": [{"name": "S", "clip": "anim/Bad"}]}]})"}},
                     R"({"type": "Animator", "controller": "anim/Bad"})",
                     std::string(at_controller) +
                         "content/anim/Bad.controller.json: /layers/0/states/0/clip: content/anim/Bad.clip.json: /length: must be above 0.0"},
        RefusedScene{"NameLeavesTheFolder", {}, R"({"type": "Animator", "controller": "../elsewhere/Out"})",
                     std::string(at_controller) + R"(asset name "../elsewhere/Out" steps out of its folder with "..")"},
        RefusedScene{"LinkLeadsOutOfTheFolder", {}, R"({"type": "Animator", "controller": "anim/Out"})",
                     std::string(at_controller) + R"(asset "anim/Out" leads outside the content folder)"},
        RefusedScene{"NotAName", {}, R"({"type": "Animator", "controller": 3})",
                     std::string(at_controller) + "expected an animator controller's asset name or null, found an integer"},
        RefusedScene{"MissingPlayerClip", {}, R"({"type": "ClipPlayer", "clips": ["anim/test/Bob", "anim/None"]})",
                     R"(content/scenes/Yard.json: /objects/0/components/0/clips: item 1: missing asset "anim/None" (no file content/anim/None.clip.json))"}),
    [](const ::testing::TestParamInfo<RefusedScene>& case_info) { return std::string(case_info.param.name); });

TEST_F(AnimContent, ASceneRefusedForABrokenClipLoadsOnceTheClipIsFixed) {
    const std::string bob_clip = folder.root() / "anim/test/Bob.clip.json";
    // This replaces the scratch copy with a clip whose loop is a string. The same library later
    // loads the repaired file, so a failed load must not be remembered under the asset name.
    folder.write("anim/test/Bob.clip.json", R"({"clip": "anim/test/Bob", "length": 1, "loop": "yes"})");
    EXPECT_EQ(load(bobber_scene).error,
              std::string(at_controller) + "content/anim/test/Bob.controller.json: /layers/0/states/1/clip: "
                                           "content/anim/test/Bob.clip.json: /loop: expected true or false, found a string");

    // The broken file is still there, and copy_file reports an error for an existing target unless
    // overwrite_existing is given.
    std::filesystem::copy_file(std::filesystem::path(RG_TEST_CONTENT_DIR) / "anim/test/Bob.clip.json", bob_clip,
                               std::filesystem::copy_options::overwrite_existing);
    const SceneLoadResult loaded = load(bobber_scene);
    ASSERT_TRUE(loaded.ok()) << loaded.error;
    EXPECT_EQ(loaded.scene.roots[0]->get<Animator>()->controller(), bob_controller());
}

// This does not use AnimContent, whose constructor adds an AnimationSystem with a content folder;
// here the system is left out, or added without a folder.
TEST(AnimContentSetUp, NamesAreRefusedWithAReasonWhenNothingCanLoadThem) {
    ContentFolder folder;
    struct Case {
        bool add_system;
        std::string error;
    };
    const Case cases[] = {
        {false, R"(content/scenes/Yard.json: /objects/0/components/0/controller: animator controller "anim/test/Bob" cannot be loaded: the engine has no AnimationSystem)"},
        {true, R"(content/scenes/Yard.json: /objects/0/components/0/controller: animation asset "anim/test/Bob" cannot be loaded: the AnimationSystem has no content folder)"},
    };
    for (const Case& c : cases) {
        Engine engine;
        register_anim_types(engine.types());
        if (c.add_system) engine.add_system<AnimationSystem>(engine);
        // The content library does get a real folder in both cases, so the expected errors come
        // from the animation side alone. Each case has its own engine, so no system carries over.
        ContentLibrary content(engine, RG_TEST_CONTENT_DIR);
        EXPECT_EQ(content.load_scene_text(bobber_scene, "content/scenes/Yard.json").error, c.error);
    }
}

}  // namespace
}  // namespace rg::test
