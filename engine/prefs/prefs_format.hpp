#pragma once
/// The preference file's text format: parsing and writing, with no files involved.
///
/// A preference file is one JSON object with sorted keys:
///
///     {
///       "format": "rearguard-prefs",
///       "values": {
///         "Sensitivity": { "float": 25.0 },
///         "lastGunIndex": { "int": 3 },
///         "PlayerName": { "string": "Ada" }
///       },
///       "version": 1
///     }
///
/// Each entry of "values" is an object with exactly one member naming its type. An "int" holds a
/// whole number in the range of `int`; a "float" holds a number within the range of `float`, or one
/// of the strings "inf", "-inf", "nan"; a "string" holds a JSON string. Floats are written so that
/// reading them back gives the very same `float`.
///
/// Entries this build does not understand are kept as raw JSON text and written back unchanged:
/// - in a file of our version, an entry whose single member names an unknown type;
/// - in a file from a newer version (version > `prefs_format_version`), any entry that does not read
///   as one of our three types, whatever its shape.
/// Top-level members other than "format", "values" and "version" are kept the same way.
/// Anything else that does not match is damage, reported with a reason.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rg {

/// Name in the "format" member; a file with another name is not ours.
inline constexpr std::string_view prefs_format_name = "rearguard-prefs";
/// The version this build writes. Files with a higher number are from a newer build.
inline constexpr int prefs_format_version = 1;
/// Deepest nesting of arrays and objects accepted in a file (ours needs 3).
inline constexpr int prefs_max_nesting = 64;
/// Most duplicate keys `parse_prefs_text` describes one by one; the rest are only counted.
inline constexpr std::size_t prefs_max_reported_duplicates = 10;

/// An entry this build cannot read, kept as compact JSON text so it can be written back.
struct UnknownPrefEntry {
    std::string json;
    friend bool operator==(const UnknownPrefEntry&, const UnknownPrefEntry&) = default;
};

/// One stored value. Keys are case-sensitive and may be any string.
using PrefEntry = std::variant<int, float, std::string, UnknownPrefEntry>;

/// Everything a preference file holds.
struct PrefsDocument {
    /// Version number written back: ours, or the file's own if it came from a newer build.
    int version = prefs_format_version;
    std::map<std::string, PrefEntry, std::less<>> values;
    /// Top-level members we do not know, as compact JSON text, written back unchanged.
    std::map<std::string, std::string, std::less<>> unknown_members;

    bool from_newer_version() const { return version > prefs_format_version; }
    /// Number of entries kept only as raw JSON.
    std::size_t unknown_entry_count() const;
};

/// A key found more than once in one object of the text. The last of its values is the one read.
struct PrefsDuplicateKey {
    std::string key;
    /// The object holding it, as the keys leading there, quoted as JSON and joined by " > "
    /// (array elements as `[index]`), e.g. `"values"`; empty for the top-level object.
    std::string place;
    friend bool operator==(const PrefsDuplicateKey&, const PrefsDuplicateKey&) = default;
};

/// What `parse_prefs_text` gives back: a document, or the reason the text is not one.
struct PrefsParseResult {
    std::optional<PrefsDocument> document;
    /// Empty when `document` is set; otherwise names the place and what is wrong, e.g.
    /// `entry "lastGunIndex": "int" must be a whole number, got 2.5`.
    std::string error;
    /// With a document: the first `prefs_max_reported_duplicates` keys that appear more than once
    /// in one object, in the order of their second appearance, each named once.
    std::vector<PrefsDuplicateKey> duplicate_keys;
    /// With a document: how many keys appear more than once in one object, all of them counted.
    std::size_t duplicate_key_count = 0;

    bool ok() const { return document.has_value(); }
};

/// Reads the text of a preference file. Never throws and never crashes on any input; text that
/// is not valid UTF-8 JSON of the shape above gives an error. A key repeated within one object is
/// not an error: the last of its values counts, as it always has, and the result names the key.
PrefsParseResult parse_prefs_text(std::string_view text);

/// Writes a document as human-readable JSON (two-space indent, sorted keys, final newline).
/// `parse_prefs_text` of the result gives back an equal document, floats bit for bit (a NaN comes
/// back as the quiet NaN). Keys and strings that are not valid UTF-8 have the bad bytes replaced
/// by U+FFFD, so they do come back changed.
std::string format_prefs_text(const PrefsDocument& document);

/// `text` as a JSON string, quoted and escaped the way the file writes keys (control characters
/// as escapes, bytes that are not UTF-8 as U+FFFD), so a key named in a log line stays one line.
std::string prefs_quoted(std::string_view text);

/// The size of `format_prefs_text`'s text without writing it, in two parts, so a store can keep
/// the size up to date entry by entry. For a document whose "values" holds at least one entry,
/// `format_prefs_text(document).size()` is `formatted_frame_size(document)` plus the
/// `formatted_entry_size` of every entry; with no entry it is 2 bytes less.
///
/// Bytes one entry of "values" takes, with its separator. Costs time in the entry's size only.
std::size_t formatted_entry_size(std::string_view key, const PrefEntry& entry);
/// Bytes of everything but the entries: the header, the unknown top-level members and the braces
/// of a "values" that holds entries. Costs time in the size of the unknown members.
std::size_t formatted_frame_size(const PrefsDocument& document);

}  // namespace rg
