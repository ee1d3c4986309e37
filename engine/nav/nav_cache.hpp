#pragma once
// The baked-mesh cache file: a header (magic, format version, input hash, size, checksum)
// and the Detour tile data. Private to the module.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/nav/nav_build_input.hpp"

namespace rg::nav_detail {

/// Hash of everything that shapes the mesh: vertices, indices, links, settings, format.
std::uint64_t hash_input(const NavBuildInput& input);

struct CacheRead {
    bool found = false;  // the file exists
    std::vector<std::uint8_t> data;  // valid tile data when `error` is empty
    std::string error;               // why a found file was refused
};

CacheRead read_cache_file(const std::filesystem::path& file, std::uint64_t expected_hash);
/// Writes through a temporary file and a rename, so a crash never leaves half a file.
/// Returns "" or why it failed.
std::string write_cache_file(const std::filesystem::path& file, std::uint64_t hash, const std::vector<std::uint8_t>& data);

}  // namespace rg::nav_detail
