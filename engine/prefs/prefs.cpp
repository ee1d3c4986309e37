/*
 * Holds preferences in memory and brings one JSON file into line with them. Opening runs the path
 * through a check, a bounded read and the parser, and ends with a filled document, an empty one
 * after setting a damaged file aside, or an empty one with writing switched off. Setters and
 * deletions change the document, adjust a running count of its formatted size and mark it dirty.
 * flush() turns a dirty document into text and hands it to the atomic writer. An empty target_ is
 * the sign that nothing may be written, and dirty_ stays set until a write succeeds.
 */
#include "engine/prefs/prefs.hpp"

#include "engine/files/read_whole_file.hpp"
#include "engine/prefs/atomic_write.hpp"

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <type_traits>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {

namespace fs = std::filesystem;

namespace {

std::string system_reason(int error) { return std::generic_category().message(error); }

// Gives "4194304 bytes (4 MiB)" for the present limit. The division drops any remainder, so the
// second figure is exact only while the limit is a whole number of MiB.
std::string size_limit_text() {
    return std::to_string(Prefs::max_file_size) + " bytes (" + std::to_string(Prefs::max_file_size / (1024 * 1024)) +
           " MiB)";
}

/// What a file of this type is called in messages.
std::string kind_of(mode_t mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO (named pipe)";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    if (S_ISLNK(mode)) return "a symbolic link";
    return "a file of an unknown kind";
}

/// What sits at the preference path, found without opening it, so nothing there is touched.
struct PathCheck {
    /// The regular file to read and write: the path itself, or the end of the symbolic links
    /// there. Empty when something else is at the path.
    fs::path target;
    bool exists = false;  ///< `target` names a file now (else the first write creates it)
    // Makes load() also look for leftovers beside the link, and makes a damaged target be replaced
    // by a fresh file so the link does not dangle.
    bool through_link = false;
    std::string problem;  ///< what is there instead of a file, e.g. "a folder"
};

// Looks at the path itself with lstat first, so a link is recognised as one, and only then follows
// it with stat. A result with an empty problem has a usable target; one with a problem has an
// empty target, and load() then refuses the path.
PathCheck check_path(const fs::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) {
        // ENOTDIR: a file stands where a parent folder should be; the first write reports it.
        if (errno == ENOENT || errno == ENOTDIR) return {file, false, false, {}};
        return {{}, false, false, "something that cannot be looked at (" + system_reason(errno) + ")"};
    }
    if (S_ISREG(info.st_mode)) return {file, true, false, {}};
    if (!S_ISLNK(info.st_mode)) return {{}, false, false, kind_of(info.st_mode)};

    std::error_code ec;
    const fs::path link = fs::read_symlink(file, ec);
    // An unreadable link name only changes the wording; whether the link is usable is decided by
    // the stat call below.
    const std::string link_text = "a symbolic link to " + (ec ? std::string("a name it cannot read") : link.string());
    if (::stat(file.c_str(), &info) != 0) {
        // Saved at once, because building the message strings may allocate and change errno.
        const int error = errno;
        if (error == ELOOP) return {{}, false, false, link_text + ", which goes round in a loop"};
        if (error == ENOENT || error == ENOTDIR) return {{}, false, false, link_text + ", which does not exist"};
        return {{}, false, false, link_text + ", which cannot be followed (" + system_reason(error) + ")"};
    }
    if (!S_ISREG(info.st_mode)) return {{}, false, false, link_text + ", which is " + kind_of(info.st_mode)};
    // Resolves the whole chain of links to the final file. Writing by rename needs that name:
    // renaming over any link in the chain would replace the link and leave the real file as it
    // was.
    fs::path target = fs::canonical(file, ec);
    if (ec) return {{}, false, false, link_text + ", which cannot be followed (" + ec.message() + ")"};
    return {std::move(target), true, true, {}};
}

/// What reading the preference file found.
struct FileText {
    // absent is the default state, so an empty FileText means that there is nothing to load and
    // nothing to report.
    enum class State { absent, read, unreadable, not_a_file };
    State state = State::absent;
    std::string text;
    std::string error;  ///< why it is unreadable, or what is there instead of a file
};

FileText unreadable(std::string reason) { return {FileText::State::unreadable, {}, std::move(reason)}; }

/// Reads a file `check_path` found to be a regular file.
FileText read_file_text(const fs::path& file) {
    // The type was checked before; reading without following links guards against a FIFO or a
    // link put there since, which must neither hang the game nor be read.
    WholeFile read = read_whole_file(file, {.max_bytes = Prefs::max_file_size, .follow_links = false});
    switch (read.status) {
        case WholeFile::Status::read: return {FileText::State::read, std::move(read.bytes), {}};
        // The file vanished after check_path saw it; this counts as no file, not as damage.
        case WholeFile::Status::missing: return {};
        case WholeFile::Status::not_a_file: return {FileText::State::not_a_file, {}, describe(read.kind)};
        case WholeFile::Status::too_large: return unreadable("it is larger than " + size_limit_text());
        case WholeFile::Status::cannot_open: return unreadable("cannot open it: " + read.reason);
        case WholeFile::Status::cannot_read: break;
    }
    return unreadable("cannot read it: " + read.reason);
}

/// Renames a damaged file to the first free `<file>.damaged-<n>`; returns the new name or why not.
struct MoveAside {
    std::optional<fs::path> moved_to;
    std::string error;
};

// Tries the numbers in order, so with .damaged-1 and .damaged-3 present the file becomes
// .damaged-2. A failed rename ends the search, since the reason would most likely hold for the
// next number too.
MoveAside move_aside(const fs::path& file) {
    constexpr int most_copies = 1000;
    for (int n = 1; n <= most_copies; ++n) {
        fs::path target = file;
        target += ".damaged-" + std::to_string(n);
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link counts as a used name.
        // Following it would make the name look free, and the rename would then replace the link.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        fs::rename(file, target, ec);
        if (ec) return {std::nullopt, ec.message()};
        return {target, {}};
    }
    return {std::nullopt, "there are already " + std::to_string(most_copies) + " damaged copies"};
}

bool same_value(const PrefEntry& entry, int value) {
    return std::holds_alternative<int>(entry) && std::get<int>(entry) == value;
}
// Compares bits, not values. With ==, a stored NaN would never equal itself and setting it each
// frame would cause a write each frame; 0.0 and -0.0 would count as equal and the change of sign
// would be lost.
bool same_value(const PrefEntry& entry, float value) {
    return std::holds_alternative<float>(entry) &&
           std::bit_cast<std::uint32_t>(std::get<float>(entry)) == std::bit_cast<std::uint32_t>(value);
}
bool same_value(const PrefEntry& entry, const std::string& value) {
    return std::holds_alternative<std::string>(entry) && std::get<std::string>(entry) == value;
}

}  // namespace

