#pragma once
// The baked-mesh cache file: a header (magic, format version, input hash, size, checksum)
// and the Detour tile data. Private to the module.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/nav/nav_build_input.hpp"

namespace rg::nav_detail {

/// Bytes of the file header before the tile data.
inline constexpr std::size_t cache_header_size = 4 + 4 + 8 + 8 + 8;

/// Largest cache file read or written, header included: 64 MiB. One tile holds at most 65535
/// vertices, so even a level at the bake's size limit (16 million cells) stays in a few MiB
/// (a 200 m square mission-sized level bakes to about 55 KiB); a larger file is damaged or not ours, and
/// reading it would only cost memory. Detour also keeps the tile's size in an int.
inline constexpr std::size_t max_cache_file_size = std::size_t{64} * 1024 * 1024;

/// Hash of everything that shapes the mesh: vertices, indices, links, settings, format.
std::uint64_t hash_input(const NavBuildInput& input);

struct CacheRead {
    /// Something is at the path (a missing file is not an error: it is baked and written).
    bool found = false;
    /// What is at the path is not a regular file (a folder, a FIFO, a device): it is left as
    /// it is and no cache is written there.
    bool leave_alone = false;
    /// Valid tile data when `error` is empty.
    std::vector<std::uint8_t> data;
    /// Why a found file was refused.
    std::string error;
};

/// Reads the cache file at `file` (a symlink is followed). Refused, with `found` set: anything
/// but a regular file (`leave_alone`), a file larger than max_cache_file_size, one that cannot
/// be read, and whatever parse_cache_bytes refuses. Never blocks, even on a FIFO.
CacheRead read_cache_file(const std::filesystem::path& file, std::uint64_t expected_hash);
/// Checks the whole bytes of a cache file: magic, format version, `expected_hash`, size,
/// checksum, then the tile data itself (check_tile_data), so what it accepts is safe to hand
/// to Detour. Safe for any bytes.
CacheRead parse_cache_bytes(const std::vector<std::uint8_t>& bytes, std::uint64_t expected_hash);
/// The bytes of a cache file holding `data` for the input whose hash is `hash`.
std::vector<std::uint8_t> cache_file_bytes(std::uint64_t hash, const std::vector<std::uint8_t>& data);
/// Writes through a temporary file and a rename, so a crash never leaves half a file. Writes
/// nothing that would be larger than max_cache_file_size, as it would not be read back.
/// Returns "" or why it failed.
std::string write_cache_file(const std::filesystem::path& file, std::uint64_t hash, const std::vector<std::uint8_t>& data);

}  // namespace rg::nav_detail
