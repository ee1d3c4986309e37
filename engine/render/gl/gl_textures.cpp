/*
 * Turns texture names into GL textures and keeps them for the cache's lifetime. A lookup that
 * misses generates a built-in or surface pattern, or loads an image from the content root, then
 * uploads it and stores the name. A failed load is logged and stored as a white texel, so drawing
 * goes on and the warning is not repeated for that name.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <stb_image.h>

#include "engine/content/assets.hpp"
#include "engine/log/log.hpp"
#include "engine/render/gl/gl_resources.hpp"
#include "engine/render/gl/gl_texture_making.hpp"
#include "engine/render/surface_patterns.hpp"

namespace rg::gl {

namespace {

constexpr int pattern_size = 64;

GLuint upload(const std::uint8_t* rgba, int width, int height, bool mipmaps) {
    GLuint id = upload_rgba8(rgba, width, height);
    if (mipmaps) {
        // Works on the texture upload_rgba8 left bound; the mipmapped filter needs the smaller
        // levels to exist.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
    return id;
}

/// A surface pattern: mip-mapped, and filtered along the slope where the device can, so a
/// street seen at a low angle stays grainy instead of smearing into one grey.
GLuint upload_surface(std::string_view name) {
    std::vector<std::uint8_t> texels = make_surface_pattern(name);
    GLuint id = upload(texels.data(), surface_pattern_size, surface_pattern_size, true);
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4.0f);
    return id;
}

/// White texels whose alpha is `alpha(u, v)` for u, v in [0, 1].
template <class Alpha>
GLuint make_pattern(Alpha alpha) {
    std::vector<std::uint8_t> texels(pattern_size * pattern_size * 4, 255);
    for (int y = 0; y < pattern_size; ++y)
        for (int x = 0; x < pattern_size; ++x) {
            // Samples at texel centres: x = 0 gives 0.5 / 64, about 0.008.
            float u = (static_cast<float>(x) + 0.5f) / pattern_size;
            float v = (static_cast<float>(y) + 0.5f) / pattern_size;
            float a = std::clamp(alpha(u, v), 0.0f, 1.0f);
            texels[static_cast<std::size_t>((y * pattern_size + x) * 4 + 3)] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
        }
    return upload(texels.data(), pattern_size, pattern_size, false);
}

/// Distance from (u, v) to the segment a-b.
float segment_distance(float u, float v, float ax, float ay, float bx, float by) {
    float dx = bx - ax, dy = by - ay;
    // Clamping t keeps the nearest point between the ends. a and b must differ, or this divides by
    // zero.
    float t = std::clamp(((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    float px = ax + t * dx - u, py = ay + t * dy - v;
    return std::sqrt(px * px + py * py);
}

/// Cracks radiating from a point of impact: mostly clear glass with opaque crack lines.
float cracks(float u, float v) {
    constexpr float centre_x = 0.45f, centre_y = 0.55f;
    constexpr float ends[7][2] = {{0.0f, 0.9f}, {0.3f, 1.0f}, {1.0f, 0.8f}, {0.95f, 0.2f},
                                  {0.6f, 0.0f}, {0.1f, 0.1f}, {0.0f, 0.45f}};
    float nearest = 1.0f;
    for (const auto& end : ends) nearest = std::min(nearest, segment_distance(u, v, centre_x, centre_y, end[0], end[1]));
    // Adds a circular crack of radius 0.18 around the impact.
    float ring = std::fabs(std::hypot(u - centre_x, v - centre_y) - 0.18f);
    nearest = std::min(nearest, ring);
    // Alpha is 1 on a crack and falls to 0.35 at 0.02 away; at 0.01 it is 0.675.
    return 0.35f + 0.65f * (1.0f - std::clamp(nearest / 0.02f, 0.0f, 1.0f));
}

}  // namespace

TextureCache::TextureCache(std::filesystem::path content_root, Log& log)
    : content_root_(std::move(content_root)), log_(log) {}

// Each name owns its own texture, even a white fallback, so none is deleted twice. The context
// must still be current.
TextureCache::~TextureCache() {
    for (auto& [name, id] : textures_) glDeleteTextures(1, &id);
}

GLuint TextureCache::get(std::string_view name) {
    auto it = textures_.find(std::string(name));
    if (it != textures_.end()) return it->second;
    GLuint id = make(name);
    textures_.emplace(std::string(name), id);
    return id;
}

// Built-in names are tested before any file lookup, so they win over files. An empty name gives
// plain white without a warning.
GLuint TextureCache::make(std::string_view name) {
    // Alpha is 1 in the centre and 0 from radius 0.5 on; make_pattern clamps the negative values
    // in the corners.
    if (name == "builtin:radial")
        return make_pattern([](float u, float v) { return 1.0f - 2.0f * std::hypot(u - 0.5f, v - 0.5f); });
    if (name == "builtin:vertical") return make_pattern([](float, float v) { return v; });
    if (name == "builtin:cracks") return make_pattern(cracks);
    if (is_surface_pattern(name)) return upload_surface(name);
    const std::uint8_t white[4] = {255, 255, 255, 255};
    if (name.empty()) return upload(white, 1, 1, false);

    Assets assets(content_root_);
    AssetPath path = assets.resolve(name, ".png");
    if (!path.ok()) path = assets.resolve(name, ".jpg");
    if (!path.ok()) {
        log_.warning("Texture \"" + std::string(name) + "\": " + path.error + "; drawn plain");
        return upload(white, 1, 1, false);
    }
    int width = 0, height = 0, channels = 0;
    stbi_set_flip_vertically_on_load(1);  // GL's first row is the bottom one
    // Asking for 4 channels makes stb_image expand any file to the RGBA that upload expects;
    // channels receives the file's own count.
    std::uint8_t* pixels = stbi_load(path.path.string().c_str(), &width, &height, &channels, 4);
    if (!pixels) {
        log_.warning(path.display + ": not a readable image (" + std::string(stbi_failure_reason()) + "); drawn plain");
        return upload(white, 1, 1, false);
    }
    GLuint id = upload(pixels, width, height, true);
    stbi_image_free(pixels);
    return id;
}

}  // namespace rg::gl