fs::path prefs_path_from_environment(const char* xdg_data_home, const char* home) {
    // An empty or relative value is not absolute, so it is passed over just like an unset one.
    if (xdg_data_home != nullptr && fs::path(xdg_data_home).is_absolute())
        return fs::path(xdg_data_home) / "rearguard" / "prefs.json";
    if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / "rearguard" / "prefs.json";
    return "rearguard-prefs.json";
}

fs::path Prefs::default_path() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        // The returned record lives in storage that a later password lookup may overwrite, so home
        // is used right away. If the lookup fails, home stays null or empty and the path falls
        // back to the current folder.
        const passwd* user = ::getpwuid(::getuid());
        if (user != nullptr) home = user->pw_dir;
    }
    return prefs_path_from_environment(std::getenv("XDG_DATA_HOME"), home);
}

// Counts the text around the entries from the start; with text_size_ left at 0, the limit check in
// set_value would come out too low.
Prefs::Prefs(Log& log) : log_(log) { recount_size(); }

// Flushing may log, so the Log given to the constructor must outlive this object.
Prefs::~Prefs() { flush(); }

// The order matters: flush() must run while target_ still names the previous file, and the state
// must be cleared before load(), which returns early on several paths and relies on an empty
// document. load() may set dirty_ itself, so clearing it afterwards would lose that. Counting
// comes last, to cover every way out of load().
void Prefs::open(fs::path file) {
    flush();
    file_ = std::move(file);
    target_.clear();
    document_ = {};
    dirty_ = false;
    logged_write_failure_.clear();
    load();
    recount_size();
}

