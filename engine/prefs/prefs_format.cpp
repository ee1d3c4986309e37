#include "engine/prefs/prefs_format.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace rg {

namespace {

using nlohmann::json;

/// Compact text of a JSON value for error messages, cut short so one line stays readable.
std::string shown(const json& value) {
    constexpr std::size_t longest = 60;
    std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
    if (text.size() > longest) text = text.substr(0, longest) + "...";
    return text;
}

std::string json_string(std::string_view text) {
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

/// The parser builds the whole tree and our writer recurses into it, so refuse deep nesting
/// before parsing rather than after. On the way, counts the colons outside strings: in valid
/// JSON, the number of keys.
std::optional<std::string> check_nesting(std::string_view text, std::size_t& keys) {
    keys = 0;
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '{' || c == '[') {
            if (++depth > prefs_max_nesting)
                return "nested deeper than " + std::to_string(prefs_max_nesting) + " levels at byte " +
                       std::to_string(i);
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ':') {
            ++keys;
        }
    }
    return std::nullopt;
}

/// Members of all objects in a tree; fewer than the keys in its text when a key was repeated.
std::size_t member_count(const json& value) {
    std::size_t count = value.is_object() ? value.size() : 0;
    if (value.is_structured())
        for (const json& child : value) count += member_count(child);
    return count;
}

bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

/// A float as JSON. The shortest decimal that gives the float back reads best ("0.1", not
/// "0.10000000149011612"); when the double nearest that decimal would not round to the same
/// float, the exact value is written instead.
json float_to_json(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double shortest = 0.0;
    const auto read = std::from_chars(buffer, written.ptr, shortest);
    const bool usable = written.ec == std::errc{} && read.ec == std::errc{} &&
                        std::fabs(shortest) <= std::numeric_limits<float>::max() &&
                        same_bits(static_cast<float>(shortest), value);
    return usable ? shortest : static_cast<double>(value);
}

struct EntryResult {
    std::optional<PrefEntry> entry;
    std::string error;
};

EntryResult entry_error(std::string_view key, std::string reason) {
    return {std::nullopt, "entry " + json_string(key) + ": " + std::move(reason)};
}

EntryResult read_int(std::string_view key, const json& value) {
    constexpr auto lowest = std::numeric_limits<int>::min();
    constexpr auto highest = std::numeric_limits<int>::max();
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(highest)) return {static_cast<int>(number), {}};
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number >= lowest && number <= highest) return {static_cast<int>(number), {}};
    } else {
        return entry_error(key, "\"int\" must be a whole number, got " + shown(value));
    }
    return entry_error(key, "\"int\" is out of range, got " + shown(value));
}

EntryResult read_float(std::string_view key, const json& value) {
    if (value.is_string()) {
        const auto& word = value.get_ref<const std::string&>();
        if (word == "inf") return {std::numeric_limits<float>::infinity(), {}};
        if (word == "-inf") return {-std::numeric_limits<float>::infinity(), {}};
        if (word == "nan") return {std::numeric_limits<float>::quiet_NaN(), {}};
    } else if (value.is_number()) {
        const double number = value.get<double>();
        if (std::fabs(number) <= std::numeric_limits<float>::max()) return {static_cast<float>(number), {}};
        return entry_error(key, "\"float\" is out of range, got " + shown(value));
    }
    return entry_error(key, "\"float\" must be a number, \"inf\", \"-inf\" or \"nan\", got " + shown(value));
}

EntryResult read_entry(std::string_view key, const json& value) {
    if (!value.is_object() || value.size() != 1)
        return entry_error(key, "must be an object with one member naming its type, got " + shown(value));
    const auto member = value.begin();
    const std::string& type = member.key();
    if (type == "int") return read_int(key, member.value());
    if (type == "float") return read_float(key, member.value());
    if (type == "string") {
        if (member.value().is_string()) return {member.value().get<std::string>(), {}};
        return entry_error(key, "\"string\" must be a string, got " + shown(member.value()));
    }
    return {UnknownPrefEntry{value.dump()}, {}};
}

