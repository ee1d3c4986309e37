#pragma once
// Making 2D textures with linear filtering and clamped edges: the render targets, the scene's
// loaded textures and the overlay's atlases and sprites all start this way. Internal to
// engine/render; needs a current context.

#include <cstdint>

#include <epoxy/gl.h>

namespace rg::gl {

/// A new width × height texture, left bound to GL_TEXTURE_2D, with linear minifying and
/// magnifying filters and clamped edges. `pixels` may be null (storage only). The caller owns
/// the name and sets any further parameters while it is bound.
GLuint make_linear_texture(GLint internal_format, int width, int height, GLenum format, GLenum type, const void* pixels);

/// make_linear_texture for tightly packed RGBA8 texels (rows of any length: the unpack
/// alignment is set to 1 first).
GLuint upload_rgba8(const std::uint8_t* rgba, int width, int height);

}  // namespace rg::gl
