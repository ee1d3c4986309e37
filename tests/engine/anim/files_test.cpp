/*
 * Checks the JSON readers for clips, animator controllers and curves, on good input and on broken
 * input. One full sample of each asset is parsed and compared member by member, and the parsed
 * controller then drives a live Animator. Tables of broken texts pin down the exact error, made of
 * file name, JSON pointer and reason. Controller files name their clips, so those tests pass a
 * lookup backed by ClipShelf, which must stay alive while parsing runs.
 */
#include <map>

#include <gtest/gtest.h>

#include "anim_fixture.hpp"
#include "engine/anim/anim_files.hpp"
#include "engine/anim/animation_curve_codec.hpp"

namespace rg::test {
namespace {

// The sample mixes the accepted spellings on purpose of coverage: keys with and without tangents,
// root motion as a bare key list and as an object with "keys", and events with no argument, an
// integer, a string and a fraction. The events are not in time order, and the test below expects
// them back in file order.
constexpr const char* walk_clip = R"({
  // comments are allowed
  "clip": "Zombie/Walk", "length": 1.0, "loop": true,
  "curves": [{"path": "Group/Main", "property": "position.y", "keys": [[0, 0], [0.5, 0.2], [1, 0]]},
             {"property": "Glow.intensity", "keys": [[0, 1, 0, 0], [1, 2, 0, 0]]}],
  "events": [{"time": 0.5, "method": "Footstep"}, {"time": 1, "method": "Hit", "arg": 3},
             {"time": 0, "method": "Say", "arg": "grr"}, {"time": 0.25, "method": "Damage", "arg": 1.5}],
  "root_motion": {"position.z": [[0, 0], [1, 1.4]], "rotation.y": {"keys": [[0, 0], [1, 10]]}}
})";

TEST(ClipFile, ReadsCurvesEventsAndRootMotion) {
    const auto r = parse_clip(walk_clip, "walk.clip.json");
    ASSERT_TRUE(r.ok()) << r.error;
    const AnimationClip& c = *r.asset;
    EXPECT_EQ(c.name, "Zombie/Walk");
    EXPECT_TRUE(c.loop);
    // The size is asserted, not just expected, because the lines below index into the list and
    // would read past its end if a curve were missing.
    ASSERT_EQ(c.curves.size(), 2u);
    EXPECT_EQ(c.curves[0].binding.path, "Group/Main");
    EXPECT_EQ(c.curves[0].binding.property, ClipProperty::position_y);
    // Keys without tangents are linear on both sides.
    EXPECT_FLOAT_EQ(c.curves[0].curve.evaluate(0.25f), 0.1f);
    // The keys fall from 0.2 at 0.5 s to 0 at 1 s, so 0.75 s is halfway down and reads 0.1, the
    // mirror of the check on the rising side.
    EXPECT_FLOAT_EQ(c.curves[0].curve.evaluate(0.75f), 0.1f);
    // "Glow.intensity" is split at the dot into component and property name, while "position.y"
    // became a ClipProperty. The position prefix stays reserved for the transform: "position.w" is
    // refused as an unknown property further down and is not taken for a component called
    // position.
    EXPECT_EQ(c.curves[1].binding.component, "Glow");
    EXPECT_EQ(c.curves[1].binding.name, "intensity");
    EXPECT_FLOAT_EQ(c.curves[1].curve.evaluate(0.5f), 1.5f);  // zero tangents: smooth
    ASSERT_EQ(c.events.size(), 4u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(c.events[0].arg));
    // std::get throws when the variant holds another type, so these lines check the type as well
    // as the value: 3 must arrive as an int and 1.5 as a float.
    EXPECT_EQ(std::get<int>(c.events[1].arg), 3);
    EXPECT_EQ(std::get<std::string>(c.events[2].arg), "grr");
    EXPECT_FLOAT_EQ(std::get<float>(c.events[3].arg), 1.5f);
    // Each root motion channel is optional. Both are asserted first because the next line
    // dereferences position_z; halfway along its line from 0 to 1.4 it reads 0.7.
    ASSERT_TRUE(c.root_motion.position_z && c.root_motion.rotation_y);
    EXPECT_FLOAT_EQ(c.root_motion.position_z->evaluate(0.5f), 0.7f);
    EXPECT_FALSE(c.root_motion.position_x);
}

