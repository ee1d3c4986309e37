// AnimationLibrary: clips and controllers by asset name, kept once loaded, refused with one
// message naming the file, the place and the reason.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animation_library.hpp"
#include "engine/content/content_test_support.hpp"

namespace rg::test {
namespace {

// Runs each AnimationLibrary over a content folder and compares what it hands out or refuses.
// Asking for a controller also loads the clips its states name, through the same library, so a
// later request for such a clip must give the identical object. A refusal comes back as one error
// string in the result and the refused asset is not counted as loaded, so a request made after the
// file is mended reads it again. The first test relies on shipped content; the others fill a
// ContentFolder before asking, or have no folder at all.
TEST(AnimationLibrary, LoadsTheShippedBobPairWithTheControllersClipSharedFromTheLibrary) {
    AnimationLibrary library(RG_TEST_CONTENT_DIR);
    const auto controller = library.controller("anim/test/Bob");
    ASSERT_TRUE(controller.ok()) << controller.error;
    const AnimatorController& c = *controller.asset;
    EXPECT_EQ(c.name, "anim/test/Bob");
    // Sizes that guard an index are asserted, not just expected: a wrong count must end the test
    // before the element is touched.
    ASSERT_EQ(c.parameters.size(), 1u);
    EXPECT_EQ(c.parameters[0].name, "Bobbing");
    EXPECT_EQ(c.parameters[0].type, ParameterType::boolean);
    ASSERT_EQ(c.layers.size(), 1u);
    ASSERT_EQ(c.layers[0].states.size(), 2u);
    EXPECT_EQ(c.layers[0].transitions.size(), 2u);

    const auto clip = library.clip("anim/test/Bob");
    ASSERT_TRUE(clip.ok()) << clip.error;
    // Compares pointers, not contents. The controller was requested first, so the clip loaded on
    // its behalf must be the one found by name afterwards.
    EXPECT_EQ(c.layers[0].states[c.layers[0].find_state("Bobbing")].clip, clip.asset) << "one clip, not a second copy";
    EXPECT_TRUE(clip.asset->loop);
    ASSERT_EQ(clip.asset->curves.size(), 1u);
    EXPECT_EQ(clip.asset->curves[0].binding.path, "Body");
    EXPECT_FLOAT_EQ(clip.asset->curves[0].curve.evaluate(0.5f), 0.2f);
    EXPECT_FLOAT_EQ(clip.asset->curves[0].curve.evaluate(1.0f), 0.0f) << "a loop ends where it starts";

    EXPECT_EQ(library.controller("anim/test/Bob").asset, controller.asset) << "kept, not read again";
    EXPECT_EQ(library.controller_count(), 1u);
    EXPECT_EQ(library.clip_count(), 1u);
}

// The "clip" member must match the name the asset is requested by, so this text is valid only as
// anim/Hop.clip.json.
constexpr const char* hop_clip = R"({"clip": "anim/Hop", "length": 1, "curves": [{"property": "position.y", "keys": [[0, 0], [1, 1]]}]})";
// Clip and controller can share the name anim/Hop because each kind has its own file suffix.
constexpr const char* hop_controller = R"({"controller": "anim/Hop", "layers": [{"name": "Base", "states": [{"name": "Hop", "clip": "anim/Hop"}]}]})";

struct RefusedAsset {
    // Becomes part of the test's name, so it must be unique in the list and hold only letters,
    // digits and underscores.
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // relative path, text
    bool controller;                                          // else a clip
    std::string asset;
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const RefusedAsset& c, std::ostream* os) { *os << c.name; }

class AnimationLibraryRefuses : public ::testing::TestWithParam<RefusedAsset> {};

TEST_P(AnimationLibraryRefuses, WithOneMessageAndKeepsNothingForIt) {
    const RefusedAsset& c = GetParam();
    ContentFolder folder;
    for (const auto& [path, text] : c.files) folder.write(path, text);
    AnimationLibrary library(folder.root());
    const std::string error = c.controller ? library.controller(c.asset).error : library.clip(c.asset).error;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(library.controller_count(), 0u);
    // Controller cases leave the clip count open: in ControllerCalledSomethingElse the clip beside
    // the refused controller is valid, and nothing here settles whether it stays loaded.
    if (!c.controller) {
        EXPECT_EQ(library.clip_count(), 0u);
    }
}

// Messages are compared whole, so any rewording must be repeated here. The two badly formed names
// have no files, yet must be refused for their form and not as missing. A fault in a clip reached
// through a controller is nested: first the controller's file and the place that names the clip,
// then the clip's own message. In ClipSyntax, column 32 is the closing brace, standing where the
// value of "length" should begin.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationLibraryRefuses,
    ::testing::Values(
        RefusedAsset{"MissingClip", {}, false, "anim/Hop", R"(missing asset "anim/Hop" (no file content/anim/Hop.clip.json))"},
        RefusedAsset{"MissingController", {{"anim/Hop.clip.json", hop_clip}}, true, "anim/Hop",
                     R"(missing asset "anim/Hop" (no file content/anim/Hop.controller.json))"},
        RefusedAsset{"NameLeavesTheFolder", {}, true, "../Hop", R"(asset name "../Hop" steps out of its folder with "..")"},
        RefusedAsset{"AbsoluteName", {}, false, "/tmp/Hop", R"(asset name "/tmp/Hop" is an absolute path; names are relative to the content folder)"},
        RefusedAsset{"BrokenClip", {{"anim/Hop.clip.json", R"({"clip": "anim/Hop", "length": 0})"}}, false, "anim/Hop",
                     "content/anim/Hop.clip.json: /length: must be above 0.0"},
        RefusedAsset{"ClipSyntax", {{"anim/Hop.clip.json", R"({"clip": "anim/Hop", "length": })"}}, false, "anim/Hop",
                     "content/anim/Hop.clip.json: /: invalid JSON: parse error at line 1, column 32: syntax error while parsing value - "
                     "unexpected '}'; expected '[', '{', or a literal"},
        RefusedAsset{"ClipCalledSomethingElse", {{"anim/Hop.clip.json", R"({"clip": "Hop", "length": 1})"}}, false, "anim/Hop",
                     R"(content/anim/Hop.clip.json: /clip: must be the asset name "anim/Hop", not "Hop")"},
        RefusedAsset{"ControllerCalledSomethingElse",
                     {{"anim/Hop.clip.json", hop_clip},
                      {"anim/Hop.controller.json", R"({"controller": "Hop", "layers": [{"name": "Base", "states": [{"name": "Hop", "clip": "anim/Hop"}]}]})"}},
                     true, "anim/Hop", R"(content/anim/Hop.controller.json: /controller: must be the asset name "anim/Hop", not "Hop")"},
        RefusedAsset{"ControllerNamesAMissingClip", {{"anim/Hop.controller.json", hop_controller}}, true, "anim/Hop",
                     R"(content/anim/Hop.controller.json: /layers/0/states/0/clip: missing asset "anim/Hop" (no file content/anim/Hop.clip.json))"},
        RefusedAsset{"ControllerNamesABrokenClip",
                     {{"anim/Hop.clip.json", R"({"clip": "anim/Hop", "length": 1, "loop": 1})"}, {"anim/Hop.controller.json", hop_controller}},
                     true, "anim/Hop",
                     "content/anim/Hop.controller.json: /layers/0/states/0/clip: content/anim/Hop.clip.json: /loop: expected true or false, found an integer"}),
    [](const ::testing::TestParamInfo<RefusedAsset>& case_info) { return std::string(case_info.param.name); });

TEST(AnimationLibrary, AFixedFileIsReadAgainOnTheNextRequest) {
    ContentFolder folder;
    folder.write("anim/Hop.clip.json", R"({"clip": "anim/Hop", "length": -1})");
    folder.write("anim/Hop.controller.json", hop_controller);
    AnimationLibrary library(folder.root());
    EXPECT_FALSE(library.controller("anim/Hop").ok());
    EXPECT_FALSE(library.clip("anim/Hop").ok());

    // Only the clip is rewritten. The controller's text was valid all along, so its success now
    // shows that neither refusal was remembered.
    folder.write("anim/Hop.clip.json", hop_clip);
    const auto controller = library.controller("anim/Hop");
    ASSERT_TRUE(controller.ok()) << controller.error;
    EXPECT_EQ(controller.asset->layers[0].states[0].clip, library.clip("anim/Hop").asset);
}

TEST(AnimationLibrary, WithoutAContentFolderRefusesEveryNameSayingSo) {
    AnimationLibrary library;
    EXPECT_EQ(library.clip("anim/test/Bob").error,
              R"(animation asset "anim/test/Bob" cannot be loaded: the AnimationSystem has no content folder)");
    // The form of the name is judged before the lack of a folder, so this one gets the ".."
    // message even here.
    EXPECT_EQ(library.controller("../Bob").error, R"(asset name "../Bob" steps out of its folder with "..")");
}

}  // namespace
}  // namespace rg::test
