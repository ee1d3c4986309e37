/*
 * Loads scenes written as JSON and checks the objects, components, references and settings that
 * come out. Loading builds detached objects and runs no hooks; they come to life when their roots
 * are moved into the world, and their start hooks run with the next frame. A field type defined
 * here, with its own codec, shows how an asset name is checked against the content folder while a
 * scene is read. Most tests go through the fixture's load helper, and those that expect an error
 * call the library directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "content_test_support.hpp"
#include "engine/content/content_library.hpp"
#include "engine/object/world.hpp"

namespace rg::test {

/// A sound clip named by asset, the way an audio component will name its clips.
struct ClipName {
    std::string asset;
};

}  // namespace rg::test

// A specialization must be declared in a namespace that encloses the primary template, which is
// why rg::test is closed above and reopened below. It also has to come before Speaker, whose
// describe needs the codec for its clip field.
template <>
struct rg::FieldCodec<rg::test::ClipName> {
    static std::string type_name() { return "sound"; }
    // Returns an empty string on success, otherwise the reason, and the loader puts the file and
    // the field's path in front of it.
    static std::string read(const json& j, rg::test::ClipName& v, FieldReadContext& ctx) {
        // This test has to come first, because get<std::string>() throws on any other kind of JSON
        // value.
        if (!j.is_string()) return "expected an asset name";
        v.asset = j.get<std::string>();
        // The name is written without its extension, which is supplied here: Sounds/Shot is looked
        // up as content/Sounds/Shot.wav. The name has already been stored by now, even if the
        // check fails.
        return ctx.check_asset(v.asset, ".wav");
    }
    static json write(const rg::test::ClipName& v) { return v.asset; }
    // Nothing to do when cloning, as a name holds no reference to an object.
    static void remap(rg::test::ClipName&, const ObjectRemap&) {}
};

namespace rg::test {
namespace {

using ::testing::ElementsAre;

class Speaker : public Component {
public:
    ClipName clip;
    static void describe(TypeBuilder<Speaker>& t) { t.field("clip", &Speaker::clip); }
};

// folder and engine come before library because its initializer uses both.
struct SceneFile : ::testing::Test {
    ContentFolder folder;
    Engine engine;
    ContentLibrary library{engine, folder.root()};

    SceneFile() { register_test_types(engine); }

    // For scenes that are expected to load. It uses EXPECT because gtest's ASSERT macros cannot be
    // used in a function that returns a value, so after a failure the caller still goes on with
    // whatever scene came back.
    LoadedScene load(const std::string& text) {
        SceneLoadResult result = library.load_scene_text(text, "content/scenes/test.json");
        EXPECT_TRUE(result.ok()) << result.error;
        return std::move(result.scene);
    }
    // Returns the engine's own list and not a copy, so clearing it through this call really
    // empties it.
    std::vector<std::string>& trace() { return engine.shared<TraceLog>().lines; }
};

// The tolerance absorbs rounding from turning angles into rotations and back.
void expect_near(const glm::vec3& actual, const glm::vec3& wanted) {
    EXPECT_NEAR(actual.x, wanted.x, 1e-4f);
    EXPECT_NEAR(actual.y, wanted.y, 1e-4f);
    EXPECT_NEAR(actual.z, wanted.z, 1e-4f);
}

TEST_F(SceneFile, ObjectsHierarchyAndPlacementAreBuiltAsWritten) {
    LoadedScene scene = load(R"({
        // Comments are allowed anywhere, /* of both kinds */
        "scene": "Yard",
        "objects": [
            {"name": "Ground", "tag": "Floor", "layer": "Glass",
             "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
             "children": [
                 {"name": "Post", "layer": 4, "position": [0, 1, 0]},
                 {"name": "Lamp", "active": false, "children": [{"name": "Bulb"}]}
             ]},
            {"name": "Sky", "layer": "Enemy"}
        ]
    })");
    EXPECT_EQ(scene.name, "Yard");
    EXPECT_EQ(scene.file, "content/scenes/test.json");
    ASSERT_EQ(scene.roots.size(), 2u);
    GameObject& ground = *scene.roots[0];
    EXPECT_EQ(ground.name(), "Ground");
    EXPECT_EQ(ground.tag(), "Floor");
    // A layer may be written by name or by number: "Glass" is read as 10 and "Enemy" as 8, while
    // Post gives 4 directly.
    EXPECT_EQ(ground.layer(), 10);
    expect_near(ground.transform().local_position(), {1, 2, 3});
    expect_near(ground.transform().local_euler_angles(), {0, 90, 0});
    expect_near(ground.transform().local_scale(), {2, 2, 2});
    ASSERT_EQ(ground.child_count(), 2u);
    GameObject& post = ground.child(0);
    EXPECT_EQ(post.name(), "Post");
    EXPECT_EQ(post.tag(), "Untagged");
    EXPECT_EQ(post.layer(), 4);
    // The parent's scale of 2 doubles the local (0, 1, 0), and its turn about y leaves that axis
    // alone, so (1, 2, 3) + (0, 2, 0) = (1, 4, 3).
    expect_near(post.transform().position(), {1, 4, 3});  // scaled by the parent
    GameObject& lamp = ground.child(1);
    EXPECT_FALSE(lamp.active_self());
    // Bulb is not switched off itself; it is inactive through its parent Lamp.
    EXPECT_FALSE(lamp.child(0).active_in_hierarchy());
    EXPECT_EQ(scene.roots[1]->name(), "Sky");
    EXPECT_EQ(scene.roots[1]->layer(), 8);

    // Built, not placed: nothing is in the world yet.
    EXPECT_TRUE(ground.is_prototype());
    EXPECT_EQ(engine.world().object_count(), 0u);
}