void Prefs::load() {
    std::error_code ignored;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ignored);  // a failure shows at the first write

    const PathCheck path = check_path(file_);
    if (!path.problem.empty()) return refuse_path(path.problem);
    // Set before reading, because set_aside_damaged_file() renames whatever target_ names.
    target_ = path.target;

    // Done before the test for an existing file, so that leftovers of a first write that never
    // finished are cleared too.
    std::size_t removed = remove_stale_temporary_files(target_);
    if (path.through_link) removed += remove_stale_temporary_files(file_);  // left by builds that replaced the link
    if (removed > 0)
        log_.info("prefs: removed " + std::to_string(removed) + " unfinished temporary file(s) of " + file_.string() +
                  " left by an earlier run");
    if (!path.exists) return;

    FileText read = read_file_text(target_);
    // target_ stays set here, so the next flush with changes creates the file.
    if (read.state == FileText::State::absent) return;
    // Something else took the file's place after check_path; it is refused like any other
    // non-file, which also empties target_.
    if (read.state == FileText::State::not_a_file) return refuse_path(read.error);
    if (read.state == FileText::State::unreadable) return set_aside_damaged_file(read.error, path.through_link);

    PrefsParseResult parsed = parse_prefs_text(read.text);
    if (!parsed.ok()) return set_aside_damaged_file(parsed.error, path.through_link);
    document_ = std::move(*parsed.document);
    report_duplicate_keys(parsed);

    if (document_.from_newer_version()) {
        log_.info("prefs: " + file_.string() + " came from a newer version (format version " +
                  std::to_string(document_.version) + ", this build writes " + std::to_string(prefs_format_version) +
                  "); what this build cannot read is kept as it is");
    } else if (const std::size_t unknown = document_.unknown_entry_count(); unknown > 0) {
        log_.info("prefs: " + file_.string() + " holds " + std::to_string(unknown) +
                  " entr" + (unknown == 1 ? "y" : "ies") + " of a type this build does not know, probably from a newer version; kept as they are");
    }
}

// Emptying target_ is what stops saving: flush() returns early on it. Values can still be set, and
// dirty() then stays true.
void Prefs::refuse_path(const std::string& what_is_there) {
    target_.clear();
    log_.error("prefs: cannot use " + file_.string() + ": it is " + what_is_there +
               "; leaving it as it is, starting from the defaults and saving nothing this run");
}

void Prefs::report_duplicate_keys(const PrefsParseResult& parsed) {
    for (const PrefsDuplicateKey& duplicate : parsed.duplicate_keys)
        log_.warning("prefs: " + file_.string() + " holds the key " + prefs_quoted(duplicate.key) + " more than once " +
                     (duplicate.place.empty() ? "at the top level" : "in " + duplicate.place) +
                     "; the last value is used");
    // The parser counts each repeated key once but lists only up to a cap; if it counted 13 and
    // listed 10, this line reports 3.
    if (const std::size_t more = parsed.duplicate_key_count - parsed.duplicate_keys.size(); more > 0)
        log_.warning("prefs: " + file_.string() + " holds " + std::to_string(more) +
                     " more key(s) more than once; the last value of each is used");
}

// Called before document_ is filled, so the store is already empty. target_ keeps its name, and
// the next save creates a new file there.
void Prefs::set_aside_damaged_file(const std::string& reason, bool through_link) {
    const std::string damaged =
        file_.string() + (through_link ? " (a link to " + target_.string() + ")" : std::string()) + " is damaged (" +
        reason + ")";
    const MoveAside moved = move_aside(target_);
    if (moved.moved_to) {
        log_.warning("prefs: " + damaged + "; moved it to " + moved.moved_to->string() + " and starting from the defaults");
        // The link is kept, so give it a file to point at again.
        if (through_link) dirty_ = true;
    } else {
        // dirty_ is not set here, so the damaged file stays in place until a value changes.
        log_.warning("prefs: " + damaged + " and could not be moved aside (" + moved.error +
                     "); starting from the defaults, the next save replaces it");
    }
}

// Formats every entry, so it is kept for wholesale changes; set_value() and delete_key() adjust
// the total by one entry's size instead. Key "a" holding the int 5 counts 33 bytes, with
// indentation, line breaks and separator.
void Prefs::recount_size() {
    text_size_ = formatted_frame_size(document_);
    for (const auto& [key, entry] : document_.values) text_size_ += formatted_entry_size(key, entry);
}

bool Prefs::has_key(std::string_view key) const { return document_.values.find(key) != document_.values.end(); }

