#pragma once
/// Asset names: how content files name each other, and the only way a name becomes a file.
///
/// An asset name is a relative path of '/'-separated steps under the content folder, without
/// the file's extension: "Prefabs/Countdown", "scenes/level1". Templates and scenes are
/// `<root>/<name>.json`; other kinds give their extension (".wav"). Names that could reach
/// outside the content folder are refused with the reason: empty names, absolute paths, "." and
/// ".." steps, empty steps ("a//b", a trailing '/'), backslashes, NUL characters, and names whose
/// file (after following symbolic links) lies outside the folder. Reading the file is the
/// caller's business; resolving only checks that it is there.

#include <filesystem>
#include <string>
#include <string_view>

namespace rg {

/// A resolved asset: its file, the short form used in messages, or why it cannot be used.
struct AssetPath {
    /// The file under the content folder; empty when refused or missing.
    std::filesystem::path path;
    /// "content/Prefabs/Countdown.json": the content folder's own name, then the asset's file.
    /// Set whenever the name itself is acceptable, even if the file is missing.
    std::string display;
    /// "" when the file is there; otherwise the reason, e.g. `missing asset "Prefabs/X"`.
    std::string error;

    bool ok() const { return error.empty(); }
};

class Assets {
public:
    /// `root` is the content folder. A root that does not exist is not an error here: every
    /// asset under it then reads as missing.
    explicit Assets(std::filesystem::path root);

    /// The content folder as given.
    const std::filesystem::path& root() const { return root_; }

    /// The file extension of a kind of asset: ".json" for "template" and "scene"; a kind that
    /// starts with '.' is an extension already (".wav"); "" for anything else.
    static std::string_view extension_for(std::string_view kind);

    /// Checks the form of a name without touching the disk: "" or the reason it is refused.
    static std::string check_name(std::string_view name);

    /// Finds the file of asset `name` of `kind` (see extension_for). Refused names, unknown
    /// kinds, files outside the folder and missing files come back with `error` set.
    AssetPath resolve(std::string_view name, std::string_view kind) const;

    /// The short form of an asset's file for messages ("content/scenes/level1.json"); assumes a
    /// name that passed check_name.
    std::string display_name(std::string_view name, std::string_view extension) const;

    /// Reads a whole file as bytes into `text`; false with `error` set if it cannot be read.
    static bool read_file(const std::filesystem::path& file, std::string& text, std::string& error);

private:
    std::filesystem::path root_;
    std::filesystem::path canonical_root_;  // empty if the folder does not exist
    std::string display_root_;
};

}  // namespace rg
