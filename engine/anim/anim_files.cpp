/*
 * Turns JSON text into clips and animator controllers, and curves from and to JSON. Small checked
 * readers take a value with its JSON pointer and throw a Fault at the first problem; run turns
 * that into the one error message, while read_curve catches its own. read_clip and read_controller
 * walk a parsed document from the top down. Order matters there: names become indices as they are
 * read, so parameters come before layers and states before transitions, and a clip's length comes
 * before the events checked against it.
 */
#include "engine/anim/anim_files.hpp"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <set>

#include "engine/reflect/field_codec.hpp"

namespace rg {

namespace {

/// Thrown inside this file only: the first fault found, caught by the entry points.
struct Fault {
    // Empty stands for the document root, which is printed as "/".
    std::string pointer;
    std::string reason;
};

// JSON Pointer reserves '~' and '/', so the key "a/b~c" becomes "a~1b~0c". Working one character
// at a time keeps a '~' written here from being escaped again.
std::string escape(std::string_view key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}
// Adds one step to a pointer that is already escaped: at("/curves/2", "path") gives
// "/curves/2/path". Only the new key is escaped.
std::string at(const std::string& ptr, std::string_view key) { return ptr + "/" + escape(key); }
std::string at(const std::string& ptr, std::size_t index) { return ptr + "/" + std::to_string(index); }

// Being noreturn lets functions such as wrap_mode end in a call to this without returning a value
// after it.
[[noreturn]] void fail(std::string pointer, std::string reason) { throw Fault{std::move(pointer), std::move(reason)}; }

std::string kind_of(const json& j) { return json_type_name(j); }

// Checks the kind and the member names, then hands back the same reference so that a call can wrap
// the value being read. Absent members are not noticed here; required does that.
const json& object(const json& j, const std::string& ptr, std::initializer_list<std::string_view> allowed) {
    if (!j.is_object()) fail(ptr, "expected an object, found " + kind_of(j));
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (auto a : allowed) known = known || a == key;
        if (!known) fail(at(ptr, key), "unknown member '" + key + "'");
    }
    return j;
}

// Returns null only when the key is absent. A member whose value is JSON null gives a real
// pointer, so callers that accept null test for it themselves. The pointer refers into `obj` and
// lives no longer than it.
const json* member(const json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

// The fault points at the enclosing object, because an absent member has no place of its own. A
// member set to null counts as present, which is how a state's "clip": null gets through.
const json& required(const json& obj, const std::string& ptr, std::string_view key) {
    const json* m = member(obj, key);
    if (!m) fail(ptr, "missing member '" + std::string(key) + "'");
    return *m;
}

// Reads a double first so that the range can be tested before narrowing: 1e39 is refused instead
// of being converted to a float that cannot hold it.
float number(const json& j, const std::string& ptr) {
    if (!j.is_number()) fail(ptr, "expected a number, found " + kind_of(j));
    const double v = j.get<double>();
    // A json value built in code can hold NaN or infinity even though JSON text cannot, and
    // read_curve accepts such values.
    if (!std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max())) fail(ptr, "number out of range");
    return static_cast<float>(v);
}

// Compares after rounding to float, so with an exclusive bound of 0 a value of 1e-50 becomes 0 and
// is refused. `inclusive` decides whether `lowest` itself passes: speed may be 0, a clip's length
// may not.
float number_at_least(const json& j, const std::string& ptr, float lowest, bool inclusive) {
    const float v = number(j, ptr);
    if (inclusive ? v < lowest : v <= lowest)
        fail(ptr, std::string("must be ") + (inclusive ? "at least " : "above ") + json(lowest).dump());
    return v;
}

// Empty strings are refused unless the caller allows them, as read_clip does for a path, where ""
// means the animated object itself.
std::string text(const json& j, const std::string& ptr, bool allow_empty = false) {
    if (!j.is_string()) fail(ptr, "expected a string, found " + kind_of(j));
    std::string s = j.get<std::string>();
    if (!allow_empty && s.empty()) fail(ptr, "must not be empty");
    return s;
}

bool boolean(const json& j, const std::string& ptr) {
    if (!j.is_boolean()) fail(ptr, "expected true or false, found " + kind_of(j));
    return j.get<bool>();
}

const json& array(const json& j, const std::string& ptr) {
    if (!j.is_array()) fail(ptr, "expected an array, found " + kind_of(j));
    return j;
}

WrapMode wrap_mode(const json& j, const std::string& ptr) {
    const std::string s = text(j, ptr);
    if (s == "clamp") return WrapMode::clamp;
    if (s == "loop") return WrapMode::loop;
    if (s == "ping_pong") return WrapMode::ping_pong;
    fail(ptr, "unknown wrap mode '" + s + "' (clamp, loop or ping_pong)");
}

// Works in two passes, since a key's outgoing slope needs the key after it: the first reads and
// checks the keys, the second fills in tangents that were left out. The result has at least one
// key, and its times never decrease.
AnimationCurve curve_from_keys(const json& keys, const std::string& ptr) {
    array(keys, ptr);
    if (keys.empty()) fail(ptr, "a curve needs at least one key");
    std::vector<Keyframe> out;
    // Runs parallel to `out` and remembers which keys brought their own tangents, since a tangent
    // of 0 is also a valid explicit value.
    std::vector<bool> has_tangents;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::string kp = at(ptr, i);
        const json& k = keys[i];
        if (!k.is_array() || (k.size() != 2 && k.size() != 4))
            fail(kp, "a key is [time, value] or [time, value, in, out]");
        Keyframe key;
        key.time = number(k[0], at(kp, 0));
        key.value = number(k[1], at(kp, 1));
        if (k.size() == 4) {
            key.in_tangent = number(k[2], at(kp, 2));
            key.out_tangent = number(k[3], at(kp, 3));
        }
        // Equal times pass, and slope copes with the zero gap. The comparison uses the rounded
        // floats, so two times that differ only beyond float precision count as equal.
        if (!out.empty() && key.time < out.back().time) fail(at(kp, 0), "key times must not decrease");
        out.push_back(key);
        has_tangents.push_back(k.size() == 4);
    }
    // Takes differences in double, so two huge values of opposite sign cannot overflow. From [0,
    // 0] to [0.5, 0.1] the slope is about 0.2. Equal times, or a slope too steep for a float, give
    // 0 so that no infinity reaches a tangent.
    auto slope = [&](std::size_t a, std::size_t b) {
        const double dt = double(out[b].time) - double(out[a].time);
        if (!(dt > 0.0)) return 0.0f;
        const double s = (double(out[b].value) - double(out[a].value)) / dt;
        return std::isfinite(s) && std::fabs(s) <= double(std::numeric_limits<float>::max()) ? float(s) : 0.0f;
    };
    // A lone key has no neighbour and keeps the tangents Keyframe starts with. End keys use their
    // single neighbour's slope on both sides. For [0, 0], [1, 2], [3, 2] the tangents (in, out)
    // become (2, 2), (2, 0) and (0, 0).
    for (std::size_t i = 0; i < out.size() && out.size() > 1; ++i) {
        if (has_tangents[i]) continue;
        const float before = i > 0 ? slope(i - 1, i) : slope(i, i + 1);
        const float after = i + 1 < out.size() ? slope(i, i + 1) : slope(i - 1, i);
        out[i].in_tangent = before;
        out[i].out_tangent = after;
    }
    return AnimationCurve(std::move(out));
}

