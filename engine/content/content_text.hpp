#pragma once
/// Reading the text of a content file into a JSON document.
///
/// Content files are JSON with `//` and `/* */` comments. A file is refused, with one message
/// that starts with the file's name, when:
///   - it is not valid JSON: "content/scenes/level1.json: line 3, column 14: syntax error ...";
///     lines and columns count from 1, columns in bytes;
///   - an object repeats a member: "content/scenes/level1.json: /objects/0: duplicate member \"name\""
///     (the place is the JSON pointer of the object);
///   - it nests deeper than `max_content_depth` lists and objects.
/// Safe for any bytes; never throws.

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rg {

/// Deepest nesting of lists and objects a content file may have. An object in a hierarchy
/// takes two levels (its "children" list and itself), so this allows hierarchies about 60 deep.
inline constexpr std::size_t max_content_depth = 128;

struct ContentDocument {
    /// The file, as shown in messages.
    std::string file;
    nlohmann::json root;
    /// "" when parsed; otherwise the whole message, file name first.
    std::string error;

    bool ok() const { return error.empty(); }
};

/// Parses `text` as the content file shown as `file` in messages.
ContentDocument parse_content_text(std::string_view text, std::string_view file);

/// The text between double quotes, for naming things in messages.
std::string in_quotes(std::string_view text);

/// Escapes one step of a JSON pointer ("~" as "~0", "/" as "~1").
std::string pointer_step(std::string_view key);

}  // namespace rg
