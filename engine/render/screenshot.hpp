#pragma once
/// Reading the picture back: the default framebuffer's pixels (before the swap) and PNG files.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace rg {

/// RGBA pixels of the bottom-left `width` × `height` of the default framebuffer, bottom row
/// first (GL's order). Needs a current context.
std::vector<std::uint8_t> read_framebuffer(int width, int height);

/// Writes bottom-row-first RGBA pixels as a PNG (top row first, as image files are). False
/// with `error` naming the file if it cannot be written or the sizes do not match.
bool write_png(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
               std::string& error);

}  // namespace rg