// A bare array leaves both wrap modes as AnimationCurve sets them. Root motion and read_curve come
// through here; entries of a clip's "curves" go straight to curve_from_keys and so cannot set wrap
// modes.
AnimationCurve curve(const json& j, const std::string& ptr) {
    if (j.is_array()) return curve_from_keys(j, ptr);
    object(j, ptr, {"keys", "pre_wrap", "post_wrap"});
    AnimationCurve c = curve_from_keys(required(j, ptr, "keys"), at(ptr, "keys"));
    if (const json* w = member(j, "pre_wrap")) c.pre_wrap = wrap_mode(*w, at(ptr, "pre_wrap"));
    if (const json* w = member(j, "post_wrap")) c.post_wrap = wrap_mode(*w, at(ptr, "post_wrap"));
    return c;
}

json parse_document(std::string_view text_in) {
    try {
        // The last three arguments mean no callback, exceptions on errors, and comments skipped.
        return json::parse(text_in.begin(), text_in.end(), nullptr, true, true);
    } catch (const json::exception& e) {
        std::string what = e.what();
        // Library messages start with a tag such as "[json.exception.parse_error.101] ". Only the
        // text after it is kept; a message without such a tag stays whole.
        if (auto close = what.find("] "); close != std::string::npos) what = what.substr(close + 2);
        fail("", "invalid JSON: " + what);
    }
}

