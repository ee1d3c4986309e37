/*
 * Copies the default framebuffer into memory and writes such a copy as a PNG, turning the rows
 * over because GL starts at the bottom and image files at the top.
 */
#include "engine/render/screenshot.hpp"

#include <algorithm>

#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace rg {

std::vector<std::uint8_t> read_framebuffer(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Rows are packed with no padding, matching the buffer size above. This setting outlives the
    // call.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

bool write_png(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
               std::string& error) {
    std::size_t row = static_cast<std::size_t>(width) * 4;
    // Checked before the copy, which would otherwise read outside `rgba`.
    if (width <= 0 || height <= 0 || rgba.size() != row * static_cast<std::size_t>(height)) {
        error = file.string() + ": the picture is not " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    std::vector<std::uint8_t> flipped(rgba.size());
    // With a height of 3, output row 0 comes from source row 2, row 1 from row 1 and row 2 from
    // row 0.
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)), row,
                    flipped.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
    if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

}  // namespace rg
