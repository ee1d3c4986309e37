#include "engine/prefs/prefs.hpp"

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

/// What reading the preference file found.
struct FileText {
    enum class State { absent, read, unreadable };
    State state = State::absent;
    std::string text;
    std::string error;  ///< why it is unreadable
};

FileText unreadable(std::string reason) { return {FileText::State::unreadable, {}, std::move(reason)}; }

FileText read_file_text(const fs::path& file) {
    // Non-blocking so that a FIFO in the file's place cannot hang the game.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return {};
        return unreadable("cannot open it: " + system_reason(errno));
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};

    struct stat info {};
    if (::fstat(fd, &info) != 0) return unreadable("cannot read it: " + system_reason(errno));
    if (!S_ISREG(info.st_mode)) return unreadable("it is not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > Prefs::max_file_size)
        return unreadable("it is larger than " + std::to_string(Prefs::max_file_size / (1024 * 1024)) + " MiB");

    FileText result{FileText::State::read, {}, {}};
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return unreadable("cannot read it: " + system_reason(errno));
        if (got == 0) break;
        result.text.append(buffer, static_cast<std::size_t>(got));
        if (result.text.size() > Prefs::max_file_size)
            return unreadable("it is larger than " + std::to_string(Prefs::max_file_size / (1024 * 1024)) + " MiB");
    }
    return result;
}

/// Renames a damaged file to the first free `<file>.damaged-<n>`; returns the new name or why not.
struct MoveAside {
    std::optional<fs::path> moved_to;
    std::string error;
};

MoveAside move_aside(const fs::path& file) {
    constexpr int most_copies = 1000;
    for (int n = 1; n <= most_copies; ++n) {
        fs::path target = file;
        target += ".damaged-" + std::to_string(n);
        std::error_code ec;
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
bool same_value(const PrefEntry& entry, float value) {
    return std::holds_alternative<float>(entry) &&
           std::bit_cast<std::uint32_t>(std::get<float>(entry)) == std::bit_cast<std::uint32_t>(value);
}
bool same_value(const PrefEntry& entry, const std::string& value) {
    return std::holds_alternative<std::string>(entry) && std::get<std::string>(entry) == value;
}

}  // namespace

fs::path prefs_path_from_environment(const char* xdg_data_home, const char* home) {
    if (xdg_data_home != nullptr && fs::path(xdg_data_home).is_absolute())
        return fs::path(xdg_data_home) / "rearguard" / "prefs.json";
    if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / "rearguard" / "prefs.json";
    return "rearguard-prefs.json";
}

fs::path Prefs::default_path() {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd* user = ::getpwuid(::getuid());
        if (user != nullptr) home = user->pw_dir;
    }
    return prefs_path_from_environment(std::getenv("XDG_DATA_HOME"), home);
}

Prefs::Prefs(Log& log) : log_(log) {}

Prefs::~Prefs() { flush(); }

void Prefs::open(fs::path file) {
    flush();
    file_ = std::move(file);
    document_ = {};
    dirty_ = false;
    logged_write_failure_.clear();
    load();
}

void Prefs::load() {
    std::error_code ignored;
    if (file_.has_parent_path()) fs::create_directories(file_.parent_path(), ignored);  // a failure shows at the first write
    if (const std::size_t removed = remove_stale_temporary_files(file_); removed > 0)
        log_.info("prefs: removed " + std::to_string(removed) + " unfinished temporary file(s) of " + file_.string() +
                  " left by an earlier run");

    FileText read = read_file_text(file_);
    if (read.state == FileText::State::absent) return;
    if (read.state == FileText::State::unreadable) return set_aside_damaged_file(read.error);

    PrefsParseResult parsed = parse_prefs_text(read.text);
    if (!parsed.ok()) return set_aside_damaged_file(parsed.error);
    document_ = std::move(*parsed.document);

    if (document_.from_newer_version()) {
        log_.info("prefs: " + file_.string() + " came from a newer version (format version " +
                  std::to_string(document_.version) + ", this build writes " + std::to_string(prefs_format_version) +
                  "); what this build cannot read is kept as it is");
    } else if (const std::size_t unknown = document_.unknown_entry_count(); unknown > 0) {
        log_.info("prefs: " + file_.string() + " holds " + std::to_string(unknown) +
                  " entr" + (unknown == 1 ? "y" : "ies") + " of a type this build does not know, probably from a newer version; kept as they are");
    }
}

void Prefs::set_aside_damaged_file(const std::string& reason) {
    const MoveAside moved = move_aside(file_);
    if (moved.moved_to) {
        log_.warning("prefs: " + file_.string() + " is damaged (" + reason + "); moved it to " +
                     moved.moved_to->string() + " and starting from the defaults");
    } else {
        log_.warning("prefs: " + file_.string() + " is damaged (" + reason + ") and could not be moved aside (" +
                     moved.error + "); starting from the defaults, the next save replaces it");
    }
}

bool Prefs::has_key(std::string_view key) const { return document_.values.find(key) != document_.values.end(); }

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

template <typename T>
void Prefs::set_value(std::string_view key, T value) {
    const auto found = document_.values.find(key);
    if (found == document_.values.end()) {
        document_.values.emplace(std::string(key), std::move(value));
    } else {
        if (same_value(found->second, value)) return;
        found->second = std::move(value);
    }
    dirty_ = true;
}

void Prefs::set_int(std::string_view key, int value) { set_value(key, value); }
void Prefs::set_float(std::string_view key, float value) { set_value(key, value); }
void Prefs::set_string(std::string_view key, std::string_view value) { set_value(key, std::string(value)); }

void Prefs::delete_key(std::string_view key) {
    const auto found = document_.values.find(key);
    if (found == document_.values.end()) return;
    document_.values.erase(found);
    dirty_ = true;
}

void Prefs::delete_all() {
    if (document_.values.empty()) return;
    document_.values.clear();
    dirty_ = true;
}

void Prefs::flush() {
    if (!dirty_ || file_.empty()) return;
    const std::optional<std::string> failure = replace_file_atomically(file_, format_prefs_text(document_));
    if (!failure) {
        dirty_ = false;
        if (!logged_write_failure_.empty()) log_.info("prefs: saved " + file_.string() + " again");
        logged_write_failure_.clear();
        return;
    }
    if (*failure == logged_write_failure_) return;
    logged_write_failure_ = *failure;
    log_.warning("prefs: could not save " + file_.string() + " (" + *failure +
                 "); the values are kept in memory and saving is tried again later");
}

}  // namespace rg