TEST_F(SceneFile, ComponentsAreAddedInOrderWithTheirFieldValues) {
    LoadedScene scene = load(R"({"scene": "S", "objects": [{"name": "Wheel", "components": [
        {"type": "Spinner", "speed": 45.5, "count": 3, "clockwise": false, "label": "front", "offset": [1, 0, -1]},
        {"type": "Spinner", "enabled": false},
        {"type": "Marker", "value": 7, "enabled": true}
    ]}]})");
    GameObject& wheel = *scene.roots[0];
    ASSERT_EQ(wheel.component_count(), 3u);
    // A dynamic_cast to a reference throws if the type is wrong, so these casts also check that
    // each component sits at its written position.
    auto& first = dynamic_cast<Spinner&>(wheel.component(0));
    EXPECT_EQ(first.speed, 45.5f);
    EXPECT_EQ(first.count, 3);
    EXPECT_FALSE(first.clockwise);
    EXPECT_EQ(first.label, "front");
    expect_near(first.offset, {1, 0, -1});
    EXPECT_TRUE(first.enabled());
    EXPECT_EQ(first.type_name(), "Spinner");
    auto& second = dynamic_cast<Spinner&>(wheel.component(1));
    EXPECT_EQ(second.speed, 90.0f) << "unwritten fields keep their defaults";
    EXPECT_FALSE(second.enabled());
    EXPECT_EQ(dynamic_cast<Marker&>(wheel.component(2)).value, 7);
}

// The type of the field decides what a reference yields: the same written form gives an object for
// target, its Spinner for partner and its transform for pivot. Turret is written before Yard, so
// its references point forward to objects that come later in the text.
TEST_F(SceneFile, ReferencesResolveByPathByIdAndToTemplates) {
    folder.write("Prefabs/Crate.json", R"({"template": "Crate", "root": {"name": "Crate",
        "components": [{"type": "Spinner", "speed": 1}]}})");
    LoadedScene scene = load(R"({"scene": "S", "objects": [
        {"name": "Turret", "components": [{"type": "Spinner",
            "target": {"object": "Yard/Gate"},
            "partner": {"id": "gate"},
            "pivot": {"object": "Yard"},
            "targets": [{"id": "gate"}, null, {"template": "Prefabs/Crate"}, {"object": "Turret"}]},
            {"type": "Spinner", "partner": {"template": "Prefabs/Crate"}}]},
        {"name": "Yard", "children": [{"name": "Gate", "id": "gate", "components": [{"type": "Spinner"}]}]}
    ]})");
    GameObject& turret = *scene.roots[0];
    GameObject& yard = *scene.roots[1];
    GameObject& gate = yard.child(0);
    auto& spinner = dynamic_cast<Spinner&>(turret.component(0));
    EXPECT_EQ(spinner.target.get(), &gate);
    EXPECT_EQ(spinner.partner.get(), gate.get<Spinner>());
    EXPECT_EQ(spinner.pivot.get(), &yard.transform());
    ASSERT_EQ(spinner.targets.size(), 4u);
    EXPECT_EQ(spinner.targets[0].get(), &gate);
    // A written null keeps its place in the list as an empty reference, so the later items do not
    // shift.
    EXPECT_FALSE(spinner.targets[1]);
    TemplateLookup crate = library.get_template("Prefabs/Crate");
    ASSERT_TRUE(crate.ok()) << crate.error;
    // A template reference points at the library's own prototype and not at a copy, so asking for
    // the template again gives the same address.
    EXPECT_EQ(spinner.targets[2].get(), crate.root);
    EXPECT_TRUE(crate.root->is_prototype());
    EXPECT_EQ(spinner.targets[3].get(), &turret);
    EXPECT_EQ(dynamic_cast<Spinner&>(turret.component(1)).partner.get(), crate.root->get<Spinner>());
}

