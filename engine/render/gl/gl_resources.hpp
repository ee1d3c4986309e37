#pragma once
// GL objects the scene renderer keeps: primitive meshes with their instance buffer, textures
// by name, and off-screen render targets. Internal to engine/render.

#include <array>
#include <cstdint>
#include <vector>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include <epoxy/gl.h>

#include "engine/render_data/mesh_renderer.hpp"

namespace rg {
class Log;
struct MeshVertex;
}

namespace rg::gl {

/// The six primitives at every level of detail in one vertex/index buffer pair and one vertex
/// array, and each generated shape drawn so far in buffers of its own, all reading per-instance data (matrix, colour, emissive and cut-off, flags, texture
/// tiling) from one
/// shared buffer.
class MeshBuffers {
public:
    MeshBuffers();
    ~MeshBuffers();
    MeshBuffers(const MeshBuffers&) = delete;
    MeshBuffers& operator=(const MeshBuffers&) = delete;

    /// Uploads instance data for the frame (replacing the last frame's).
    void upload_instances(const void* data, std::size_t bytes);
    /// Draws `count` instances of `mesh` at level of detail `detail` (clamped into range),
    /// starting at instance `first` of the uploaded data. Returns the triangles drawn.
    long long draw(PrimitiveMesh mesh, int detail, std::size_t first, std::size_t count);
    /// Draws `count` instances of the generated shape of id `shape` (MeshShape::id), building
    /// its buffers on first use and keeping them for the renderer's life. Returns the
    /// triangles drawn (0 for an id with no mesh).
    long long draw_shape(std::uint32_t shape, std::size_t first, std::size_t count);

private:
    struct ShapeMesh {
        GLuint vao = 0, vertices = 0, indices = 0;
        GLsizei index_count = 0;
    };
    const ShapeMesh& shape_mesh(std::uint32_t shape);
    /// Uploads a vertex and an index buffer and makes a vertex array reading them and the
    /// instance buffer.
    void make_vertex_array(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices,
                           GLuint& vao, GLuint& vertex_buffer, GLuint& index_buffer);
    std::unordered_map<std::uint32_t, ShapeMesh> shapes_;

    struct Part {
        GLsizei index_count = 0;
        std::size_t first_index = 0;
    };
    static constexpr std::size_t levels = 4;  // mesh_detail_levels
    std::array<std::array<Part, levels>, 6> parts_{};
    GLuint vao_ = 0;
    GLuint vertices_ = 0, indices_ = 0, instances_ = 0;
    std::size_t instance_capacity_ = 0;
};

/// Textures by material name: "" is plain white, "builtin:radial", "builtin:vertical" and
/// "builtin:cracks" are made here, the surface patterns of surface_patterns.hpp
/// ("builtin:brick", ...) are made there once and mip-mapped here, anything else is an image asset under the content folder
/// (.png, then .jpg) read with stb_image. A missing or unreadable image logs one warning per
/// name and reads as white.
class TextureCache {
public:
    TextureCache(std::filesystem::path content_root, Log& log);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    GLuint get(std::string_view name);

private:
    GLuint make(std::string_view name);
    std::filesystem::path content_root_;
    Log& log_;
    std::unordered_map<std::string, GLuint> textures_;
};

/// An off-screen colour target (RGBA8, linear filtering), with a depth buffer if asked.
struct RenderTarget {
    GLuint framebuffer = 0, colour = 0, depth = 0;
    int width = 0, height = 0;
    bool with_depth = false;

    RenderTarget() = default;
    ~RenderTarget() { release(); }
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    /// (Re)makes the target at this size if it differs; false if the framebuffer is incomplete.
    bool ensure(int w, int h, bool depth_buffer);
    void bind() const;
    void release();
};

/// The sun's depth map, square, compared in the shader (sampler2DShadow).
struct ShadowMap {
    GLuint framebuffer = 0, depth = 0;
    int size = 0;

    ShadowMap() = default;
    ~ShadowMap() { release(); }
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    bool ensure(int edge);
    void release();
};

}  // namespace rg::gl