PrefsParseResult failure(std::string reason) {
    PrefsParseResult result;
    result.error = std::move(reason);
    return result;
}

std::optional<std::string> read_header(const json& root, PrefsDocument& document) {
    const auto format = root.find("format");
    if (format == root.end()) return "missing \"format\"";
    if (!format->is_string() || format->get_ref<const std::string&>() != prefs_format_name)
        return "\"format\" must be " + json_string(prefs_format_name) + ", got " + shown(*format);

    const auto version = root.find("version");
    if (version == root.end()) return "missing \"version\"";
    std::int64_t number = 0;  // stays 0, which is refused, for anything but a whole number
    if (version->is_number_unsigned())
        number = static_cast<std::int64_t>(std::min<std::uint64_t>(version->get<std::uint64_t>(), INT64_MAX));
    else if (version->is_number_integer())
        number = version->get<std::int64_t>();
    if (number < 1 || number > std::numeric_limits<int>::max())
        return "\"version\" must be a whole number from 1 up, got " + shown(*version);
    document.version = static_cast<int>(number);
    return std::nullopt;
}

/// An entry as it is written in "values".
json entry_json(const PrefEntry& entry) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) return {{"int", v}};
            else if constexpr (std::is_same_v<T, float>) return {{"float", float_to_json(v)}};
            else if constexpr (std::is_same_v<T, std::string>) return {{"string", v}};
            else {
                json value = json::parse(v.json, nullptr, /*allow_exceptions=*/false);
                assert(!value.is_discarded() && "unknown entries hold JSON text made by parse_prefs_text");
                return value.is_discarded() ? json() : value;
            }
        },
        entry);
}

/// The whole file's top-level object around the given "values".
json root_json(const PrefsDocument& document, json values) {
    json root = json::object();
    for (const auto& [key, text] : document.unknown_members) {
        assert(key != "format" && key != "version" && key != "values");
        json value = json::parse(text, nullptr, /*allow_exceptions=*/false);
        assert(!value.is_discarded() && "unknown members hold JSON text made by parse_prefs_text");
        root[key] = value.is_discarded() ? json() : std::move(value);
    }
    root["format"] = prefs_format_name;
    root["version"] = document.version;
    root["values"] = std::move(values);
    return root;
}

std::string dump_file(const json& value) { return value.dump(2, ' ', false, json::error_handler_t::replace) + "\n"; }

/// Finds keys that appear more than once in one object. The parser keeps the last of them and
/// says nothing, so this second pass over text already known to be valid JSON names them.
class DuplicateKeyScanner {
public:
    explicit DuplicateKeyScanner(PrefsParseResult& result) : result_(result) {}

    bool null() { return element(); }
    bool boolean(bool) { return element(); }
    bool number_integer(json::number_integer_t) { return element(); }
    bool number_unsigned(json::number_unsigned_t) { return element(); }
    bool number_float(json::number_float_t, const json::string_t&) { return element(); }
    bool string(json::string_t&) { return element(); }
    bool binary(json::binary_t&) { return element(); }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(json::string_t& key) {
        Frame& frame = frames_.back();
        frame.last_key = key;
        if (++frame.seen[key] == 2) {
            ++result_.duplicate_key_count;
            if (result_.duplicate_keys.size() < prefs_max_reported_duplicates)
                result_.duplicate_keys.push_back({key, place()});
        }
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const json::exception&) { return false; }

private:
    struct Frame {
        bool is_object = false;
        std::string name;  ///< how the place names this object or array, e.g. `"values"` or `[2]`
        std::string last_key;
        std::size_t next_index = 0;
        std::unordered_map<std::string, int> seen;
    };