// Shared by the clip and the controller tables. The pointers refer to string literals, which live
// as long as the program, so cases can be copied freely.
struct BrokenFile {
    const char* name;
    const char* text;
    const char* error;
};

class BrokenClip : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenClip, IsRefusedWithOneMessageNamingFilePlaceAndReason) {
    const auto r = parse_clip(GetParam().text, "bad.clip.json");
    // The whole message is compared, so a text with a fault must yield exactly one report and no
    // trailing list of further problems.
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, GetParam().error);
}

// The middle part of each message is a JSON pointer, in which a slash inside a name is written ~1,
// so member "a/b" appears as /a~1b. CutShort is 24 characters long, and its error is placed at
// column 25, just past the end. 1e300 fits a double but not a float, and 3000000000 is above the
// largest 32-bit int, 2147483647. KeysGoBack points at element 0 of key 1, the time 0.2 that
// follows 0.5. An event may lie exactly on the clip's end, as the sample's Hit at 1 does; 1.5 may
// not.
INSTANTIATE_TEST_SUITE_P(
    ClipFile, BrokenClip,
    ::testing::Values(
        BrokenFile{"Empty", "", "bad.clip.json: /: invalid JSON: parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        BrokenFile{"CutShort", R"({"clip": "A", "length": )", "bad.clip.json: /: invalid JSON: parse error at line 1, column 25: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        BrokenFile{"NotAnObject", "[1]", "bad.clip.json: /: expected an object, found a list"},
        BrokenFile{"NoName", R"({"length": 1})", "bad.clip.json: /: missing member 'clip'"},
        BrokenFile{"ZeroLength", R"({"clip": "A", "length": 0})", "bad.clip.json: /length: must be above 0.0"},
        BrokenFile{"HugeLength", R"({"clip": "A", "length": 1e300})", "bad.clip.json: /length: number out of range"},
        BrokenFile{"Typo", R"({"clip": "A", "length": 1, "lop": true})", "bad.clip.json: /lop: unknown member 'lop'"},
        BrokenFile{"SlashInUnknownName", R"({"clip": "A", "length": 1, "a/b": 1})", "bad.clip.json: /a~1b: unknown member 'a/b'"},
        BrokenFile{"UnknownProperty", R"({"clip": "A", "length": 1, "curves": [{"property": "position.w", "keys": [[0, 1]]}]})", "bad.clip.json: /curves/0/property: unknown property 'position.w'"},
        BrokenFile{"PropertyTwice", R"({"clip": "A", "length": 1, "curves": [{"property": "active", "keys": [[0, 1]]}, {"path": "", "property": "active", "keys": [[0, 1]]}]})", "bad.clip.json: /curves/1/property: 'active' of path '' is animated twice"},
        BrokenFile{"NoKeys", R"({"clip": "A", "length": 1, "curves": [{"property": "scale.x", "keys": []}]})", "bad.clip.json: /curves/0/keys: a curve needs at least one key"},
        BrokenFile{"ShortKey", R"({"clip": "A", "length": 1, "curves": [{"property": "scale.x", "keys": [[0, 1], [1]]}]})", "bad.clip.json: /curves/0/keys/1: a key is [time, value] or [time, value, in, out]"},
        BrokenFile{"KeyValueNotANumber", R"({"clip": "A", "length": 1, "curves": [{"property": "scale.x", "keys": [[0, "1"]]}]})", "bad.clip.json: /curves/0/keys/0/1: expected a number, found a string"},
        BrokenFile{"KeysGoBack", R"({"clip": "A", "length": 1, "curves": [{"property": "scale.x", "keys": [[0.5, 1], [0.2, 1]]}]})", "bad.clip.json: /curves/0/keys/1/0: key times must not decrease"},
        BrokenFile{"EventAfterTheEnd", R"({"clip": "A", "length": 1, "events": [{"time": 1.5, "method": "Hit"}]})", "bad.clip.json: /events/0/time: must lie within the clip (0 to 1.0)"},
        BrokenFile{"EventWithoutMethod", R"({"clip": "A", "length": 1, "events": [{"time": 0.5, "method": ""}]})", "bad.clip.json: /events/0/method: must not be empty"},
        BrokenFile{"EventArgObject", R"({"clip": "A", "length": 1, "events": [{"time": 0.5, "method": "Hit", "arg": {}}]})", "bad.clip.json: /events/0/arg: an event argument is a number, a string or null, found an object"},
        BrokenFile{"EventArgTooBig", R"({"clip": "A", "length": 1, "events": [{"time": 0.5, "method": "Hit", "arg": 3000000000}]})", "bad.clip.json: /events/0/arg: integer out of range"},
        BrokenFile{"RootMotionSideways", R"({"clip": "A", "length": 1, "root_motion": {"rotation.x": [[0, 0]]}})", "bad.clip.json: /root_motion/rotation.x: unknown member 'rotation.x'"},
        BrokenFile{"BadWrap", R"({"clip": "A", "length": 1, "root_motion": {"position.x": {"keys": [[0, 0]], "post_wrap": "bounce"}}})", "bad.clip.json: /root_motion/position.x/post_wrap: unknown wrap mode 'bounce' (clamp, loop or ping_pong)"}),
    [](const ::testing::TestParamInfo<BrokenFile>& case_info) { return std::string(case_info.param.name); });

/// Clips by name for controller files.
struct ClipShelf {
    // std::less<> lets find take a string_view directly, without building a std::string for each
    // lookup.
    std::map<std::string, ClipHandle, std::less<>> clips;
    ClipShelf() {
        // The clips carry a name and nothing else; the controller reader only needs something to
        // find, and the tests compare handles, not curves.
        for (const char* name : {"Zombie/Idle", "Zombie/Walk", "Zombie/Attack"}) {
            auto c = std::make_shared<AnimationClip>();
            c->name = name;
            clips[name] = c;
        }
    }
    // The returned function keeps a pointer to this shelf, so the shelf must outlive it and stay
    // in place. An unknown name gives a null handle, which the controller reader turns into an
    // error such as "no clip 'Zombie/Run'".
    ClipLookup lookup() const {
        return [this](std::string_view name) -> ClipHandle {
            auto it = clips.find(name);
            return it == clips.end() ? nullptr : it->second;
        };
    }
};

// The order of parameters and states matters to the tests, which address them by index: Speed is
// parameter 2, and Walk is state 1. A null clip is a valid state without animation, and "any" is
// allowed as the source of a transition. The Upper layer names no default state.
constexpr const char* zombie_controller = R"({
  "controller": "Zombie",
  "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Attack", "type": "trigger"},
                 {"name": "Speed", "type": "float", "default": 1.5}, {"name": "Mode", "type": "int", "default": 2}],
  "layers": [{"name": "Base", "default": "Idle",
              "states": [{"name": "Idle", "clip": "Zombie/Idle"}, {"name": "Walk", "clip": "Zombie/Walk", "speed": 2, "speed_param": "Speed"},
                         {"name": "Attack", "clip": "Zombie/Attack"}, {"name": "Nothing", "clip": null}],
              "transitions": [{"from": "Idle", "to": "Walk", "conditions": [{"param": "Walk", "if": true}], "duration": 0.2, "exit_time": null},
                              {"from": "any", "to": "Attack", "conditions": [{"param": "Attack"}]},
                              {"from": "Attack", "to": "Idle", "exit_time": 1},
                              {"from": "Walk", "to": "Nothing", "conditions": [{"param": "Mode", "not_equals": 2}, {"param": "Speed", "less": 0.5}]}]},
             {"name": "Upper", "weight": 0.25, "states": [{"name": "Arms", "clip": null}]}]
})";

