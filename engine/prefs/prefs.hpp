#pragma once
/// The preference store: ints, floats and strings by key, kept in a file across runs.
///
/// The game keeps its settings ("Sensitivity", "QualitySetting", "LeftHandMode", "ShownHelp"),
/// mission results ("CompletedLevel_1", ...), checkpoints ("checkpoint1".."checkpoint3") and the
/// last weapon ("lastGunIndex") here. Keys are case-sensitive. Each key holds one value of one
/// type; setting a key of another type replaces it.
///
/// Saving: changes are kept in memory and written by `flush()`, which the engine calls at the end
/// of every frame and at exit (the destructor flushes too), so the game never saves by hand. A
/// flush writes only if something changed since the last successful write; setting a key to the
/// value it already holds is not a change. Every write replaces the whole file atomically (see
/// atomic_write.hpp): a crash or power loss at any moment leaves the old or the new file.
///
/// What may be at the path: nothing (the first flush creates the file), a regular file, or a
/// symbolic link (or a chain of them) ending at a regular file. Through a link the target is read
/// and written: the temporary file lives beside the target and is renamed over it, so the link
/// stays a link. A rewritten file keeps its permission bits.
///
/// Faults never stop play:
/// - Anything else at the path (a folder, a FIFO, a device, a socket, a link that dangles or
///   loops or ends at one of these) is left exactly as it is: never opened, read, moved or written.
///   One error names the path and what is there; the store starts empty and holds its values in
///   memory only for as long as this file is open.
/// - A regular file that cannot be read or is damaged (not JSON, wrong structure, a value of the
///   wrong type, larger than `max_file_size`) is renamed to `<file>.damaged-<n>` (the first unused
///   n from 1; never deleted), one warning names the file and the reason, and the store starts
///   empty. Behind a link the target is renamed, beside itself, and the next flush writes an empty
///   store there so the link points at a file again.
/// - A key repeated within one object of the file gives one warning naming the file and the key
///   (at most `prefs_max_reported_duplicates`, then one line counting the rest); the last of its
///   values is used, and the next save writes it once.
/// - The store never writes a file it would refuse to read: a `set_*` that would make the file
///   larger than `max_file_size` is refused with one error naming the key and the limit, and
///   changes nothing (what is stored, in memory and on disk, stays). A flush that would still
///   write too much (a compact file near the limit grows when written back) keeps the old file
///   and is handled as a failing write below.
/// - A write that fails (folder not writable, disk full) logs one warning naming the path and the
///   system's reason, keeps every value in memory and tries again at each later flush. The same
///   failure is not logged again; a later success logs one info line.
///
/// Files from a newer build: a file whose version is above ours, or that holds entries of types
/// this build does not know, is not overwritten blindly. Entries we cannot read and top-level
/// members we do not know are kept verbatim and written back beside our changes, and the file
/// keeps its own (higher) version number. Such entries count for `has_key`, read as the fallback
/// through `get_*`, and go away when a `set_*`, `delete_key` or `delete_all` replaces or removes
/// them. One info line on `open` says that the file came from a newer version (or holds entries
/// of unknown types). The file format itself is described in prefs_format.hpp.
///
/// Single-threaded: use from the main thread only.

#include "engine/log/log.hpp"
#include "engine/prefs/prefs_format.hpp"

#include <filesystem>
#include <string>
#include <string_view>

namespace rg {

/// Where the game keeps its preferences, from the two environment values (either may be null):
/// `<xdg_data_home>/rearguard/prefs.json` if `xdg_data_home` is an absolute path, else
/// `<home>/.local/share/rearguard/prefs.json` if `home` is not empty, else `rearguard-prefs.json`
/// in the current folder.
std::filesystem::path prefs_path_from_environment(const char* xdg_data_home, const char* home);

class Prefs {
public:
    /// Largest preference file in bytes (4 MiB), both ways: `open` takes a bigger file as damaged,
    /// and the store refuses a `set_*` that would make the file it writes bigger than this.
    static constexpr std::size_t max_file_size = 4 * 1024 * 1024;

    /// An empty store held only in memory: nothing is written until `open` names a file.
    explicit Prefs(Log& log);
    /// Flushes pending changes.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    /// Makes `file` the store's file. Pending changes go to the previous file first (changes made
    /// while there was no file are dropped); then the store holds exactly what `file` holds, or
    /// nothing if it does not exist. Creates the parent folders for later writes and removes
    /// temporary files left by a killed writer. Damaged files and anything at the path that is not
    /// a file are handled as described above.
    void open(std::filesystem::path file);
    /// `prefs_path_from_environment` of $XDG_DATA_HOME and $HOME (or the user's home folder from
    /// the password database when $HOME is not set).
    static std::filesystem::path default_path();
    /// The file given to `open`; empty before that.
    const std::filesystem::path& path() const { return file_; }

    /// True if the key holds a value of any type, including one this build cannot read.
    bool has_key(std::string_view key) const;
    /// The key's value, or `fallback` if the key is absent or holds another type.
    int get_int(std::string_view key, int fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view fallback = {}) const;

    void set_int(std::string_view key, int value);
    /// Any float, infinities and NaN included, comes back bit for bit (a NaN as the quiet NaN).
    void set_float(std::string_view key, float value);
    /// Strings are stored as UTF-8; bytes that are not valid UTF-8 are saved as U+FFFD.
    void set_string(std::string_view key, std::string_view value);
    /// Removes the key; nothing happens if it is absent.
    void delete_key(std::string_view key);
    /// Removes every key. Unknown top-level members of a newer file are kept.
    void delete_all();

    /// Writes the file if something changed since the last successful write and a file is open
    /// that may be written (not while something other than a file is at the path).
    void flush();
    /// True if something changed since the last successful write.
    bool dirty() const { return dirty_; }

private:
    template <typename T>
    void set_value(std::string_view key, T value);
    void load();
    void refuse_path(const std::string& what_is_there);
    void report_duplicate_keys(const PrefsParseResult& parsed);
    void set_aside_damaged_file(const std::string& reason, bool through_link);
    void recount_size();

    Log& log_;
    std::filesystem::path file_;
    /// Where writes go: `file_`, or the regular file its links lead to. Empty before `open` and
    /// while something other than a file is at `file_`.
    std::filesystem::path target_;
    PrefsDocument document_;
    /// Bytes `format_prefs_text(document_)` gives, kept entry by entry (2 over when it is empty).
    std::size_t text_size_ = 0;
    bool dirty_ = false;
    /// The last write failure logged, so a fault that lasts is reported once; empty after a success.
    std::string logged_write_failure_;
};

}  // namespace rg