// Calls `read`, which also parses the text, so syntax errors and content faults end up in the same
// place. The asset is assigned only once `read` has returned, so a result holds either an asset or
// an error, never both, and a half-built asset is dropped. A length of 0 in walk.json gives
// "walk.json: /length: must be above 0.0".
template <class T, class Read>
AnimParseResult<T> run(std::string_view file_name, Read&& read) {
    AnimParseResult<T> result;
    try {
        result.asset = read();
    } catch (const Fault& f) {
        result.error = std::string(file_name) + ": " + (f.pointer.empty() ? "/" : f.pointer) + ": " + f.reason;
    } catch (const std::exception& e) {
        // Nothing above should get here; a refusal still beats a crash.
        result.error = std::string(file_name) + ": /: " + e.what();
    }
    return result;
}

// The way a number is written picks its type: 1 becomes an int, 1.0 a float. Null gives the same
// empty argument as leaving "arg" out.
ClipEventArg event_arg(const json& j, const std::string& ptr) {
    if (j.is_null()) return {};
    if (j.is_string()) return j.get<std::string>();
    if (j.is_number_integer()) {
        // The library stores integers as signed or unsigned 64-bit values, and each needs its own
        // test. Read as signed, 18446744073709551615 would turn into -1 and pass the range check.
        if (j.is_number_unsigned() ? j.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max())
                                   : (j.get<std::int64_t>() > std::numeric_limits<int>::max() ||
                                      j.get<std::int64_t>() < std::numeric_limits<int>::min()))
            fail(ptr, "integer out of range");
        return static_cast<int>(j.get<std::int64_t>());
    }
    if (j.is_number()) return number(j, ptr);
    fail(ptr, "an event argument is a number, a string or null, found " + kind_of(j));
}

// Builds the clip in place and returns it only if every part was accepted. Curves and events keep
// their order in the file.
std::shared_ptr<AnimationClip> read_clip(const json& doc) {
    object(doc, "", {"clip", "length", "loop", "curves", "events", "root_motion"});
    auto clip = std::make_shared<AnimationClip>();
    clip->name = text(required(doc, "", "clip"), "/clip");
    clip->length = number_at_least(required(doc, "", "length"), "/length", 0.0f, false);
    if (const json* l = member(doc, "loop")) clip->loop = boolean(*l, "/loop");

    if (const json* curves = member(doc, "curves")) {
        array(*curves, "/curves");
        // Holds parsed bindings rather than the raw text, so an absent path and "" count as the
        // same target.
        std::set<PropertyBinding> seen;
        for (std::size_t i = 0; i < curves->size(); ++i) {
            const std::string cp = at("/curves", i);
            const json& c = object((*curves)[i], cp, {"path", "property", "keys"});
            // The presence test has to come first, because operator[] on a const json object
            // requires the key to exist.
            const std::string path = member(c, "path") ? text(c["path"], at(cp, "path"), true) : std::string();
            const std::string property = text(required(c, cp, "property"), at(cp, "property"));
            auto binding = parse_property(path, property);
            if (!binding) fail(at(cp, "property"), "unknown property '" + property + "'");
            if (!seen.insert(*binding).second)
                fail(at(cp, "property"), "'" + property + "' of path '" + path + "' is animated twice");
            clip->curves.push_back({*binding, curve_from_keys(required(c, cp, "keys"), at(cp, "keys"))});
        }
    }
    if (const json* events = member(doc, "events")) {
        array(*events, "/events");
        for (std::size_t i = 0; i < events->size(); ++i) {
            const std::string ep = at("/events", i);
            const json& e = object((*events)[i], ep, {"time", "method", "arg"});
            ClipEvent ev;
            ev.time = number(required(e, ep, "time"), at(ep, "time"));
            // Both ends are allowed: with a length of 1, events at 0 and at 1 pass.
            if (ev.time < 0.0f || ev.time > clip->length)
                fail(at(ep, "time"), "must lie within the clip (0 to " + json(clip->length).dump() + ")");
            ev.method = text(required(e, ep, "method"), at(ep, "method"));
            if (const json* a = member(e, "arg")) ev.arg = event_arg(*a, at(ep, "arg"));
            clip->events.push_back(std::move(ev));
        }
    }
    // An axis that is not listed keeps the curve RootMotionCurves starts with.
    if (const json* rm = member(doc, "root_motion")) {
        object(*rm, "/root_motion", {"position.x", "position.y", "position.z", "rotation.y"});
        RootMotionCurves& r = clip->root_motion;
        if (const json* c = member(*rm, "position.x")) r.position_x = curve(*c, "/root_motion/position.x");
        if (const json* c = member(*rm, "position.y")) r.position_y = curve(*c, "/root_motion/position.y");
        if (const json* c = member(*rm, "position.z")) r.position_z = curve(*c, "/root_motion/position.z");
        if (const json* c = member(*rm, "rotation.y")) r.rotation_y = curve(*c, "/root_motion/rotation.y");
    }
    return clip;
}

