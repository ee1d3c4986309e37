// Reading an input script: JSON text to a checked list of timed actions. The format is written
// down in input_script.hpp; every message here names the file, the place (the JSON pointer of
// the bad value, or a line and column for text that is not JSON) and what is wrong.

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/input_script.hpp"

namespace rg {
namespace {

using nlohmann::json;

// One bad value: where it is and what is wrong. Thrown inside the parser only and caught at
// its entry, so every check can stop the parse in one line.
struct BadValue {
    // Empty means the document as a whole; parse then leaves the place out of the message.
    std::string path;
    std::string reason;
};

// The order decides how an event with two actions is reported: find_action walks this list, so for
// "click" together with "key" the key counts as the action and the error is placed at "click".
constexpr std::array<std::string_view, 12> action_fields = {
    "key", "tap", "mouse", "click", "move", "move_to", "scroll", "touch", "focus", "quit", "frame", "screen"};
constexpr std::array<std::string_view, 4> option_fields = {"t", "down", "at", "phase"};

// The option fields each action takes, besides "t".
bool action_takes(std::string_view action, std::string_view field) {
    // "t" and the action's own field give false here too, so read_event has to let those two
    // through before it asks.
    if (field == "down") {
        return action == "key" || action == "mouse";
    }
    if (field == "at") {
        return action == "mouse" || action == "click" || action == "touch" || action == "move";
    }
    if (field == "phase") {
        return action == "touch";
    }
    return false;
}

// Tells a misspelt field from one that exists but belongs to another action; read_event asks this
// first, so the two cases get different messages.
bool is_known_field(std::string_view field) {
    for (std::string_view known : action_fields) {
        if (field == known) {
            return true;
        }
    }
    for (std::string_view known : option_fields) {
        if (field == known) {
            return true;
        }
    }
    return false;
}

// A JSON pointer token (RFC 6901): "~" and "/" are escaped.
std::string pointer_token(std::string_view name) {
    // One pass over the input, so the "~" of an inserted escape is not escaped again: "a/b"
    // becomes "a~1b" and "a~b" becomes "a~0b".
    std::string token;
    for (char c : name) {
        if (c == '~') {
            token += "~0";
        } else if (c == '/') {
            token += "~1";
        } else {
            token += c;
        }
    }
    return token;
}

// A name from the file, in quotes and cut short if long, for messages.
std::string in_quotes(std::string_view text) {
    // Counted in bytes. A name of 40 bytes is shown whole; one of 41 shows its first 40 followed
    // by "...".
    constexpr std::size_t longest = 40;
    std::string out = "\"";
    out += text.substr(0, longest);
    out += text.size() > longest ? "...\"" : "\"";
    return out;
}

std::string format_number(double value) {
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

// Line and column (both from 1) of byte `offset` (from 0) of `text`.
std::string text_place(std::string_view text, std::size_t offset) {
    const std::size_t end = std::min(offset, text.size());
    std::size_t line = 1;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    const std::size_t column = end - line_start + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The reason in a JSON library message, without its "[json.exception...] parse error at line
// L, column C: " prefix (the place is given our way) and without the "last read" bytes, which
// may be anything the file holds.
std::string reason_of(const std::string& what) {
    // The cuts run from the front: first the bracketed library tag, then "parse error at ...: ".
    // Each is made only if its text is found, so a message of another shape passes through whole.
    std::string reason = what;
    if (reason.rfind("[json.exception.", 0) == 0) {
        const std::size_t close = reason.find("] ");
        if (close != std::string::npos) {
            reason.erase(0, close + 2);
        }
    }
    if (reason.rfind("parse error", 0) == 0) {
        const std::size_t colon = reason.find(": ");
        if (colon != std::string::npos) {
            reason.erase(0, colon + 2);
        }
    }
    // The quoted bytes come from the file and may themselves contain the "expected" marker, so
    // that is searched from the end and must lie after the "last read" part. "invalid literal;
    // last read: 'x'; expected string literal" becomes "invalid literal; expected string literal";
    // with no such ending, everything from "last read" on is dropped.
    const std::string last_read = "; last read: '";
    const std::size_t last = reason.find(last_read);
    if (last != std::string::npos) {
        const std::string expected = "'; expected ";
        const std::size_t wanted = reason.rfind(expected);
        reason = reason.substr(0, last) +
                 (wanted != std::string::npos && wanted > last
                      ? "; expected " + reason.substr(wanted + expected.size())
                      : std::string());
    }
    // Control characters and bytes outside ASCII become "?", which keeps the message on one
    // printable line. The cast is needed because a plain char may be signed, and bytes from 0x80
    // up would then compare as negative.
    for (char& c : reason) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
            c = '?';
        }
    }
    return reason;
}

// Finds where and why text is not JSON. The DOM parser's errors do not all carry a place (a
// number too large for a double comes without one), so text it refused is read again by this
// reader, which builds nothing and stops at the first error with its byte position.
class SyntaxErrorFinder final : public nlohmann::json_sax<json> {
public:
    // Stays empty until parse_error runs, which is how syntax_error knows whether there is a place
    // to report.
    std::optional<std::size_t> offset;  // from 0: the first byte of the bad token
    std::string reason;