// A and B refer to each other, one by path and one by id. A sees B while B is still waiting to be
// adopted, so the references were resolved by the load and not by joining the world.
TEST_F(SceneFile, AdoptedRootsWakeInFileOrderWithTheirReferencesInPlace) {
    LoadedScene scene = load(R"({"scene": "S", "objects": [
        {"name": "A", "id": "first", "components": [{"type": "Tracer", "label": "A", "target": {"object": "B"}}],
         "children": [{"name": "A1", "components": [{"type": "Tracer", "label": "A1"}]},
                      {"name": "A2", "active": false, "components": [{"type": "Tracer", "label": "A2"}]}]},
        {"name": "B", "components": [{"type": "Tracer", "label": "B", "target": {"id": "first"}}]}
    ]})");
    EXPECT_TRUE(trace().empty()) << "loading runs no hooks";
    // Adopting takes ownership, so the entries in scene.roots are no longer usable after this
    // loop.
    for (auto& root : scene.roots) engine.world().adopt(std::move(root));
    EXPECT_THAT(trace(), ElementsAre("A.awake", "A.awake sees B", "A.on_enable", "A1.awake", "A1.on_enable",
                                     "B.awake", "B.awake sees A", "B.on_enable"));
    // Drops the waking lines so that what follows is from the frame alone. Start is not part of
    // adoption, and the inactive A2 gets none.
    trace().clear();
    engine.run_frame(1.0 / 60.0);
    EXPECT_THAT(trace(), ElementsAre("A.start", "A1.start", "B.start"));
}

// Settings are handed on as plain JSON without being interpreted. Both they and the list of
// objects may be left out, giving null and no roots.
TEST_F(SceneFile, SettingsAreKeptAsWritten) {
    LoadedScene scene = load(R"({"scene": "S", "settings": {"navigation": {"cell_size": 0.3, "agents": [1, 2]}}})");
    EXPECT_EQ(scene.settings, nlohmann::json::parse(R"({"navigation": {"cell_size": 0.3, "agents": [1, 2]}})"));
    EXPECT_TRUE(scene.roots.empty());
    EXPECT_TRUE(load(R"({"scene": "S"})").settings.is_null());
}

TEST_F(SceneFile, SceneFilesAreReadFromTheContentFolderByAssetName) {
    folder.write("scenes/level1.json", R"({"scene": "Mission 1", "objects": [{"name": "Start"}]})");
    SceneLoadResult result = library.load_scene("scenes/level1");
    ASSERT_TRUE(result.ok()) << result.error;
    // The scene's name comes from inside the file and need not match the file name.
    EXPECT_EQ(result.scene.name, "Mission 1");
    EXPECT_EQ(result.scene.file, "content/scenes/level1.json");
    EXPECT_EQ(library.load_scene("scenes/level9").error,
              "missing asset \"scenes/level9\" (no file content/scenes/level9.json)");
}

TEST_F(SceneFile, AssetNamesInFieldsAreCheckedAgainstTheContentFolder) {
    // The fixture does not register Speaker, so this must happen before the first scene that names
    // it.
    engine.types().add<Speaker>("Speaker");
    // Four bytes are no playable sound, but the load looks for the file and does not decode it.
    folder.write("Sounds/Shot.wav", "RIFF");
    // The clip is pasted between quotes without escaping, so it must not contain a quote or a
    // backslash.
    auto scene_with_clip = [](const std::string& clip) {
        return R"({"scene": "S", "objects": [{"name": "Radio", "components": [{"type": "Speaker", "clip": ")" + clip +
               R"("}]}]})";
    };
    LoadedScene scene = load(scene_with_clip("Sounds/Shot"));
    EXPECT_EQ(scene.roots[0]->get<Speaker>()->clip.asset, "Sounds/Shot");
    EXPECT_EQ(library.load_scene_text(scene_with_clip("Sounds/Bang"), "content/scenes/test.json").error,
              "content/scenes/test.json: /objects/0/components/0/clip: missing asset \"Sounds/Bang\" "
              "(no file content/Sounds/Bang.wav)");
    // The name is refused for its form, so the message speaks of ".." and not of a missing file.
    EXPECT_EQ(library.load_scene_text(scene_with_clip("../Shot"), "content/scenes/test.json").error,
              "content/scenes/test.json: /objects/0/components/0/clip: asset name \"../Shot\" steps out of its "
              "folder with \"..\"");
}

}  // namespace
}  // namespace rg::test