ParameterType parameter_type(const json& j, const std::string& ptr) {
    const std::string s = text(j, ptr);
    if (s == "trigger") return ParameterType::trigger;
    if (s == "bool") return ParameterType::boolean;
    if (s == "float") return ParameterType::floating;
    if (s == "int") return ParameterType::integer;
    fail(ptr, "unknown parameter type '" + s + "' (trigger, bool, float or int)");
}

// Every type shares one float field, so true is stored as 1 and false as 0. The type must be known
// before the default can be read.
float parameter_default(const json& j, const std::string& ptr, ParameterType type) {
    switch (type) {
        case ParameterType::trigger:
        case ParameterType::boolean: return boolean(j, ptr) ? 1.0f : 0.0f;
        case ParameterType::floating: return number(j, ptr);
        case ParameterType::integer: {
            // Tests how the number is written, so 3.0 is refused where 3 is accepted.
            if (!j.is_number_integer()) fail(ptr, "expected an integer, found " + kind_of(j));
            const float v = number(j, ptr);
            // The limit lies below the largest int, 2147483647, so the value still fits when
            // converted back. Above 16777216 a float cannot hold every whole number: 16777217 is
            // stored as 16777216.
            if (std::fabs(v) > 2.0e9f) fail(ptr, "integer out of range");
            return v;
        }
    }
    return 0.0f;
}

// Turns a name into an index into the controller's parameters. The result is never negative, so
// callers index with it directly.
int find_parameter(const AnimatorController& c, const json& j, const std::string& ptr) {
    const std::string name = text(j, ptr);
    const int p = c.find_parameter(name);
    if (p < 0) fail(ptr, "no parameter '" + name + "'");
    return p;
}

// The parameter's type decides which tests are allowed, so the parameter is resolved first. The
// tests present are then collected, and two at once are refused whatever the type.
AnimatorCondition read_condition(const AnimatorController& ctrl, const json& j, const std::string& ptr) {
    object(j, ptr, {"param", "if", "greater", "less", "equals", "not_equals"});
    AnimatorCondition c;
    c.parameter = find_parameter(ctrl, required(j, ptr, "param"), at(ptr, "param"));
    const AnimatorParameter& p = ctrl.parameters[static_cast<std::size_t>(c.parameter)];
    std::vector<std::string_view> tests;
    for (std::string_view key : {"if", "greater", "less", "equals", "not_equals"})
        if (member(j, key)) tests.push_back(key);
    if (tests.size() > 1) fail(ptr, "a condition has one test, found '" + std::string(tests[0]) + "' and '" + std::string(tests[1]) + "'");
    const std::string test = tests.empty() ? std::string() : std::string(tests[0]);
    // Without a test this pointer would end in a bare "/", so the faults below use `ptr` when
    // `test` is empty.
    const std::string tp = at(ptr, test);
    switch (p.type) {
        case ParameterType::trigger:
            if (!test.empty()) fail(tp, "a trigger condition takes no test");
            c.test = ConditionTest::is_set;
            return c;
        case ParameterType::boolean:
            if (test != "if") fail(test.empty() ? ptr : tp, "a bool condition takes \"if\": true or false");
            c.test = boolean(j["if"], tp) ? ConditionTest::is_true : ConditionTest::is_false;
            return c;
        case ParameterType::floating:
            if (test != "greater" && test != "less") fail(test.empty() ? ptr : tp, "a float condition takes \"greater\" or \"less\"");
            break;
        case ParameterType::integer:
            if (test.empty() || test == "if")
                fail(test.empty() ? ptr : tp, "an int condition takes \"equals\", \"not_equals\", \"greater\" or \"less\"");
            break;
    }
    // Only float and int parameters get here, and both have made sure that `test` names a member
    // that is present.
    c.threshold = number(j[test], tp);
    if (test == "greater") c.test = ConditionTest::greater;
    else if (test == "less") c.test = ConditionTest::less;
    else if (test == "equals") c.test = ConditionTest::equals;
    else c.test = ConditionTest::not_equals;
    // Only int parameters can have reached equals or not_equals. They need a whole number, so
    // "equals": 2.0 is refused, while "greater": 2.5 is accepted for an int as well.
    if ((c.test == ConditionTest::equals || c.test == ConditionTest::not_equals) && !j[test].is_number_integer())
        fail(tp, "expected an integer, found " + kind_of(j[test]));
    return c;
}