    // Returning true tells the reader to go on; the values themselves are ignored, since only the
    // first error matters.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }

    bool parse_error(std::size_t position, const std::string& last_token,
                     const nlohmann::detail::exception& error) override {
        // `position` counts the bytes read, the bad one included. A syntax error is placed at
        // the byte the reader stopped on, a number out of range at its first digit.
        const std::size_t after = position == 0 ? 0 : position - 1;
        // For "[1e999]" the reader has read 6 bytes when it refuses the 5-byte number, so the
        // offset is 6 - 5 = 1, its first digit. For "[1,," it stops on the fourth byte, giving
        // offset 3. Both subtractions are guarded because size_t would wrap below zero.
        const bool whole_token = error.id == 406;  // number overflow
        offset = whole_token && last_token.size() <= position ? position - last_token.size() : after;
        reason = reason_of(error.what());
        // False ends the reading, so a later error cannot overwrite this one.
        return false;
    }
};

// "<line, column>: <reason>" for text the DOM parser refused.
std::string syntax_error(std::string_view text) {
    SyntaxErrorFinder finder;
    try {
        // The strict and comment settings must match those of the DOM parse in InputScript::parse.
        // If comments were refused here, a file with a comment and a later mistake would be
        // reported at its comment.
        json::sax_parse(text.data(), text.data() + text.size(), &finder, json::input_format_t::json,
                        /*strict=*/true, /*ignore_comments=*/true);
    } catch (const std::exception& error) {
        finder.reason = reason_of(error.what());
    }
    // Reached when no error callback came, for instance after an exception; the message then has a
    // reason but no line and column.
    if (!finder.offset) {
        return finder.reason.empty() ? "not valid JSON" : finder.reason;
    }
    return text_place(text, *finder.offset) + ": " + finder.reason;
}

// Typed access to the fields of one event. Each getter checks the JSON type before converting,
// because a wrong conversion would throw the library's own exception, and InputScript::parse
// catches only BadValue once the text has been read. A bad value is reported at its own field, a
// missing one at the event.
class EventReader {
public:
    EventReader(const json& event, std::string path) : event_(event), path_(std::move(path)) {}

    std::string field_path(std::string_view field) const {
        return path_ + "/" + pointer_token(field);
    }

    const json* find(std::string_view field) const {
        // A field holding JSON null counts as present, so "at": null is refused by point instead
        // of being taken as left out.
        const auto it = event_.find(field);
        return it == event_.end() ? nullptr : &*it;
    }

    // The path is that of the event, since an absent field has no place of its own: "/events/3:
    // missing field "down"". The optional `why` is added in brackets.
    const json& require(std::string_view field, std::string_view why = {}) const {
        const json* value = find(field);
        if (value == nullptr) {
            std::string reason = "missing field \"" + std::string(field) + "\"";
            if (!why.empty()) {
                reason += " (" + std::string(why) + ")";
            }
            throw BadValue{path_, reason};
        }
        return *value;
    }

    // Being noreturn lets the getters call this on a bad value and then use the value, or end,
    // without a dummy return.
    [[noreturn]] void fail(std::string_view field, std::string reason) const {
        throw BadValue{field_path(field), std::move(reason)};
    }

    bool boolean(std::string_view field) const {
        const json& value = require(field);
        if (!value.is_boolean()) {
            fail(field, "must be true or false");
        }
        return value.get<bool>();
    }