TEST(ControllerFile, ReadsParametersLayersStatesAndTransitions) {
    ClipShelf shelf;
    const auto r = parse_animator_controller(zombie_controller, "zombie.controller.json", shelf.lookup());
    ASSERT_TRUE(r.ok()) << r.error;
    const AnimatorController& c = *r.asset;
    ASSERT_EQ(c.parameters.size(), 4u);
    EXPECT_EQ(c.parameters[2].default_value, 1.5f);
    ASSERT_EQ(c.layers.size(), 2u);
    const AnimatorLayer& base = c.layers[0];
    // Comparing handles shows that the state shares the clip the lookup returned. If the name were
    // misspelt here, operator[] would insert a null entry and the comparison would fail.
    EXPECT_EQ(base.states[1].clip, shelf.clips["Zombie/Walk"]);
    EXPECT_EQ(base.states[1].speed, 2.0f);
    // The file gives the name "Speed"; the reader resolves it to the position in the parameter
    // list, so reordering the parameters in the sample changes this number.
    EXPECT_EQ(base.states[1].speed_parameter, 2);
    EXPECT_EQ(base.states[3].clip, nullptr);
    ASSERT_EQ(base.transitions.size(), 4u);
    EXPECT_EQ(base.transitions[0].duration, 0.2f);
    // An exit_time of null reads the same as none at all. Such a transition must have conditions,
    // or it is refused, as TransitionThatNeverEnds shows.
    EXPECT_FALSE(base.transitions[0].exit_time);
    EXPECT_EQ(base.transitions[1].from, any_state);
    // A trigger condition has no test in the file, so the reader supplies is_set itself.
    EXPECT_EQ(base.transitions[1].conditions[0].test, ConditionTest::is_set);
    EXPECT_EQ(base.transitions[2].exit_time, 1.0f);
    EXPECT_EQ(base.transitions[3].conditions[0].test, ConditionTest::not_equals);
    EXPECT_EQ(base.transitions[3].conditions[1].test, ConditionTest::less);
    EXPECT_EQ(c.layers[1].weight, 0.25f);
}