// Only a transition's "from" may be "any". Elsewhere the word is looked up like other names and
// fails, since read_layer lets no state use it.
int state_index(const AnimatorLayer& layer, const json& j, const std::string& ptr, bool allow_any) {
    const std::string name = text(j, ptr);
    if (allow_any && name == "any") return any_state;
    const int s = layer.find_state(name);
    if (s < 0) fail(ptr, "no state '" + name + "' in layer '" + layer.name + "'");
    return s;
}

// Reads all states before the default and the transitions, so those may name a state at any
// position in the list. Parameters must already be in `ctrl`, because speed parameters and
// conditions are stored as indices into it.
AnimatorLayer read_layer(const AnimatorController& ctrl, const json& j, const std::string& ptr, const ClipLookup& clips) {
    object(j, ptr, {"name", "weight", "default", "states", "transitions"});
    AnimatorLayer layer;
    layer.name = text(required(j, ptr, "name"), at(ptr, "name"));
    if (const json* w = member(j, "weight")) {
        layer.weight = number(*w, at(ptr, "weight"));
        if (layer.weight < 0.0f || layer.weight > 1.0f) fail(at(ptr, "weight"), "must lie in [0, 1]");
    }
    const std::string sp = at(ptr, "states");
    const json& states = array(required(j, ptr, "states"), sp);
    if (states.empty()) fail(sp, "a layer needs at least one state");
    for (std::size_t i = 0; i < states.size(); ++i) {
        const std::string p = at(sp, i);
        const json& s = object(states[i], p, {"name", "clip", "speed", "speed_param"});
        AnimatorState state;
        state.name = text(required(s, p, "name"), at(p, "name"));
        // As a source, state_index would take this name for any_state before looking at the
        // states, so a state called "any" could not be reached that way.
        if (state.name == "any") fail(at(p, "name"), "'any' is kept for any-state transitions");
        if (layer.find_state(state.name) >= 0) fail(at(p, "name"), "a second state called '" + state.name + "'");
        const json& clip = required(s, p, "clip");
        if (!clip.is_null()) {
            const std::string clip_name = text(clip, at(p, "clip"));
            // Calling an empty std::function throws, so without a lookup function every named clip
            // is reported as not found.
            ClipLookupResult found = clips ? clips(clip_name) : ClipLookupResult{};
            if (!found.clip) fail(at(p, "clip"), found.error.empty() ? "no clip '" + clip_name + "'" : found.error);
            state.clip = std::move(found.clip);
        }
        if (const json* v = member(s, "speed")) state.speed = number_at_least(*v, at(p, "speed"), 0.0f, true);
        if (const json* v = member(s, "speed_param")) {
            state.speed_parameter = find_parameter(ctrl, *v, at(p, "speed_param"));
            // The index was checked by find_parameter; the type still has to be, since
            // find_parameter accepts a parameter of any type.
            if (ctrl.parameters[static_cast<std::size_t>(state.speed_parameter)].type != ParameterType::floating)
                fail(at(p, "speed_param"), "a speed parameter must be a float");
        }
        layer.states.push_back(std::move(state));
    }
    if (const json* d = member(j, "default")) layer.default_state = state_index(layer, *d, at(ptr, "default"), false);

    if (const json* transitions = member(j, "transitions")) {
        const std::string tp = at(ptr, "transitions");
        array(*transitions, tp);
        for (std::size_t i = 0; i < transitions->size(); ++i) {
            const std::string p = at(tp, i);
            const json& t = object((*transitions)[i], p, {"from", "to", "conditions", "duration", "exit_time"});
            AnimatorTransition tr;
            tr.from = state_index(layer, required(t, p, "from"), at(p, "from"), true);
            tr.to = state_index(layer, required(t, p, "to"), at(p, "to"), false);
            if (const json* cs = member(t, "conditions")) {
                array(*cs, at(p, "conditions"));
                for (std::size_t k = 0; k < cs->size(); ++k)
                    tr.conditions.push_back(read_condition(ctrl, (*cs)[k], at(at(p, "conditions"), k)));
            }
            if (const json* d = member(t, "duration")) tr.duration = number_at_least(*d, at(p, "duration"), 0.0f, true);
            // An absent member and JSON null both mean no exit time.
            if (const json* e = member(t, "exit_time"); e && !e->is_null())
                tr.exit_time = number_at_least(*e, at(p, "exit_time"), 0.0f, true);
            // With neither, nothing would say when the transition is to start.
            if (tr.conditions.empty() && !tr.exit_time) fail(p, "a transition needs conditions or an exit time");
            layer.transitions.push_back(std::move(tr));
        }
    }
    return layer;
}