    // A pixel position or offset; the range check keeps the later narrowing to float defined.
    glm::vec2 point(std::string_view field) const {
        const json& value = require(field);
        const auto in_range = [](const json& n) {
            return n.is_number() &&
                   std::fabs(n.get<double>()) <= double{std::numeric_limits<float>::max()};
        };
        // The order of the tests matters: indexing is valid only once the value is known to be an
        // array of two. Whole numbers are accepted as well as fractions.
        if (!value.is_array() || value.size() != 2 || !in_range(value[0]) || !in_range(value[1])) {
            fail(field, "must be [x, y] with two finite numbers (pixels)");
        }
        return {static_cast<float>(value[0].get<double>()),
                static_cast<float>(value[1].get<double>())};
    }

    // Only an absent field gives nullopt; one that is present but malformed still fails in point.
    std::optional<glm::vec2> optional_point(std::string_view field) const {
        if (find(field) == nullptr) {
            return std::nullopt;
        }
        return point(field);
    }

    Key key(std::string_view field) const {
        const json& value = require(field);
        if (!value.is_string()) {
            fail(field, "must be a key name (a string)");
        }
        const auto& name = value.get_ref<const std::string&>();
        const auto key = key_from_name(name);
        if (!key) {
            fail(field, "unknown key name " + in_quotes(name));
        }
        return *key;
    }

    MouseButton button(std::string_view field) const {
        const json& value = require(field);
        if (!value.is_string()) {
            fail(field, "must be a mouse button name (a string)");
        }
        const auto& name = value.get_ref<const std::string&>();
        const auto button = mouse_button_from_name(name);
        if (!button) {
            fail(field, "unknown mouse button " + in_quotes(name) +
                            " (expected \"left\", \"right\" or \"middle\")");
        }
        return *button;
    }

    // A single number is vertical: 1 gives {0, 1}. A number too large for float, such as 1e39,
    // falls through to the failure at the end, while a bad array gets the message of point.
    glm::vec2 scroll(std::string_view field) const {
        const json& value = require(field);
        if (value.is_number()) {
            const double steps = value.get<double>();
            if (std::fabs(steps) <= double{std::numeric_limits<float>::max()}) {
                return {0.0f, static_cast<float>(steps)};
            }
        } else if (value.is_array()) {
            return point(field);
        }
        fail(field, "must be a number of steps or [x, y]");
    }

    // The library stores a parsed whole number as unsigned unless it has a minus sign, so both
    // forms are tested. The unsigned one is compared as 64 bits before any cast, so a huge id
    // cannot wrap into range. 1.0 is stored as a float and is refused.
    int touch_id(std::string_view field) const {
        const json& value = require(field);
        const bool fits = value.is_number_unsigned()
                              ? value.get<std::uint64_t>() <= std::uint64_t{INT_MAX}
                              : value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
                                    value.get<std::int64_t>() <= INT_MAX;
        if (!fits) {
            fail(field, "must be a touch id (a whole number from 0 to 2147483647)");
        }
        return static_cast<int>(value.get<std::int64_t>());
    }