// No conversion between types: a stored float 2.0 gives the fallback here. The type test comes
// first because std::get throws on a mismatch.
int Prefs::get_int(std::string_view key, int fallback) const {
    const auto found = document_.values.find(key);
    if (found == document_.values.end() || !std::holds_alternative<int>(found->second)) return fallback;
    return std::get<int>(found->second);
}

float Prefs::get_float(std::string_view key, float fallback) const {
    const auto found = document_.values.find(key);
    if (found == document_.values.end() || !std::holds_alternative<float>(found->second)) return fallback;
    return std::get<float>(found->second);
}

std::string Prefs::get_string(std::string_view key, std::string_view fallback) const {
    const auto found = document_.values.find(key);
    if (found == document_.values.end() || !std::holds_alternative<std::string>(found->second))
        return std::string(fallback);
    return std::get<std::string>(found->second);
}

// Works out the new file size before touching anything, so a refused value leaves the document,
// the size and dirty_ as they were. A key that holds another type, even an unknown one, is simply
// overwritten.
template <typename T>
void Prefs::set_value(std::string_view key, T value) {
    const auto found = document_.values.find(key);
    const bool is_new = found == document_.values.end();
    // Keeps a value that is set again every frame from causing a write every frame.
    if (!is_new && same_value(found->second, value)) return;

    PrefEntry entry(std::move(value));
    const std::size_t old_size = is_new ? 0 : formatted_entry_size(key, found->second);
    const std::size_t new_size = formatted_entry_size(key, entry);
    // At 4194300 bytes, replacing a 33-byte entry by a 34-byte one gives 4194301 and passes the
    // limit of 4194304; adding a new 33-byte entry gives 4194333 and is refused.
    const std::size_t text_size = text_size_ - old_size + new_size;
    // A change that does not grow the file is always taken, even in a file already too big.
    if (text_size > max_file_size && new_size > old_size) {
        log_.error("prefs: cannot store " + prefs_quoted(key) + ": the preference file would grow to " +
                   std::to_string(text_size) + " bytes, above its limit of " + size_limit_text() +
                   "; the value is not stored and everything stored before is kept");
        return;
    }
    if (is_new) document_.values.emplace(std::string(key), std::move(entry));
    else found->second = std::move(entry);
    text_size_ = text_size;
    dirty_ = true;
}

void Prefs::set_int(std::string_view key, int value) { set_value(key, value); }
void Prefs::set_float(std::string_view key, float value) { set_value(key, value); }
// The copy makes T a std::string, the type that entries hold and same_value() compares.
void Prefs::set_string(std::string_view key, std::string_view value) { set_value(key, std::string(value)); }

void Prefs::delete_key(std::string_view key) {
    const auto found = document_.values.find(key);
    if (found == document_.values.end()) return;
    // Must come before the erase, which destroys the entry being measured.
    text_size_ -= formatted_entry_size(key, found->second);
    document_.values.erase(found);
    dirty_ = true;
}

void Prefs::delete_all() {
    if (document_.values.empty()) return;
    document_.values.clear();
    // Leaves just the size of the surrounding text, which includes any unknown top-level members
    // that are kept.
    recount_size();
    dirty_ = true;
}

// Cheap when nothing changed, as the text is built only past the first test. After a failure
// dirty_ stays true, which is what makes the next call try again.
void Prefs::flush() {
    if (!dirty_ || target_.empty()) return;
    const std::string text = format_prefs_text(document_);
    // The next start would refuse a bigger file and lose everything in it, so keep the old one.
    const std::optional<std::string> failure =
        text.size() > max_file_size ? "it would be " + std::to_string(text.size()) + " bytes, above the limit of " +
                                          size_limit_text() + ", so the file there is kept"
                                    : replace_file_atomically(target_, text);
    if (!failure) {
        dirty_ = false;
        if (!logged_write_failure_.empty()) log_.info("prefs: saved " + file_.string() + " again");
        logged_write_failure_.clear();
        return;
    }
    // Compares the whole message, so a different reason is logged anew, as is an oversized text
    // whose byte count has changed.
    if (*failure == logged_write_failure_) return;
    logged_write_failure_ = *failure;
    log_.warning("prefs: could not save " + file_.string() + " (" + *failure +
                 "); the values are kept in memory and saving is tried again later");
}

}  // namespace rg
