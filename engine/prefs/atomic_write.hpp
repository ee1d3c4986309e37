#pragma once
/// Replacing a file so that a crash or power loss at any moment leaves either the old or the new
/// content, never a mix. Used by the preference store; POSIX only.
///
/// The new content goes to a temporary file in the same folder, named
/// `<file name>.tmp-<process id>-<6 random characters>`, which is written, flushed to the disk,
/// closed and renamed over the file; then the folder itself is flushed so the rename survives a
/// power loss. A process killed midway leaves the temporary file behind, which
/// `remove_stale_temporary_files` clears away.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rg {

/// Makes `file` hold exactly `content`, creating missing parent folders. A regular file that is
/// replaced keeps its permission bits; a new file is readable and writable by its owner only.
/// `file` itself is replaced: a symbolic link there becomes a regular file, so callers that write
/// through links pass the link's target. Returns nothing on
/// success, or why it failed: the step, the folder or file, and the system's reason. The message
/// does not contain the random part of the temporary name, so the same fault gives the same text.
/// On failure the old file is untouched and no temporary file is left.
std::optional<std::string> replace_file_atomically(const std::filesystem::path& file, std::string_view content);

/// Deletes temporary files of `file` left by processes that no longer run (or by this one) and
/// returns how many it deleted. Those of a process that still runs are left alone, since it may
/// be about to rename one into place. Errors are ignored: a file left over does no harm.
std::size_t remove_stale_temporary_files(const std::filesystem::path& file);

}  // namespace rg