// Parameters are added one by one, so each new name is checked against those before it. Layers
// come last because read_layer looks names up in the finished list.
std::shared_ptr<AnimatorController> read_controller(const json& doc, const ClipLookup& clips) {
    object(doc, "", {"controller", "parameters", "layers"});
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->name = text(required(doc, "", "controller"), "/controller");
    if (const json* params = member(doc, "parameters")) {
        array(*params, "/parameters");
        for (std::size_t i = 0; i < params->size(); ++i) {
            const std::string p = at("/parameters", i);
            const json& j = object((*params)[i], p, {"name", "type", "default"});
            AnimatorParameter param;
            param.name = text(required(j, p, "name"), at(p, "name"));
            if (ctrl->find_parameter(param.name) >= 0) fail(at(p, "name"), "a second parameter called '" + param.name + "'");
            param.type = parameter_type(required(j, p, "type"), at(p, "type"));
            if (const json* d = member(j, "default")) param.default_value = parameter_default(*d, at(p, "default"), param.type);
            ctrl->parameters.push_back(std::move(param));
        }
    }
    const json& layers = array(required(doc, "", "layers"), "/layers");
    if (layers.empty()) fail("/layers", "a controller needs at least one layer");
    for (std::size_t i = 0; i < layers.size(); ++i) ctrl->layers.push_back(read_layer(*ctrl, layers[i], at("/layers", i), clips));
    return ctrl;
}

}  // namespace

AnimParseResult<AnimationClip> parse_clip(std::string_view text_in, std::string_view file_name) {
    return run<AnimationClip>(file_name, [&] { return read_clip(parse_document(text_in)); });
}

// `clips` is called during this call only, once for each state with a named clip, so two states
// sharing a clip look it up twice.
AnimParseResult<AnimatorController> parse_animator_controller(std::string_view text_in, std::string_view file_name,
                                                              const ClipLookup& clips) {
    return run<AnimatorController>(file_name, [&] { return read_controller(parse_document(text_in), clips); });
}

// `out` is assigned only after the whole value has been read, so a refused curve leaves the
// previous one untouched.
std::string read_curve(const json& value, AnimationCurve& out) {
    try {
        out = curve(value, "");
        return {};
    } catch (const Fault& f) {
        return (f.pointer.empty() ? "/" : f.pointer) + ": " + f.reason;
    }
}

// Uses the bare array when both wrap modes are clamp, and otherwise the object form with both
// modes written out. curve reads either.
json write_curve(const AnimationCurve& c) {
    json keys = json::array();
    // Writing the tangents out keeps slopes that were filled in on reading from being worked out
    // again, and preserves tangents set by hand.
    for (const Keyframe& k : c.keys()) keys.push_back({k.time, k.value, k.in_tangent, k.out_tangent});
    if (c.pre_wrap == WrapMode::clamp && c.post_wrap == WrapMode::clamp) return keys;
    auto name = [](WrapMode w) { return w == WrapMode::loop ? "loop" : w == WrapMode::ping_pong ? "ping_pong" : "clamp"; };
    return json{{"keys", keys}, {"pre_wrap", name(c.pre_wrap)}, {"post_wrap", name(c.post_wrap)}};
}

}  // namespace rg