// An empty fixture of its own gives this test a suite name, and AnimFixture provides the world and
// the frame stepping.
struct FileRun : AnimFixture {};

TEST_F(FileRun, ControllerFromAFileDrivesAnAnimator) {
    ClipShelf shelf;
    const auto r = parse_animator_controller(zombie_controller, "zombie.controller.json", shelf.lookup());
    ASSERT_TRUE(r.ok()) << r.error;
    GameObject& zombie = world.create("Zombie");
    Animator& a = zombie.add<Animator>();
    a.set_controller(r.asset);
    // Nothing has set these parameters yet, so the values can only be the defaults from the file,
    // handed over by set_controller.
    EXPECT_FLOAT_EQ(a.get_float("Speed"), 1.5f);
    EXPECT_EQ(a.get_integer("Mode"), 2);
    a.set_bool("Walk", true);
    // Idle is the default state, and its transition to Walk has a condition but no exit time, so a
    // single frame with Walk true is enough to enter the new state.
    frame();
    EXPECT_TRUE(a.is_in_state(0, "Walk"));
    EXPECT_EQ(a.layer_weight(1), 0.25f);
}

class BrokenController : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenController, IsRefusedWithOneMessageNamingFilePlaceAndReason) {
    ClipShelf shelf;
    const auto r = parse_animator_controller(GetParam().text, "bad.controller.json", shelf.lookup());
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, GetParam().error);
}

// Builds a whole controller text around the given states and transitions by joining neighbouring
// string literals at compile time, so both arguments must be literals. Commas inside a raw string
// do not split macro arguments, since the literal is a single token. The four parameters cover
// each type once: Walk is a bool, Hit a trigger, Speed a float and Mode an int.
#define RG_LAYER(states, transitions) \
    R"({"controller": "Z", "parameters": [{"name": "Walk", "type": "bool"}, {"name": "Hit", "type": "trigger"}, {"name": "Speed", "type": "float"}, {"name": "Mode", "type": "int"}], "layers": [{"name": "Base", "states": [)" states R"(], "transitions": [)" transitions R"(]}]})"
// Idle is state 0 and Walk is state 1, so a state appended after them gets index 2, as in the
// StateTwice error path.
#define RG_IDLE_WALK R"({"name": "Idle", "clip": "Zombie/Idle"}, {"name": "Walk", "clip": null})"

