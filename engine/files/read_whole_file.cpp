/*
 * Reads a regular file into memory under a size limit and reports any failure as a status rather
 * than an exception of its own. The path is opened once, and the kind check, the size check and
 * the reading all use that descriptor. Each early return leaves the status, and where the system
 * gave one, a reason. Bytes are handed back only when the status is read.
 */
#include "engine/files/read_whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rg {
namespace {

FileKind kind_of(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::regular;
    if (S_ISDIR(mode)) return FileKind::folder;
    if (S_ISFIFO(mode)) return FileKind::fifo;
    if (S_ISCHR(mode)) return FileKind::character_device;
    if (S_ISBLK(mode)) return FileKind::block_device;
    if (S_ISSOCK(mode)) return FileKind::socket;
    if (S_ISLNK(mode)) return FileKind::symbolic_link;
    return FileKind::other;
}

std::string system_reason(int error) { return std::strerror(error); }

// Closes the descriptor on every return path of the reader. A failed open leaves a negative fd,
// which is not closed.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

const char* describe(FileKind kind) {
    switch (kind) {
        case FileKind::none: return "nothing";
        case FileKind::regular: return "a regular file";
        case FileKind::folder: return "a folder";
        case FileKind::fifo: return "a FIFO (named pipe)";
        case FileKind::character_device: return "a character device";
        case FileKind::block_device: return "a block device";
        case FileKind::socket: return "a socket";
        case FileKind::symbolic_link: return "a symbolic link";
        case FileKind::link_loop: return "a symbolic link loop";
        case FileKind::other: return "a file of an unknown kind";
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return "a file of an unknown kind";
}

WholeFile read_whole_file(const std::filesystem::path& path, const WholeFileOptions& options) {
    WholeFile out;
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer.
    int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK;
    // O_NOFOLLOW concerns the last part of the path only; links among the folders before it are
    // still followed.
    if (!options.follow_links) flags |= O_NOFOLLOW;
    Descriptor file{::open(path.c_str(), flags)};
    if (file.fd < 0) {
        // errno is copied at once, before a later call can overwrite it.
        const int error = errno;
        // ENOTDIR means that a parent in the path is not a folder, as in a/b where a is a regular
        // file, so nothing can exist there.
        if (error == ENOENT || error == ENOTDIR) return out;  // missing
        if (error == ELOOP) {
            out.status = WholeFile::Status::not_a_file;
            out.kind = options.follow_links ? FileKind::link_loop : FileKind::symbolic_link;
            out.reason = system_reason(error);
            return out;
        }
        out.status = WholeFile::Status::cannot_open;
        out.reason = system_reason(error);
        return out;
    }
    struct stat info {};
    // Asking the open descriptor instead of the path means the answer describes the very file that
    // is read, even if the path is replaced meanwhile.
    if (::fstat(file.fd, &info) != 0) {
        out.status = WholeFile::Status::cannot_read;
        out.reason = system_reason(errno);
        return out;
    }
    out.kind = kind_of(info.st_mode);
    if (out.kind != FileKind::regular) {
        out.status = WholeFile::Status::not_a_file;
        return out;
    }
    out.size = static_cast<std::uintmax_t>(info.st_size);
    // Refused before any memory is reserved, so the reserve below never exceeds max_bytes. A file
    // of exactly max_bytes passes.
    if (out.size > options.max_bytes) {
        out.status = WholeFile::Status::too_large;
        return out;
    }
    out.bytes.reserve(static_cast<std::size_t>(out.size));
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
        // A signal interrupted the call before it read anything, so it is simply repeated.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            out.status = WholeFile::Status::cannot_read;
            out.reason = system_reason(errno);
            // Drops what was read so far, so a failure never carries partial content.
            out.bytes.clear();
            return out;
        }
        if (got == 0) break;
        out.bytes.append(buffer, static_cast<std::size_t>(got));
        // With a limit of 100000 and a file measured at 90000 that then grows, two full reads give
        // 131072 bytes and stop here. The size reported is what was read by then, not the file's
        // full length.
        if (out.bytes.size() > options.max_bytes) {  // it grew after it was measured
            out.status = WholeFile::Status::too_large;
            out.size = out.bytes.size();
            out.bytes.clear();
            return out;
        }
    }
    // Counted from the bytes received, because the file may also have changed length within the
    // limit since fstat.
    out.size = out.bytes.size();
    out.status = WholeFile::Status::read;
    return out;
}

}  // namespace rg