    TouchPhase phase(std::string_view field) const {
        const json& value = require(field);
        if (!value.is_string()) {
            fail(field, "must be a touch phase (a string)");
        }
        const auto& name = value.get_ref<const std::string&>();
        // The name must match exactly, case included, unlike key names.
        for (TouchPhase phase : {TouchPhase::began, TouchPhase::moved, TouchPhase::ended,
                                 TouchPhase::canceled}) {
            if (name == touch_phase_name(phase)) {
                return phase;
            }
        }
        fail(field, "unknown touch phase " + in_quotes(name) +
                        " (expected \"began\", \"moved\", \"ended\" or \"canceled\")");
    }

private:
    // Held by reference, so the event must outlive the reader; read_event keeps its reader local
    // for that reason.
    const json& event_;
    std::string path_;
};

}  // namespace

// A friend of InputScript, so it can fill the private lists directly. It works on JSON that has
// already been read and reports any bad value by throwing BadValue, so a script is returned only
// when every event passed.
class InputScriptParser {
public:
    static InputScript read(const json& root) {
        if (!root.is_object() || !root.contains("events")) {
            throw BadValue{"", "the top level must be an object with an \"events\" array"};
        }
        // Any other top-level field stops the parse: a "version" next to "events" is reported at
        // "/version".
        for (const auto& item : root.items()) {
            if (item.key() != "events") {
                throw BadValue{"/" + pointer_token(item.key()),
                               "unknown field (a script has only \"events\")"};
            }
        }
        const json& events = root.at("events");
        if (!events.is_array()) {
            throw BadValue{"/events", "must be an array of events"};
        }
        InputScript script;
        // An upper bound, as "frame" and "screen" events go into lists of their own.
        script.steps_.reserve(events.size());
        // Shared by the three branches below, so the time order holds across all kinds of event
        // and not just within one list.
        double previous_time = 0.0;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const std::string path = "/events/" + std::to_string(i);
            // An event with both fields goes to the "frame" branch, where find_action refuses it
            // for having a second action.
            if (events[i].is_object() && events[i].contains("screen") && !events[i].contains("frame")) {
                InputScript::Step step = read_event(events[i], path);
                // Equal times are allowed: after 0.5, another 0.5 passes and 0.4 is refused.
                if (step.time < previous_time) {
                    throw BadValue{path + "/t", format_number(step.time) +
                                                    " is earlier than the previous event (" +
                                                    format_number(previous_time) + ")"};
                }
                previous_time = step.time;
                // read_event has already checked that this is an array of two whole numbers in
                // range, so the indexing and the conversions to int need no further test.
                const json& size = events[i]["screen"];
                const std::size_t frames = script.frame_times_.size();
                // With three "frame" events before it the index is 2, the last of them. Before the
                // first frame the subtraction would wrap, so 0 is used, the same index as after
                // exactly one frame.
                script.screen_sizes_.push_back({frames == 0 ? 0 : frames - 1, size[0].get<int>(), size[1].get<int>()});
                continue;
            }
            if (events[i].is_object() && events[i].contains("frame")) {
                // Checked as any event, then kept apart: a frame time plays no input.
                InputScript::Step step = read_event(events[i], path);
                if (step.time < previous_time) {
                    throw BadValue{path + "/t", format_number(step.time) +
                                                    " is earlier than the previous event (" +
                                                    format_number(previous_time) + ")"};
                }
                previous_time = step.time;
                // Only the number is kept; the placeholder action in the step is dropped, so it
                // never becomes a quit in steps_.
                script.frame_times_.push_back(events[i]["frame"].get<double>());
                continue;
            }
            InputScript::Step step = read_event(events[i], path);
            if (step.time < previous_time) {
                throw BadValue{path + "/t", format_number(step.time) +
                                                " is earlier than the previous event (" +
                                                format_number(previous_time) + ")"};
            }
            previous_time = step.time;
            // The check above keeps steps_ sorted by time, with file order among equal times.
            script.steps_.push_back(std::move(step));
        }
        return script;
    }

private:
    // The checks go from names to values: unknown fields, the single action, fields that do not
    // suit it, the time, and last the action's values. The first failure is the one reported, so a
    // misspelt action is named as an unknown field and not as a missing action.
    static InputScript::Step read_event(const json& event, const std::string& path) {
        if (!event.is_object()) {
            throw BadValue{path, "an event must be an object"};
        }
        const EventReader reader(event, path);
        for (const auto& item : event.items()) {
            if (!is_known_field(item.key())) {
                reader.fail(item.key(), "unknown field");
            }
        }
        const std::string_view action = find_action(reader, path);
        for (const auto& item : event.items()) {
            const std::string& field = item.key();
            // For {"t": 1, "tap": "space", "down": true} the error is at "down", because a tap
            // takes no option field.
            if (field != "t" && field != action && !action_takes(action, field)) {
                reader.fail(field, "not used by a \"" + std::string(action) + "\" event");
            }
        }
        const json& time = reader.require("t");
        if (!time.is_number()) {
            reader.fail("t", "must be a time in seconds (a number)");
        }
        // No test for NaN or infinity is needed: JSON has no spelling for them, and a number too
        // large for a double was refused when the text was read.
        if (time.get<double>() < 0.0) {
            reader.fail("t", "must not be negative");
        }
        return InputScript::Step{time.get<double>(), read_action(reader, action)};
    }

    // The event's one action field, in the order of `action_fields`.
    static std::string_view find_action(const EventReader& reader, const std::string& path) {
        // Ends up viewing a literal in action_fields, so the returned name stays valid after the
        // reader and the event are gone.
        std::string_view found;
        for (std::string_view field : action_fields) {
            if (reader.find(field) == nullptr) {
                continue;
            }
            if (!found.empty()) {
                reader.fail(field, "a second action in one event (it already has \"" +
                                       std::string(found) + "\")");
            }
            found = field;
        }
        if (found.empty()) {
            throw BadValue{path,
                           "no action (one of \"key\", \"tap\", \"mouse\", \"click\", \"move\", "
                           "\"move_to\", \"scroll\", \"touch\", \"focus\", \"quit\", \"frame\", \"screen\")"};
        }
        return found;
    }

