#pragma once
/// Reading a whole file that comes from outside the program (content, preferences, caches,
/// input scripts) without trusting what stands at its path.
///
/// Whatever is at the path is opened without blocking and then looked at through the open
/// descriptor, never by its name, so there is no moment in which a FIFO or a device put there
/// could hang the caller or be read as endless data. Only a regular file is read, and never more
/// than the caller's limit: a file larger than the limit, or one that grows past it while it is
/// read, is refused with nothing kept. Callers word their own messages from the result.

#include <cstdint>
#include <filesystem>
#include <string>

namespace rg {

/// What stood at the path when it was opened.
enum class FileKind {
    none,              ///< nothing (the path, or a folder on the way to it, does not exist)
    regular,
    folder,
    fifo,              ///< a named pipe
    character_device,
    block_device,
    socket,
    symbolic_link,     ///< a link, when the caller asked not to follow links
    link_loop,         ///< links that lead into each other, or too many in a row
    other,
};

struct WholeFile {
    enum class Status {
        read,         ///< `bytes` holds the whole file
        missing,      ///< nothing at the path (kind none)
        not_a_file,   ///< something other than a regular file (see kind)
        too_large,    ///< a regular file of more than the limit (see size)
        cannot_open,  ///< the system refused to open it (see reason)
        cannot_read,  ///< opened, but reading failed (see reason)
    };
    Status status = Status::missing;
    FileKind kind = FileKind::none;
    /// Bytes the file held: its size when opened, or, for a file that grew past the limit while
    /// being read, how much had been read when it was stopped (more than the limit).
    std::uintmax_t size = 0;
    /// The contents, when status is read.
    std::string bytes;
    /// The system's reason for cannot_open, cannot_read and link_loop ("Permission denied").
    std::string reason;

    bool ok() const { return status == Status::read; }
};

struct WholeFileOptions {
    /// The most bytes the caller will take [Limit: >= 0]. A file of exactly this size is read.
    std::uintmax_t max_bytes = 0;
    /// With false, a symbolic link at the path itself is not followed: the result is not_a_file
    /// with kind symbolic_link. Links in the folders on the way are always followed.
    bool follow_links = true;
};

/// Reads the whole file at `path` under the rules above. Never throws; safe on any path.
WholeFile read_whole_file(const std::filesystem::path& path, const WholeFileOptions& options);

/// "a folder", "a FIFO (named pipe)", "a character device", ... for messages.
const char* describe(FileKind kind);

}  // namespace rg
