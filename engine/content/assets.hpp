#pragma once
/// Asset names: how content files name each other, and the only way a name becomes a file.
///
/// An asset name is a relative path of '/'-separated steps under the content folder, without
/// the file's extension: "Prefabs/Countdown", "scenes/level1". Templates and scenes are
/// `<root>/<name>.json`; other kinds give their extension (".wav"). Names that could reach
/// outside the content folder are refused with the reason: empty names, absolute paths, "." and
/// ".." steps, empty steps ("a//b", a trailing '/'), backslashes, NUL characters, and names whose
/// file (after following symbolic links) lies outside the folder. Resolving also refuses what is
/// there but is no ordinary file (a folder, a FIFO, a device, a symbolic link loop), each with
/// its own reason, so only a missing file reads as missing. Reading the file is the caller's
/// business, through `Assets::read_file`, the one place content files are read whole.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace rg {

/// Largest file `Assets::read_file` reads: 64 MiB. The biggest content file is a sound: five
/// minutes of 48 kHz 16-bit stereo WAV is 55 MiB; the game's JSON files are tens of KiB and
/// fonts a few MiB. Anything larger is refused before it is read, so a stray or crafted file
/// cannot take the program's memory.
inline constexpr std::size_t max_content_file_bytes = std::size_t{64} << 20;

/// A resolved asset: its file, the short form used in messages, or why it cannot be used.
struct AssetPath {
    /// The file under the content folder; empty when refused or missing.
    std::filesystem::path path;
    /// "content/Prefabs/Countdown.json": the content folder's own name, then the asset's file.
    /// Set whenever the name itself is acceptable, even if the file is missing.
    std::string display;
    /// "" when the file is there; otherwise the reason, e.g. `missing asset "Prefabs/X"`.
    std::string error;
    /// True when the only fault is that no file is there (the name is acceptable), so a caller
    /// that tries other files for the same name (".wav", then ".sound.json") may go on; any
    /// other refusal is that file's own reason and should be reported as it is.
    bool missing = false;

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
    /// kinds, files outside the folder, missing files and what is not a regular file come back
    /// with `error` set:
    ///   `missing asset "X" (no file content/X.json)` (also a dangling link; `missing` is set),
    ///   `asset "X" leads outside the content folder`,
    ///   `asset "X" leads into a symbolic link loop (content/X.json)`,
    ///   `asset "X" is not a file (content/X.json)` for a folder,
    ///   `asset "X" is not a regular file (content/X.json)` for a FIFO, device or socket.
    AssetPath resolve(std::string_view name, std::string_view kind) const;

    /// The short form of an asset's file for messages ("content/scenes/level1.json"); assumes a
    /// name that passed check_name.
    std::string display_name(std::string_view name, std::string_view extension) const;

    /// Reads a whole file as bytes into `text`; false with `error` set if it cannot be read.
    /// Checks what is at `file` before opening it, so a FIFO or a device is never opened (it
    /// could block or never end): the errors are "is a folder, not a file", "is not a regular
    /// file", "leads into a symbolic link loop", "cannot open the file", "cannot read the file"
    /// and "is larger than the 64 MiB limit for a content file (67108864 bytes)" (see
    /// max_content_file_bytes, also held to while reading, in case the file grows). The error
    /// names no file: callers put the file they show in front ("content/x.json: ...").
    static bool read_file(const std::filesystem::path& file, std::string& text, std::string& error);

private:
    std::filesystem::path root_;
    std::filesystem::path canonical_root_;  // empty if the folder does not exist
    std::string display_root_;
};

}  // namespace rg
