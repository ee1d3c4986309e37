/*
 * Checks the ceilings that stop a load from growing without bound: the number of objects one load
 * may create, and the size of a content file. The tests write templates into a temporary content
 * folder, load scenes that copy them, and compare the exact error with its location. They also
 * check that a refused load leaves no template behind in the library, so a later request starts
 * afresh.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content_test_support.hpp"
#include "engine/content/content_library.hpp"

namespace rg::test {
namespace {

const std::string too_many = "too many objects: one load may create at most 100000, templates it copies included";

/// `{"template": "<name>", "root": {"name": "Root", "children": [<children>]}}`.
std::string template_text(const std::string& name, const std::vector<std::string>& children) {
    // The children are pasted in as raw JSON objects with commas between them, so an empty list
    // gives "children": [].
    std::string list;
    for (const std::string& child : children) list += (list.empty() ? "" : ",") + child;
    return R"({"template": ")" + name + R"(", "root": {"name": "Root", "children": [)" + list + "]}}";
}

struct Limits : ::testing::Test {
    ContentFolder folder;
    Engine engine;
    ContentLibrary library{engine, folder.root()};

    std::string load_error(const std::string& text) { return library.load_scene_text(text, "content/scenes/test.json").error; }
};

struct ObjectCount {
    std::string what;
    std::size_t copies;  // of the 1000-object template "Prefabs/Row"
    std::size_t plain;   // plain objects after the copies
    std::string error;
};

TEST_F(Limits, OneLoadMakesAtMostTheObjectLimitCountingTheTemplatesItReads) {
    // Root and 999 children: its prototype is 1000 objects, and so is every copy.
    folder.write("Prefabs/Row.json", template_text("Row", std::vector<std::string>(999, R"({"name": "Cell"})")));
    // The prototype counts too: 1000 + 99 * 1000 = 100000 passes. One plain object more is 100001
    // and is refused at index 99, right after copies 0 to 98. With 100 copies the total would be
    // 101000, and it is the last copy, also index 99, that is refused at its template member.
    const std::vector<ObjectCount> cases = {
        {"the prototype and 99 copies: exactly the limit", 99, 0, ""},
        {"one object more", 99, 1, "content/scenes/test.json: /objects/99: " + too_many},
        {"one copy more", 100, 0, "content/scenes/test.json: /objects/99/template: " + too_many},
    };
    for (const ObjectCount& c : cases) {
        SCOPED_TRACE(c.what);
        // The check on template_count below also relies on this, as it expects 0 after a refusal.
        ContentLibrary fresh(engine, folder.root());  // no template kept from the case before
        std::string objects;
        for (std::size_t i = 0; i < c.copies; ++i) objects += std::string(objects.empty() ? "" : ",") + R"({"template": "Prefabs/Row"})";
        for (std::size_t i = 0; i < c.plain; ++i) objects += std::string(objects.empty() ? "" : ",") + R"({"name": "Extra"})";
        SceneLoadResult result = fresh.load_scene_text(R"({"scene": "S", "objects": [)" + objects + "]}", "content/scenes/test.json");
        EXPECT_EQ(result.error, c.error);
        // Roots are the top-level objects, so a copy of 1000 objects adds one here.
        EXPECT_EQ(result.scene.roots.size(), c.error.empty() ? c.copies + c.plain : 0u);
        EXPECT_EQ(fresh.template_count(), c.error.empty() ? 1u : 0u) << "a refused load keeps no template";
    }
}

TEST_F(Limits, TinyTemplatesThatEachCopyTheNextTenTimesAreRefusedBeforeTheyExplode) {
    // T6 is one object; each T<n> copies T<n+1> ten times, so T1 alone would be 111111 objects.
    folder.write("Prefabs/T6.json", template_text("T6", {}));
    // Templates refer to each other by name, so the order of writing is free as long as all are on
    // disk before the first load.
    for (int n = 5; n >= 1; --n)
        folder.write("Prefabs/T" + std::to_string(n) + ".json",
                     template_text("T" + std::to_string(n),
                                   std::vector<std::string>(10, R"({"template": "Prefabs/T)" + std::to_string(n + 1) + R"("})")));
    // T6..T2 make 12345 objects; the eighth copy of T2 in T1 would pass 100000.
    const std::string in_t1 = "in template \"Prefabs/T1\": content/Prefabs/T1.json: /root/children/7/template: " + too_many;

    // Sizes grow as 1, 11, 111, 1111 and 11111 from T6 to T2. To the 12345 for those prototypes
    // add Kept, T1's own root and seven copies of T2 (77777), which makes 90124. The eighth copy,
    // at index 7, would bring it to 101235.
    EXPECT_EQ(load_error(R"({"scene": "S", "objects": [{"name": "Kept"}, {"template": "Prefabs/T1"}]})"),
              "content/scenes/test.json: /objects/1/template: " + in_t1);
    EXPECT_EQ(library.template_count(), 0u);
    TemplateLookup asked = library.get_template("Prefabs/T1");
    EXPECT_EQ(asked.root, nullptr);
    EXPECT_EQ(asked.error, in_t1);
    // Not even T2 to T6 are kept, though they were within the limit themselves.
    EXPECT_EQ(library.template_count(), 0u);

    // Asking for T2 after two refusals works because each load counts from zero.
    TemplateLookup smaller = library.get_template("Prefabs/T2");
    ASSERT_TRUE(smaller.ok()) << smaller.error << " (11111 objects are within the limit)";
}

// One byte over is the smallest size that must be refused. The file holds no valid JSON, so the
// message about size also shows that this check comes before parsing.
TEST_F(Limits, AContentFileOverTheSizeLimitIsRefusedNamingTheFile) {
    folder.write("scenes/huge.json", "");
    std::filesystem::resize_file(folder.root() / "scenes/huge.json", max_content_file_bytes + 1);  // sparse
    EXPECT_EQ(library.load_scene("scenes/huge").error,
              "content/scenes/huge.json: is larger than the 64 MiB limit for a content file (67108864 bytes)");
}

}  // namespace
}  // namespace rg::test
