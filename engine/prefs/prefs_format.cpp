#include "engine/prefs/prefs_format.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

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

std::string quoted(std::string_view text) {
    return json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
}

/// The parser builds the whole tree and our writer recurses into it, so refuse deep nesting
/// before parsing rather than after.
std::optional<std::string> check_nesting(std::string_view text) {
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
        }
    }
    return std::nullopt;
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
    return {std::nullopt, "entry " + quoted(key) + ": " + std::move(reason)};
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

PrefsParseResult failure(std::string reason) { return {std::nullopt, std::move(reason)}; }

std::optional<std::string> read_header(const json& root, PrefsDocument& document) {
    const auto format = root.find("format");
    if (format == root.end()) return "missing \"format\"";
    if (!format->is_string() || format->get_ref<const std::string&>() != prefs_format_name)
        return "\"format\" must be " + quoted(prefs_format_name) + ", got " + shown(*format);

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

}  // namespace

std::size_t PrefsDocument::unknown_entry_count() const {
    return static_cast<std::size_t>(std::count_if(values.begin(), values.end(), [](const auto& item) {
        return std::holds_alternative<UnknownPrefEntry>(item.second);
    }));
}

PrefsParseResult parse_prefs_text(std::string_view text) {
    if (auto too_deep = check_nesting(text)) return failure(std::move(*too_deep));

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
    return {std::move(document), {}};
}

std::string format_prefs_text(const PrefsDocument& document) {
    const auto raw = [](const std::string& text) {
        json value = json::parse(text, nullptr, /*allow_exceptions=*/false);
        assert(!value.is_discarded() && "unknown entries hold JSON text made by parse_prefs_text");
        return value.is_discarded() ? json() : value;
    };

    json values = json::object();
    for (const auto& [key, entry] : document.values) {
        values[key] = std::visit(
            [&](const auto& v) -> json {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, int>) return {{"int", v}};
                else if constexpr (std::is_same_v<T, float>) return {{"float", float_to_json(v)}};
                else if constexpr (std::is_same_v<T, std::string>) return {{"string", v}};
                else return raw(v.json);
            },
            entry);
    }

    json root = json::object();
    for (const auto& [key, text] : document.unknown_members) {
        assert(key != "format" && key != "version" && key != "values");
        root[key] = raw(text);
    }
    root["format"] = prefs_format_name;
    root["version"] = document.version;
    root["values"] = std::move(values);
    return root.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace rg
