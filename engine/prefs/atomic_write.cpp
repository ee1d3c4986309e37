/*
 * Replaces a file so that readers find either the old content or the new, never a part of it. The
 * content goes to a temporary file in the same folder, is flushed, and is then renamed over the
 * target; flushing the folder comes last. Failures come back as text, and nullopt means success.
 * The temporary name carries the process id, which lets remove_stale_temporary_files tell
 * leftovers from files another running process is still writing.
 */
#include "engine/prefs/atomic_write.hpp"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rg {

namespace fs = std::filesystem;

namespace {

std::string system_reason(int error) { return std::generic_category().message(error); }

fs::path folder_of(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

// Shared by the writer and the cleanup, which finds leftovers by this prefix alone.
std::string temporary_prefix(const fs::path& file) { return file.filename().string() + ".tmp-"; }

/// Flushes the folder's entry list, which is what makes a rename durable.
std::optional<std::string> sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return "cannot open folder " + folder.string() + " to flush it: " + system_reason(errno);
    const int result = ::fsync(fd);
    // Saved first, because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    // Some file systems cannot flush a folder at all; the rename is then as durable as it gets.
    if (result != 0 && error != EINVAL) return "cannot flush folder " + folder.string() + ": " + system_reason(error);
    return std::nullopt;
}

// write may accept only part of the data, so the loop drops what was taken and goes on with the
// rest; a call interrupted by a signal is repeated.
bool write_all(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

/// True if the temporary file named `<prefix><pid>-...` belongs to another process that runs.
bool owner_still_runs(std::string_view after_prefix) {
    pid_t pid = 0;
    // Parsing stops at the dash, so "812-a1b2c3" gives 812. A name without a number counts as
    // stale, and so does this process's own id, so do not clean up while this process is writing
    // the same file.
    const auto parsed = std::from_chars(after_prefix.data(), after_prefix.data() + after_prefix.size(), pid);
    if (parsed.ec != std::errc{} || pid <= 0 || pid == ::getpid()) return false;
    // Signal 0 delivers nothing and only checks that the process exists; EPERM means it exists but
    // belongs to someone else.
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace

std::optional<std::string> replace_file_atomically(const fs::path& file, std::string_view content) {
    const fs::path folder = folder_of(file);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot create folder " + folder.string() + ": " + ec.message();

    // The file being replaced keeps its permission bits; a new one gets mkostemp's owner-only mode.
    struct stat old_file {};
    // lstat does not follow a symbolic link, so a link's mode is not copied, and the rename
    // replaces the link itself and not its target.
    const bool keep_mode = ::lstat(file.c_str(), &old_file) == 0 && S_ISREG(old_file.st_mode);

    // It must be in the target's folder, since rename cannot cross file systems.
    std::string temporary = (folder / (temporary_prefix(file) + std::to_string(::getpid()) + "-XXXXXX")).string();
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return "cannot create a temporary file in " + folder.string() + ": " + system_reason(errno);

    const auto fail = [&](const std::string& step) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return step + ": " + system_reason(error);
    };
    const std::string where = "a temporary file in " + folder.string();
    if (keep_mode && ::fchmod(fd, old_file.st_mode & 07777) != 0) return fail("cannot set the mode of " + where);
    if (!write_all(fd, content)) return fail("cannot write " + where);
    // Flushed before the rename, or a crash could leave the final name pointing at content that
    // never reached the disk.
    if (::fsync(fd) != 0) return fail("cannot flush " + where);
    const int closed = ::close(fd);
    // Cleared before the check so that fail does not close the descriptor a second time.
    fd = -1;
    if (closed != 0) return fail("cannot close " + where);
    if (::rename(temporary.c_str(), file.c_str()) != 0) return fail("cannot rename a temporary file to " + file.string());
    // An error from here means the new content is already in place but may not survive a power
    // loss.
    return sync_folder(folder);
}

std::size_t remove_stale_temporary_files(const fs::path& file) {
    const std::string prefix = temporary_prefix(file);
    std::error_code ec;
    // Paths are collected first so that the folder does not change while it is being iterated. A
    // folder that cannot be opened ends the loop at once and gives 0.
    std::vector<fs::path> stale;
    for (fs::directory_iterator it(folder_of(file), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            !owner_still_runs(std::string_view(name).substr(prefix.size())))
            stale.push_back(it->path());
    }
    std::size_t removed = 0;
    for (const auto& path : stale)
        if (fs::remove(path, ec)) ++removed;
    return removed;
}

}  // namespace rg