    /// Counts the element that starts now if it sits in an array; returns its place in its parent.
    std::size_t element_index() { return frames_.empty() || frames_.back().is_object ? 0 : frames_.back().next_index++; }
    bool element() {
        element_index();
        return true;
    }
    bool open(bool is_object) {
        const std::size_t index = element_index();
        Frame frame;
        frame.is_object = is_object;
        if (!frames_.empty())
            frame.name = frames_.back().is_object ? json_string(frames_.back().last_key) : "[" + std::to_string(index) + "]";
        frames_.push_back(std::move(frame));
        return true;
    }
    bool close() {
        frames_.pop_back();
        return true;
    }
    /// Where the current object sits, e.g. `"values" > "Color"`; empty for the top level.
    std::string place() const {
        std::string text;
        for (std::size_t i = 1; i < frames_.size(); ++i) text += (i > 1 ? " > " : "") + frames_[i].name;
        return text;
    }

    PrefsParseResult& result_;
    std::vector<Frame> frames_;
};

}  // namespace

std::size_t PrefsDocument::unknown_entry_count() const {
    return static_cast<std::size_t>(std::count_if(values.begin(), values.end(), [](const auto& item) {
        return std::holds_alternative<UnknownPrefEntry>(item.second);
    }));
}

PrefsParseResult parse_prefs_text(std::string_view text) {
    std::size_t keys_in_text = 0;
    if (auto too_deep = check_nesting(text, keys_in_text)) return failure(std::move(*too_deep));

    json root;
    try {
        root = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        // Drop the library's "[json.exception.parse_error.101] " tag; keep the place and reason.
        std::string_view what = e.what();
        if (const auto tag_end = what.find("] "); tag_end != std::string_view::npos) what.remove_prefix(tag_end + 2);
        return failure("not valid JSON: " + std::string(what));
    }
    if (!root.is_object()) return failure("the top level must be an object, got " + shown(root));

    PrefsDocument document;
    if (auto bad_header = read_header(root, document)) return failure(std::move(*bad_header));

    const auto values = root.find("values");
    if (values == root.end()) return failure("missing \"values\"");
    if (!values->is_object()) return failure("\"values\" must be an object, got " + shown(*values));

    for (const auto& [key, value] : values->items()) {
        EntryResult read = read_entry(key, value);
        if (read.entry) {
            document.values.emplace(key, std::move(*read.entry));
        } else if (document.from_newer_version()) {
            // A newer build may have changed how entries look; keep what we cannot read.
            document.values.emplace(key, UnknownPrefEntry{value.dump()});
        } else {
            return failure(std::move(read.error));
        }
    }
    for (const auto& [key, value] : root.items()) {
        if (key != "format" && key != "version" && key != "values") document.unknown_members.emplace(key, value.dump());
    }
    PrefsParseResult result;
    result.document = std::move(document);
    // Naming the repeated keys takes a second pass over the text, which most files do not need.
    if (member_count(root) != keys_in_text) {
        DuplicateKeyScanner scanner(result);
        json::sax_parse(text.begin(), text.end(), &scanner);
    }
    return result;
}

std::string format_prefs_text(const PrefsDocument& document) {
    json values = json::object();
    for (const auto& [key, entry] : document.values) values[key] = entry_json(entry);
    return dump_file(root_json(document, std::move(values)));
}

std::string prefs_quoted(std::string_view text) { return json_string(text); }

std::size_t formatted_entry_size(std::string_view key, const PrefEntry& entry) {
    // The entry sits at the third level, so each line break inside its value is followed by
    // four more spaces than when the value is written on its own.
    constexpr std::size_t entry_indent = 4;
    const std::string value = dump_file(entry_json(entry));
    const auto breaks = static_cast<std::size_t>(std::count(value.begin(), value.end(), '\n')) - 1;  // dump_file adds one
    // `    "key": <value>` and the `,\n` that separates it from the next entry.
    return entry_indent + json_string(key).size() + 2 + (value.size() - 1) + breaks * entry_indent + 2;
}

std::size_t formatted_frame_size(const PrefsDocument& document) {
    // An empty "values" is written as `{}`; a full one as `{\n` ... `\n  }`, whose last entry
    // has no separator: 2 + 1 + 2 + 1 - 2 bytes beside the entries, 2 more than `{}`.
    return dump_file(root_json(document, json::object())).size() + 2;
}

}  // namespace rg
