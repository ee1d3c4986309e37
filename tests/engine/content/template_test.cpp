/*
 * Loads JSON templates and scenes through a ContentLibrary and checks the object trees that come
 * out, or the exact error text. A template is read from the folder once and kept as a prototype,
 * and each scene entry that names it gets its own deep copy. Overrides, edits and extra children
 * then change that copy, and references inside it are moved over to the copied objects. Loads run
 * in two ways: get_template reads files that a test has written, while the text loaders take the
 * JSON directly plus a path that shows up in their messages.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "content_test_support.hpp"
#include "engine/content/content_library.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/object/world.hpp"

namespace rg::test {
namespace {

// The members depend on each other in the order they are declared: the library is built from the
// engine and the folder's root, and on the way out it is destroyed before both. GoogleTest makes a
// new fixture for each test, so kept templates and written files do not carry over and the
// template counts below start from nothing.
struct Templates : ::testing::Test {
    ContentFolder folder;
    Engine engine;
    ContentLibrary library{engine, folder.root()};

    Templates() {
        // Component types are looked up by their name in the JSON, so Spinner and Marker have to
        // be registered before anything is loaded; an unregistered name is refused as an unknown
        // component type.
        register_test_types(engine);
        // A zombie whose spinner aims at its own head.
        folder.write("Prefabs/Zombie.json", R"({"template": "Zombie", "root": {
            "name": "Zombie", "tag": "Enemy", "layer": "Enemy",
            "components": [{"type": "Spinner", "speed": 10, "target": {"object": "Zombie/Head"}}, {"type": "Marker", "value": 1}],
            "children": [{"name": "Head", "position": [0, 1.8, 0]}]
        }})");
    }

    LoadedScene load(const std::string& text) {
        SceneLoadResult result = library.load_scene_text(text, "content/scenes/test.json");
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a scene. A failed load prints its error here and the test goes on
        // with whatever scene the result holds.
        EXPECT_TRUE(result.ok()) << result.error;
        return std::move(result.scene);
    }
    std::string error_of(const std::string& text) { return library.load_scene_text(text, "content/scenes/test.json").error; }
};

TEST_F(Templates, ATemplateIsReadOnceAndKept) {
    TemplateLookup first = library.get_template("Prefabs/Zombie");
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_TRUE(first.root->is_prototype());
    EXPECT_EQ(first.root->name(), "Zombie");
    EXPECT_TRUE(library.has_template("Prefabs/Zombie"));

    // The file now holds text that is not JSON, so a second read could not succeed. Getting the
    // same pointer back, and a scene that still loads, shows that both are served from the
    // prototype in memory.
    folder.write("Prefabs/Zombie.json", "not read again");
    TemplateLookup second = library.get_template("Prefabs/Zombie");
    EXPECT_EQ(second.root, first.root);
    LoadedScene scene = load(R"({"scene": "S", "objects": [{"template": "Prefabs/Zombie"}]})");
    EXPECT_EQ(scene.roots[0]->name(), "Zombie");
    // Copying into a scene adds no entry: the library counts templates, not their copies.
    EXPECT_EQ(library.template_count(), 1u);
}

TEST_F(Templates, ACopyInASceneIsADeepCopyWithItsOwnInternalReferences) {
    LoadedScene scene = load(R"({"scene": "S", "objects": [
        {"template": "Prefabs/Zombie", "name": "Z1"},
        {"template": "Prefabs/Zombie", "name": "Z2", "position": [5, 0, 0]}
    ]})");
    // Fetched after the scene was loaded, yet it is the same prototype the copies were made from,
    // because the library keeps the first one it reads.
    const GameObject& prototype = *library.get_template("Prefabs/Zombie").root;
    for (auto& copy : scene.roots) {
        SCOPED_TRACE(copy->name());
        EXPECT_NE(copy.get(), &prototype);
        EXPECT_EQ(copy->tag(), "Enemy");
        // The file gives the layer by name; the object reports it as a number.
        EXPECT_EQ(copy->layer(), 8);
        ASSERT_EQ(copy->child_count(), 1u);
        EXPECT_EQ(copy->get<Spinner>()->speed, 10.0f);
        // The template wrote this target as "Zombie/Head", but the copies are named Z1 and Z2. The
        // reference must therefore follow the copied object and not be looked up again by name, or
        // it would find nothing or stay on the prototype's head.
        EXPECT_EQ(copy->get<Spinner>()->target.get(), &copy->child(0)) << "aims at its own head";
        EXPECT_EQ(copy->get<Marker>()->value, 1);
    }
    EXPECT_EQ(scene.roots[1]->transform().local_position(), glm::vec3(5, 0, 0));
    EXPECT_EQ(prototype.get<Spinner>()->target.get(), &prototype.child(0)) << "the prototype keeps its own";
}

TEST_F(Templates, OverridesMergeIntoTheTemplatesComponentsAndExtraChildrenAreAdded) {
    // Component entries are matched to the template's components by type and in order. The first
    // Spinner entry merges into the template's only Spinner, the second finds none left and is
    // added, and the Marker entry merges, which makes 2 + 1 = 3 components. The id "boss" gives
    // the new Hat a way to refer to the root of the copy it is added to.
    LoadedScene scene = load(R"({"scene": "S", "objects": [
        {"template": "Prefabs/Zombie", "id": "boss", "tag": "Boss", "active": false, "scale": [2, 2, 2],
         "components": [{"type": "Spinner", "speed": 99, "enabled": false},
                        {"type": "Spinner", "speed": 5},
                        {"type": "Marker", "value": 4}],
         "children": [{"name": "Hat", "components": [{"type": "Spinner", "target": {"id": "boss"}}]}]}
    ]})");
    GameObject& boss = *scene.roots[0];
    EXPECT_EQ(boss.name(), "Zombie") << "a copy keeps the template's name unless given one";
    EXPECT_EQ(boss.tag(), "Boss");
    EXPECT_FALSE(boss.active_self());
    EXPECT_EQ(boss.transform().local_scale(), glm::vec3(2, 2, 2));
    auto spinners = boss.get_all<Spinner>();
    ASSERT_EQ(spinners.size(), 2u) << "one merged, one added";
    EXPECT_EQ(spinners[0]->speed, 99.0f);
    EXPECT_FALSE(spinners[0]->enabled());
    // The first Spinner entry writes only speed and enabled, so the target still comes from the
    // template, moved over to this copy's head.
    EXPECT_EQ(spinners[0]->target.get(), &boss.child(0)) << "unwritten fields keep the template's values";
    EXPECT_EQ(spinners[1]->speed, 5.0f);
    EXPECT_EQ(boss.component_count(), 3u);
    EXPECT_EQ(boss.get<Marker>()->value, 4);
    // The template's own children come first and extra ones follow, so Head stays at index 0 and
    // Hat gets index 1.
    ASSERT_EQ(boss.child_count(), 2u);
    EXPECT_EQ(boss.child(1).name(), "Hat");
    EXPECT_EQ(boss.child(1).get<Spinner>()->target.get(), &boss);

    // The same fields that were overridden above are read from the prototype. If a merge wrote
    // through to it, later copies would start out with the boss's values.
    const GameObject& prototype = *library.get_template("Prefabs/Zombie").root;
    EXPECT_EQ(prototype.get<Spinner>()->speed, 10.0f) << "overrides leave the prototype alone";
    EXPECT_EQ(prototype.child_count(), 1u);
    EXPECT_TRUE(prototype.active_self());
}

TEST_F(Templates, PathsInASceneReachIntoCopies) {
    LoadedScene scene = load(R"({"scene": "S", "objects": [
        {"template": "Prefabs/Zombie", "name": "Walker"},
        {"name": "Sniper", "components": [{"type": "Spinner", "target": {"object": "Walker/Head"}}]}
    ]})");
    // A path written in the scene starts from the name the copy has there, "Walker", and goes on
    // with the child names that came from the template.
    EXPECT_EQ(scene.roots[1]->get<Spinner>()->target.get(), &scene.roots[0]->child(0));
}

TEST_F(Templates, EditsChangeObjectsInsideACopyAndTheirReferencesPointIntoTheScene) {
    folder.write("Prefabs/Squad.json", R"({"template": "Squad", "root": {
        "name": "Squad", "children": [
            {"name": "Leader", "components": [{"type": "Spinner", "speed": 1, "target": {"object": "Squad"}}],
             "children": [{"name": "Radio", "components": [{"type": "Marker", "value": 1}]}]}]
    }})");
    // The keys of "edits" are paths below the root of the copy, without the root's own name:
    // "Leader/Radio", not "Alpha/Leader/Radio". An edit takes the same kind of members as a scene
    // object, so it can set a tag, merge components and add children deep inside the copy.
    LoadedScene scene = load(R"({"scene": "S", "objects": [
        {"name": "Beacon"},
        {"template": "Prefabs/Squad", "name": "Alpha",
         "edits": {"Leader": {"tag": "Boss", "components": [{"type": "Spinner", "target": {"object": "Beacon"}}]},
                   "Leader/Radio": {"active": false, "components": [{"type": "Marker", "value": 7}],
                                    "children": [{"name": "Antenna"}]}}},
        {"template": "Prefabs/Squad", "name": "Bravo"}
    ]})");
    GameObject& alpha = *scene.roots[1];
    GameObject& leader = alpha.child(0);
    GameObject& radio = leader.child(0);
    EXPECT_EQ(leader.tag(), "Boss");
    EXPECT_EQ(leader.get<Spinner>()->speed, 1.0f) << "unwritten fields keep the template's values";
    // The template aimed this Spinner at the squad's root. The edit's path is looked up in the
    // scene, where Beacon is a root object outside the copy.
    EXPECT_EQ(leader.get<Spinner>()->target.get(), scene.roots[0].get()) << "the scene's own object";
    EXPECT_FALSE(radio.active_self());
    EXPECT_EQ(radio.get<Marker>()->value, 7);
    ASSERT_EQ(radio.child_count(), 1u);
    EXPECT_EQ(radio.child(0).name(), "Antenna");

    GameObject& bravo_leader = scene.roots[2]->child(0);
    EXPECT_EQ(bravo_leader.tag(), "Untagged") << "an edit changes its own copy only";
    // The unedited copy keeps the template's reference to "Squad", which now means the root of
    // Bravo although that root has a different name.
    EXPECT_EQ(bravo_leader.get<Spinner>()->target.get(), scene.roots[2].get());
    EXPECT_EQ(bravo_leader.child(0).get<Marker>()->value, 1);
}

TEST_F(Templates, EditsThatMissTheirObjectAreRefusedWithTheirPlace) {
    struct Case {
        // Raw JSON that becomes the value of the "edits" member, so it can also be something other
        // than an object.
        const char* edits;
        const char* message;
    };
    // Each message gives the file, then the path of JSON keys and list indexes down to the fault.
    // An empty key adds nothing after the last slash, hence "/edits/:" in the second case. The
    // objects are called "Zombie" in the text because the scene gives the copy no name of its own.
    // An edit cannot turn an object into a copy of a template: "template" is an unknown member
    // there.
    const Case cases[] = {
        {R"({"Tail": {"active": false}})",
         "content/scenes/test.json: /objects/0/edits/Tail: the copy has no object at \"Tail\" (a path of child names below \"Zombie\")"},
        {R"({"": {"active": false}})",
         "content/scenes/test.json: /objects/0/edits/: the copy has no object at \"\" (a path of child names below \"Zombie\")"},
        {R"({"Head": {"template": "Prefabs/Zombie"}})",
         "content/scenes/test.json: /objects/0/edits/Head/template: unknown member \"template\""},
        {R"({"Head": 3})", "content/scenes/test.json: /objects/0/edits/Head: expected an object, found an integer"},
        {R"([])", "content/scenes/test.json: /objects/0/edits: expected an object of paths inside the copy, found a list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edits);
        std::string text = std::string(R"({"scene": "S", "objects": [{"template": "Prefabs/Zombie", "edits": )") + c.edits + "}]}";
        EXPECT_EQ(error_of(text), c.message);
    }
}

TEST_F(Templates, TemplatesMayContainCopiesOfOtherTemplatesAndVariantsOfThem) {
    // Two ways to nest: Wave1 holds copies as children, while FastZombie is a variant whose root
    // is itself a copy with overrides.
    folder.write("Waves/Wave1.json", R"({"template": "Wave1", "root": {"name": "Wave1", "children": [
        {"template": "Prefabs/Zombie", "name": "A"}, {"template": "Prefabs/Zombie", "name": "B", "position": [2, 0, 0]}]}})");
    folder.write("Prefabs/FastZombie.json", R"({"template": "FastZombie", "root": {"template": "Prefabs/Zombie",
        "name": "FastZombie", "components": [{"type": "Spinner", "speed": 30}]}})");
    TemplateLookup wave = library.get_template("Waves/Wave1");
    ASSERT_TRUE(wave.ok()) << wave.error;
    ASSERT_EQ(wave.root->child_count(), 2u);
    // Child B is a copy inside a prototype, and its Spinner must aim at B's own head, not at A's
    // or at the head of the Zombie prototype.
    EXPECT_EQ(wave.root->child(1).get<Spinner>()->target.get(), &wave.root->child(1).child(0));
    TemplateLookup fast = library.get_template("Prefabs/FastZombie");
    ASSERT_TRUE(fast.ok()) << fast.error;
    EXPECT_EQ(fast.root->get<Spinner>()->speed, 30.0f);
    EXPECT_EQ(fast.root->get<Spinner>()->target.get(), &fast.root->child(0));
    // Wave1, FastZombie and Zombie. The last was never asked for directly; it was loaded on the
    // way and then shared by the other two.
    EXPECT_EQ(library.template_count(), 3u);
}

TEST_F(Templates, ATemplateThatContainsItselfIsRefused) {
    // Loop contains itself directly, while Ping and Pong do so by way of each other: Ping through
    // a child, Pong through its root.
    folder.write("Prefabs/Loop.json", R"({"template": "Loop", "root": {"name": "Loop", "children": [{"template": "Prefabs/Loop"}]}})");
    folder.write("Prefabs/Ping.json", R"({"template": "Ping", "root": {"name": "Ping", "children": [{"template": "Prefabs/Pong"}]}})");
    folder.write("Prefabs/Pong.json", R"({"template": "Pong", "root": {"template": "Prefabs/Ping"}})");

    EXPECT_EQ(library.get_template("Prefabs/Loop").error,
              "in template \"Prefabs/Loop\": content/Prefabs/Loop.json: /root/children/0/template: "
              "template recursion: \"Prefabs/Loop\" -> \"Prefabs/Loop\"");
    // Each level puts its own place in front of the error from below: the scene entry, then Ping's
    // child, then Pong's root, where Ping is met again while it is still loading. The chain at the
    // end names the templates in the order they were entered and closes with the repeated one.
    EXPECT_EQ(error_of(R"({"scene": "S", "objects": [{"template": "Prefabs/Ping"}]})"),
              "content/scenes/test.json: /objects/0/template: in template \"Prefabs/Ping\": content/Prefabs/Ping.json: "
              "/root/children/0/template: in template \"Prefabs/Pong\": content/Prefabs/Pong.json: /root/template: "
              "template recursion: \"Prefabs/Ping\" -> \"Prefabs/Pong\" -> \"Prefabs/Ping\"");
    // A failure deep in a chain fails every template above it, and none of them is kept.
    EXPECT_EQ(library.template_count(), 0u);
}

TEST_F(Templates, ATemplateMayReferToItselfAndItsClonesThenReferToThemselves) {
    // A component field that names a template only points at its prototype and copies nothing, so
    // naming the template being loaded is no recursion, unlike a child that is a copy of it.
    folder.write("Prefabs/Bullet.json", R"({"template": "Bullet", "root": {"name": "Bullet",
        "components": [{"type": "Spinner", "target": {"template": "Prefabs/Bullet"}}]}})");
    TemplateLookup bullet = library.get_template("Prefabs/Bullet");
    ASSERT_TRUE(bullet.ok()) << bullet.error;
    EXPECT_EQ(bullet.root->get<Spinner>()->target.get(), bullet.root);
    // The prototype's reference to itself counts as internal, so instantiate moves it to the
    // clone. A clone of this clone would need no link back to the prototype.
    GameObject& clone = instantiate(*bullet.root);
    EXPECT_EQ(clone.get<Spinner>()->target.get(), &clone);
}

TEST_F(Templates, TemplatesReferringToEachOtherByFieldsLoad) {
    folder.write("Prefabs/Gun.json", R"({"template": "Gun", "root": {"name": "Gun",
        "components": [{"type": "Spinner", "target": {"template": "Prefabs/Shell"}}]}})");
    folder.write("Prefabs/Shell.json", R"({"template": "Shell", "root": {"name": "Shell",
        "components": [{"type": "Spinner", "target": {"template": "Prefabs/Gun"}}]}})");
    // Loading Gun leads to Shell, whose field leads back to Gun before Gun is finished. The load
    // has to hand out the unfinished prototype's address, and that address must still be right at
    // the end.
    TemplateLookup gun = library.get_template("Prefabs/Gun");
    ASSERT_TRUE(gun.ok()) << gun.error;
    TemplateLookup shell = library.get_template("Prefabs/Shell");
    EXPECT_EQ(gun.root->get<Spinner>()->target.get(), shell.root);
    EXPECT_EQ(shell.root->get<Spinner>()->target.get(), gun.root);
}

TEST_F(Templates, ABrokenTemplateIsNotKeptAndIsReadAgainOnceMended) {
    folder.write("Prefabs/Crate.json", R"({"template": "Crate", "root": {"name": "Crate", "components": [{"type": "Crates"}]}})");
    EXPECT_EQ(library.get_template("Prefabs/Crate").error,
              "in template \"Prefabs/Crate\": content/Prefabs/Crate.json: /root/components/0/type: unknown component type \"Crates\"");
    // The failure is not remembered, so the next lookup reads the file again. This is the opposite
    // of a good template, whose file is not read a second time.
    EXPECT_FALSE(library.has_template("Prefabs/Crate"));
    folder.write("Prefabs/Crate.json", R"({"template": "Crate", "root": {"name": "Crate", "components": [{"type": "Marker"}]}})");
    EXPECT_TRUE(library.get_template("Prefabs/Crate").ok());
}

TEST_F(Templates, TemplateFileFaultsAreRefusedWithTheirPlace) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"root": {"name": "A"}})", "content/Prefabs/T.json: missing \"template\""},
        {R"({"template": "T"})", "content/Prefabs/T.json: missing \"root\""},
        {R"({"template": "T", "root": {"name": "A"}, "objects": []})", "content/Prefabs/T.json: /objects: unknown member \"objects\""},
        {R"({"template": "T", "root": []})", "content/Prefabs/T.json: /root: expected an object, found a list"},
        {R"({"template": "T", "root": {"name": "A", "components": [{"type": "Spinner", "target": {"object": "B"}}]}})",
         "content/Prefabs/T.json: /root/components/0/target: no object at path \"B\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The text goes in directly, so no file is written; the path serves as the start of each
        // message. Unlike get_template, this adds no "in template" prefix.
        TemplateBuild built = library.load_template_text(c.text, "content/Prefabs/T.json");
        EXPECT_EQ(built.error, c.message);
        // A failed build hands back no root, not a half-built tree.
        EXPECT_FALSE(built.root);
    }
    // The counterpart to the last case above: a path inside a template starts with the name of its
    // root, so the child is "A/B".
    TemplateBuild good = library.load_template_text(
        R"({"template": "T", "root": {"name": "A", "children": [{"name": "B"}], "components": [{"type": "Spinner", "target": {"object": "A/B"}}]}})",
        "content/Prefabs/T.json");
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.root->get<Spinner>()->target.get(), &good.root->child(0));
}

}  // namespace
}  // namespace rg::test