    // Expects a name from find_action. Every name but "quit" is tested, so the code after the last
    // test handles "quit"; a new action needs its own branch before that point.
    static InputScript::Action read_action(const EventReader& reader, std::string_view action) {
        if (action == "key") {
            const Key key = reader.key("key");
            return KeyEvent{key, reader.boolean("down")};
        }
        if (action == "tap") {
            return InputScript::Tap{reader.key("tap")};
        }
        if (action == "mouse") {
            const MouseButton button = reader.button("mouse");
            const bool down = reader.boolean("down");
            return InputScript::Press{button, down, reader.optional_point("at")};
        }
        if (action == "click") {
            const MouseButton button = reader.button("click");
            return InputScript::Click{button, reader.optional_point("at")};
        }
        if (action == "move") {
            return InputScript::MoveBy{reader.point("move"), reader.optional_point("at")};
        }
        if (action == "move_to") {
            return InputScript::MoveTo{reader.point("move_to")};
        }
        if (action == "scroll") {
            return ScrollEvent{reader.scroll("scroll")};
        }
        if (action == "touch") {
            const int id = reader.touch_id("touch");
            const TouchPhase phase = reader.phase("phase");
            const bool lands_or_moves = phase == TouchPhase::began || phase == TouchPhase::moved;
            if (lands_or_moves) {
                // Only tests that the field is there, with a reason suited to touches;
                // optional_point below checks its value.
                reader.require("at", "where the touch begins or moves to");
            }
            return InputScript::TouchStep{id, phase, reader.optional_point("at")};
        }
        if (action == "frame") {
            const json& dt = reader.require("frame");
            // 0.016 and 1 pass; 0, a negative time and 1.5 are refused. The type is tested first
            // because get would throw on a string.
            if (!dt.is_number() || !(dt.get<double>() > 0.0) || dt.get<double>() > 1.0) {
                reader.fail("frame", "must be a frame time in seconds, more than 0 and at most 1");
            }
            // Checked only: InputScriptParser::read keeps the frame time itself, as a double.
            return QuitEvent{};
        }
        if (action == "screen") {
            const json& size = reader.require("screen");
            // An unsigned value too large for int64_t turns negative in the conversion and so
            // fails the lower bound. 640.0 is refused, as it is not stored as an integer.
            const auto side = [](const json& n) {
                return n.is_number_integer() && n.get<std::int64_t>() >= 1 && n.get<std::int64_t>() <= 16384;
            };
            if (!size.is_array() || size.size() != 2 || !side(size[0]) || !side(size[1])) {
                reader.fail("screen", "must be [width, height] in whole pixels from 1 to 16384");
            }
            return QuitEvent{};  // checked only: InputScriptParser::read keeps the size
        }
        if (action == "focus") {
            return FocusEvent{reader.boolean("focus")};
        }
        const json& quit = reader.require("quit");
        // false is refused too, since it would name an action that does nothing.
        if (!quit.is_boolean() || !quit.get<bool>()) {
            reader.fail("quit", "must be true");
        }
        return QuitEvent{};
    }
};

// Works in two stages with separate catches: first text to JSON, where library exceptions are
// expected, then JSON to script, where BadValue is. Both failures become a message that starts
// with the file name.
InputScriptResult InputScript::parse(std::string_view text, std::string_view file_name) {
    const std::string file(file_name);
    json root;
    try {
        root = json::parse(text.data(), text.data() + text.size(), nullptr,
                           /*allow_exceptions=*/true, /*ignore_comments=*/true);
    } catch (const json::exception&) {
        // The text is read a second time only on this path, so a valid script does not pay for
        // finding the place.
        return {std::nullopt, file + ": " + syntax_error(text)};
    }
    try {
        return {InputScriptParser::read(root), {}};
    } catch (const BadValue& bad) {
        const std::string place = bad.path.empty() ? "" : bad.path + ": ";
        return {std::nullopt, file + ": " + place + bad.reason};
    }
}

}  // namespace rg
