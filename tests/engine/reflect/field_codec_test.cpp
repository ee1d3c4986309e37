/*
 * Feeds small JSON texts to the field codecs and compares the message each read returns, where an
 * empty message means the value was accepted. The read() helper parses the text and runs the codec
 * that matches the type of the output variable. References are the exception: their test calls the
 * codec itself, because it needs to look at the context afterwards. The messages are compared
 * whole, so a change of wording in a codec has to be made here too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/reflect/field_codec.hpp"

namespace game_like {
enum class Mode { story = 0, survival = 1 };
inline constexpr std::pair<std::string_view, Mode> mode_entries[] = {{"story", Mode::story}, {"survival", Mode::survival}};
// The unnamed parameter only selects the overload. Declared in Mode's own namespace, the function
// can be found by argument-dependent lookup from code that never names game_like.
inline const auto& enum_entries(Mode) { return mode_entries; }
}  // namespace game_like

namespace rg::test {
namespace {

/// Collects deferred references instead of resolving them.
struct RecordingContext : FieldReadContext {
    std::vector<json> deferred;
    // The assign callback is dropped, so a deferred reference never reaches its Ref here; only the
    // count matters.
    void defer_object(const json& reference, ObjectAssign) override { deferred.push_back(reference); }
    std::string check_asset(const std::string&, const std::string&) override { return {}; }
};

template <class F>
std::string read(const char* text, F& out) {
    // The context lives for this one call, so anything deferred through it is lost.
    RecordingContext ctx;
    return FieldCodec<F>::read(json::parse(text), out, ctx);
}

TEST(FieldCodec, NumbersAcceptWhatFitsAndRefuseTheRest) {
    struct Case {
        const char* text;
        std::string int_error, float_error;
    };
    // The integers sit at the edges of int: -2147483648 is its minimum and 2147483648 one past its
    // maximum, while a float takes both. 1e39 is beyond the largest float, about 3.4e38.
    const Case cases[] = {
        {"3", "", ""},
        {"-2147483648", "", ""},
        {"2147483648", "integer out of range", ""},
        {"18446744073709551615", "integer out of range", ""},
        {"2.5", "expected an integer, found a number", ""},
        {"1e39", "expected an integer, found a number", "number out of range"},
        {"\"3\"", "expected an integer, found a string", "expected a number, found a string"},
        {"true", "expected an integer, found true/false", "expected a number, found true/false"},
        {"null", "expected an integer, found null", "expected a number, found null"},
    };
    for (const auto& c : cases) {
        int i = 0;
        float f = 0;
        EXPECT_EQ(read(c.text, i), c.int_error) << c.text;
        EXPECT_EQ(read(c.text, f), c.float_error) << c.text;
    }
}

TEST(FieldCodec, VectorsRotationsAndColours) {
    glm::vec3 v;
    EXPECT_EQ(read("[1, 2, 3]", v), "");
    EXPECT_EQ(v, glm::vec3(1, 2, 3));
    // A wrong length and a wrong item give the same message, which describes the whole value as a
    // list.
    EXPECT_EQ(read("[1, 2]", v), "expected [x, y, z], found a list");
    EXPECT_EQ(read("[1, \"a\", 3]", v), "expected [x, y, z], found a list");

    glm::quat q;
    // The three numbers are angles in degrees; 90 about y turns +Z onto +X.
    EXPECT_EQ(read("[0, 90, 0]", q), "");
    glm::vec3 f = q * glm::vec3(0, 0, 1);
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);

    Color c;
    EXPECT_EQ(read("\"#ff000080\"", c), "");
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    // The last two digits are alpha: hex 80 is 128, so 128/255, about 0.502.
    EXPECT_NEAR(c.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(read("[0.5, 0.5, 0.5]", c), "");
    // The colour still held alpha 0.502 from the read before, so a list of three must set alpha to
    // 1 and not leave it alone.
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_EQ(read("\"#ff00\"", c), "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    EXPECT_EQ(read("\"#gg0000\"", c), "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
}

TEST(FieldCodec, EnumsByNameOrNumber) {
    game_like::Mode m = game_like::Mode::story;
    EXPECT_EQ(read("\"survival\"", m), "");
    EXPECT_EQ(m, game_like::Mode::survival);
    EXPECT_EQ(read("0", m), "");
    EXPECT_EQ(m, game_like::Mode::story);
    EXPECT_EQ(read("\"endless\"", m), "unknown value \"endless\"; expected one of \"story\", \"survival\"");
    // A number has to match an entry too; it is not simply cast to the enum.
    EXPECT_EQ(read("7", m), "unknown value 7; expected one of \"story\", \"survival\"");
    EXPECT_EQ(FieldCodec<game_like::Mode>::write(game_like::Mode::survival), json("survival"));
}

TEST(FieldCodec, ReferencesAreCheckedForShapeAndDeferred) {
    struct Case {
        const char* text;
        std::string error;
    };
    const Case cases[] = {
        {"null", ""},
        {R"({"object": "Player/Camera"})", ""},
        {R"({"id": "gm"})", ""},
        {R"({"template": "Prefabs/Countdown"})", ""},
        {R"("Player")", "expected a reference {\"object\": path}, {\"id\": name} or {\"template\": name}, found a string"},
        {R"({"object": ""})", "\"object\" needs a non-empty string"},
        {R"({"object": 3})", "\"object\" needs a non-empty string"},
        {R"({"path": "x"})", "unknown reference kind \"path\"; expected \"object\", \"id\" or \"template\""},
        {R"({"id": "a", "object": "b"})",
         "expected a reference {\"object\": path}, {\"id\": name} or {\"template\": name}, found an object"},
    };
    for (const auto& c : cases) {
        Ref<GameObject> r;
        RecordingContext ctx;
        EXPECT_EQ(FieldCodec<Ref<GameObject>>::read(json::parse(c.text), r, ctx), c.error) << c.text;
        // Only an accepted reference is deferred, and null is accepted with nothing to resolve:
        // {"id": "gm"} gives one entry, null and "Player" give none.
        EXPECT_EQ(ctx.deferred.size(), c.error.empty() && std::string(c.text) != "null" ? 1u : 0u) << c.text;
    }
}

TEST(FieldCodec, ListsNameTheBadItem) {
    std::vector<float> values;
    EXPECT_EQ(read("[1, 2.5, 3]", values), "");
    EXPECT_THAT(values, ::testing::ElementsAre(1.0f, 2.5f, 3.0f));
    // Items count from zero, so the string in second place is item 1.
    EXPECT_EQ(read("[1, \"x\"]", values), "item 1: expected a number, found a string");
    EXPECT_EQ(read("{}", values), "expected a list, found an object");
}

}  // namespace
}  // namespace rg::test