// Parameters are checked before layers: the faulty parameter cases have an empty layer list too,
// yet the parameter is what gets reported. Leaving out "clip" is an error although null is
// accepted, so a state without animation has to say so. The test allowed in a condition depends on
// the parameter type: none for a trigger, "if" for a bool, "greater" or "less" for a float, while
// an int also takes "equals" with a whole number. A range such as 1 < Mode < 3 cannot be put into
// one condition, as TwoTests shows.
INSTANTIATE_TEST_SUITE_P(
    ControllerFile, BrokenController,
    ::testing::Values(
        BrokenFile{"NoLayers", R"({"controller": "Z", "layers": []})", "bad.controller.json: /layers: a controller needs at least one layer"},
        BrokenFile{"UnknownParameterType", R"({"controller": "Z", "parameters": [{"name": "A", "type": "string"}], "layers": []})", "bad.controller.json: /parameters/0/type: unknown parameter type 'string' (trigger, bool, float or int)"},
        BrokenFile{"ParameterTwice", R"({"controller": "Z", "parameters": [{"name": "A", "type": "bool"}, {"name": "A", "type": "int"}], "layers": []})", "bad.controller.json: /parameters/1/name: a second parameter called 'A'"},
        BrokenFile{"IntDefaultWithFraction", R"({"controller": "Z", "parameters": [{"name": "A", "type": "int", "default": 1.5}], "layers": []})", "bad.controller.json: /parameters/0/default: expected an integer, found a number"},
        BrokenFile{"NoStates", R"({"controller": "Z", "layers": [{"name": "Base", "states": []}]})", "bad.controller.json: /layers/0/states: a layer needs at least one state"},
        BrokenFile{"WeightAboveOne", R"({"controller": "Z", "layers": [{"name": "Base", "weight": 2, "states": [{"name": "Idle", "clip": null}]}]})", "bad.controller.json: /layers/0/weight: must lie in [0, 1]"},
        BrokenFile{"MissingClip", RG_LAYER(R"({"name": "Idle", "clip": "Zombie/Run"})", ""), "bad.controller.json: /layers/0/states/0/clip: no clip 'Zombie/Run'"},
        BrokenFile{"StateWithoutClipMember", RG_LAYER(R"({"name": "Idle"})", ""), "bad.controller.json: /layers/0/states/0: missing member 'clip'"},
        BrokenFile{"StateCalledAny", RG_LAYER(R"({"name": "any", "clip": null})", ""), "bad.controller.json: /layers/0/states/0/name: 'any' is kept for any-state transitions"},
        BrokenFile{"StateTwice", RG_LAYER(RG_IDLE_WALK R"(, {"name": "Idle", "clip": null})", ""), "bad.controller.json: /layers/0/states/2/name: a second state called 'Idle'"},
        BrokenFile{"NegativeSpeed", RG_LAYER(R"({"name": "Idle", "clip": null, "speed": -1})", ""), "bad.controller.json: /layers/0/states/0/speed: must be at least 0.0"},
        BrokenFile{"SpeedParamNotAFloat", RG_LAYER(R"({"name": "Idle", "clip": null, "speed_param": "Mode"})", ""), "bad.controller.json: /layers/0/states/0/speed_param: a speed parameter must be a float"},
        BrokenFile{"UnknownDefaultState", R"({"controller": "Z", "layers": [{"name": "Base", "default": "Run", "states": [{"name": "Idle", "clip": null}]}]})", "bad.controller.json: /layers/0/default: no state 'Run' in layer 'Base'"},
        BrokenFile{"TransitionToUnknownState", RG_LAYER(RG_IDLE_WALK, R"({"from": "Idle", "to": "Run", "exit_time": 1})"), "bad.controller.json: /layers/0/transitions/0/to: no state 'Run' in layer 'Base'"},
        BrokenFile{"TransitionToAny", RG_LAYER(RG_IDLE_WALK, R"({"from": "Idle", "to": "any", "exit_time": 1})"), "bad.controller.json: /layers/0/transitions/0/to: no state 'any' in layer 'Base'"},
        BrokenFile{"TransitionThatNeverEnds", RG_LAYER(RG_IDLE_WALK, R"({"from": "Idle", "to": "Walk", "exit_time": null})"), "bad.controller.json: /layers/0/transitions/0: a transition needs conditions or an exit time"},
        BrokenFile{"NegativeDuration", RG_LAYER(RG_IDLE_WALK, R"({"from": "Idle", "to": "Walk", "exit_time": 1, "duration": -0.1})"), "bad.controller.json: /layers/0/transitions/0/duration: must be at least 0.0"},
        BrokenFile{"UnknownConditionParameter", RG_LAYER(RG_IDLE_WALK, R"({"from": "Idle", "to": "Walk", "conditions": [{"param": "Run", "if": true}]})"), "bad.controller.json: /layers/0/transitions/0/conditions/0/param: no parameter 'Run'"},
        BrokenFile{"BoolWithoutIf", RG_LAYER(RG_IDLE_WALK, R"({"from": "Idle", "to": "Walk", "conditions": [{"param": "Walk"}]})"), "bad.controller.json: /layers/0/transitions/0/conditions/0: a bool condition takes \"if\": true or false"},
        BrokenFile{"BoolIfNotABool", RG_LAYER(RG_IDLE_WALK, R"({"from": "Idle", "to": "Walk", "conditions": [{"param": "Walk", "if": 1}]})"), "bad.controller.json: /layers/0/transitions/0/conditions/0/if: expected true or false, found an integer"},
        BrokenFile{"TriggerWithTest", RG_LAYER(RG_IDLE_WALK, R"({"from": "Idle", "to": "Walk", "conditions": [{"param": "Hit", "if": true}]})"), "bad.controller.json: /layers/0/transitions/0/conditions/0/if: a trigger condition takes no test"},
        BrokenFile{"FloatEquals", RG_LAYER(RG_IDLE_WALK, R"({"from": "Idle", "to": "Walk", "conditions": [{"param": "Speed", "equals": 1}]})"), "bad.controller.json: /layers/0/transitions/0/conditions/0/equals: a float condition takes \"greater\" or \"less\""},
        BrokenFile{"IntEqualsFraction", RG_LAYER(RG_IDLE_WALK, R"({"from": "Idle", "to": "Walk", "conditions": [{"param": "Mode", "equals": 1.5}]})"), "bad.controller.json: /layers/0/transitions/0/conditions/0/equals: expected an integer, found a number"},
        BrokenFile{"TwoTests", RG_LAYER(RG_IDLE_WALK, R"({"from": "Idle", "to": "Walk", "conditions": [{"param": "Mode", "greater": 1, "less": 3}]})"), "bad.controller.json: /layers/0/transitions/0/conditions/0: a condition has one test, found 'greater' and 'less'"}),
    [](const ::testing::TestParamInfo<BrokenFile>& case_info) { return std::string(case_info.param.name); });

// Here the curve reader is called directly, without a file around it. Its error therefore starts
// at the place inside the curve, /1 for the second key, and has no file name in front.
TEST(CurveField, ReadsBothFormsAndWritesBackTheSameCurve) {
    AnimationCurve c;
    // The first key leaves out its tangents and the second gives them, so the round trip below
    // covers both kinds of key along with a wrap mode that has to be written out.
    EXPECT_EQ(read_curve(json::parse(R"({"keys": [[0, 0], [2, 1, 0, 0]], "post_wrap": "ping_pong"})"), c), "");
    EXPECT_EQ(c.post_wrap, WrapMode::ping_pong);
    AnimationCurve again;
    EXPECT_EQ(read_curve(write_curve(c), again), "");
    // The written form may differ from the text read above; what counts is that reading it again
    // gives an equal curve.
    EXPECT_EQ(again, c);
    EXPECT_EQ(read_curve(json::parse("[[0, 0], [1]]"), c), "/1: a key is [time, value] or [time, value, in, out]");
    EXPECT_EQ(FieldCodec<AnimationCurve>::type_name(), "curve");
}

}  // namespace
}  // namespace rg::test
