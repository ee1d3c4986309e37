/*
 * Holds the GL side of the overlay: one textured-quad shader, a vertex buffer refilled on each
 * draw, and the font and sprite textures, cached by atlas id and asset name. While a painter fills
 * a batch it asks for textures here, and the batch's runs keep only their GL names; draw then
 * uploads the vertices and binds each run's texture in turn. A texture must therefore outlive the
 * draw of a batch that names it, so forget_fonts belongs before a new batch is filled. Render
 * textures are borrowed from the finder and are neither cached nor deleted here.
 */
#include "engine/render/overlay/overlay_gl.hpp"

#include <cstddef>
#include <memory>
#include <string>

#include <epoxy/gl.h>
#include <stb_image.h>

#include "engine/log/log.hpp"
#include "engine/render/gl/gl_program.hpp"
#include "engine/render/gl/gl_texture_making.hpp"
#include "engine/ui/ui_assets.hpp"

namespace rg {

namespace {

// Gets its version line (and default precisions on GLES) from gl::Program, like the scene's
// shaders. The fragment stage asks for mediump over those defaults: colours need no more.
constexpr const char* vertex_body = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_pixels_to_ndc;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position * u_pixels_to_ndc - 1.0, 0.0, 1.0);
}
)";

// The texture is multiplied by the vertex colour, so a flat fill that samples a white texel comes
// out as its plain colour, and a white tint leaves a sprite unchanged.
constexpr const char* fragment_body = R"(precision mediump float;
uniform sampler2D u_texture;
in vec2 v_uv;
in vec4 v_color;
out vec4 frag_color;
void main() {
    frag_color = texture(u_texture, v_uv) * v_color;
}
)";

}  // namespace

OverlayGl::OverlayGl(Log& log, SpriteFinder find_sprite) : log_(log), find_sprite_(std::move(find_sprite)) {
    std::string error;
    auto program = std::make_unique<gl::Program>();
    // The flag is true on GLES. On failure the constructor returns with program_ null and the GL
    // names still 0, which ready, draw and the destructor all test for.
    if (!program->build("overlay", vertex_body, fragment_body, !epoxy_is_desktop_gl(), error)) {
        log_.error("overlay: shader program failed to build: " + error);
        return;
    }
    program_ = std::move(program);

    glGenVertexArrays(1, &vertex_array_);
    glGenBuffers(1, &vertex_buffer_);
    // The vertex array records the attribute layout together with the buffer bound at each
    // glVertexAttribPointer call, so the buffer has to be bound first. Locations 0, 1 and 2 match
    // the layout qualifiers in vertex_body.
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    const auto stride = static_cast<GLsizei>(sizeof(OverlayVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(OverlayVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(OverlayVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(OverlayVertex, r)));
    glBindVertexArray(0);

    // One white pixel for flat fills; white() points at its centre.
    const std::uint8_t white_pixel[4] = {255, 255, 255, 255};
    white_ = upload(1, 1, white_pixel);
}

OverlayGl::~OverlayGl() {
    for (const auto& [id, texture] : font_textures_) glDeleteTextures(1, &texture);
    // A stored 0 marks a sprite that failed to load and has no texture to free.
    for (const auto& [name, texture] : sprites_)
        if (texture) glDeleteTextures(1, &texture);
    if (white_) glDeleteTextures(1, &white_);
    if (vertex_buffer_) glDeleteBuffers(1, &vertex_buffer_);
    if (vertex_array_) glDeleteVertexArrays(1, &vertex_array_);
}

std::uint32_t OverlayGl::upload(int width, int height, const std::uint8_t* rgba) {
    return gl::upload_rgba8(rgba, width, height);
}

// Uploads an atlas the first time its id is seen. The id alone is the key, so changed pixels under
// an id already known would not reach the GPU. The returned white_uv lets flat fills share the
// atlas texture.
BatchTexture OverlayGl::font_texture(const FontAtlas& atlas, std::uint64_t id) {
    auto it = font_textures_.find(id);
    if (it == font_textures_.end()) it = font_textures_.emplace(id, upload(atlas.width, atlas.height, atlas.rgba.data())).first;
    return {it->second, atlas.white_uv};
}

// Ids that were never uploaded are skipped. The map entry goes with the texture, since
// font_texture would otherwise hand out a deleted name.
void OverlayGl::forget_fonts(const std::vector<std::uint64_t>& ids) {
    for (std::uint64_t id : ids)
        if (auto it = font_textures_.find(id); it != font_textures_.end()) {
            glDeleteTextures(1, &it->second);
            font_textures_.erase(it);
        }
}

std::optional<BatchTexture> OverlayGl::sprite_texture(const std::string& asset) {
    if (std::string_view target = render_target_name(asset); !target.empty()) {
        // A camera's picture, never a file: the widget's colour until the camera first draws.
        std::uint32_t live = find_render_texture_ ? find_render_texture_(std::string(target)) : 0;
        if (!live) return std::nullopt;
        return BatchTexture{live, {-1.0f, -1.0f}, true};
    }
    // Asked before the cache and on each look-up, so a render texture that appears later takes
    // over from a sprite file of the same name. The true marks its rows as stored bottom first.
    if (find_render_texture_)
        if (std::uint32_t live = find_render_texture_(asset)) return BatchTexture{live, {-1.0f, -1.0f}, true};
    auto it = sprites_.find(asset);
    if (it == sprites_.end()) {
        std::uint32_t texture = 0;
        std::string error;
        if (std::optional<std::filesystem::path> file = find_sprite_ ? find_sprite_(asset, error) : std::nullopt) {
            int width = 0, height = 0, channels = 0;
            // The final 4 makes stb_image expand the pixels to RGBA whatever the file holds, as
            // upload expects; channels receives the file's own count and is not used.
            stbi_uc* pixels = stbi_load(file->string().c_str(), &width, &height, &channels, 4);
            if (pixels) {
                texture = upload(width, height, pixels);
                stbi_image_free(pixels);
            } else {
                error = std::string("not a readable PNG (") + stbi_failure_reason() + ")";
            }
        }
        if (!texture)
            log_.warning("overlay: sprite \"" + asset + "\" cannot be drawn (" + (error.empty() ? "no content folder" : error) +
                         "); drawing its colour instead");
        // Failures are stored too, as 0, so a bad asset costs one file access and one warning
        // rather than one per frame.
        it = sprites_.emplace(asset, texture).first;
    }
    if (!it->second) return std::nullopt;
    return BatchTexture{it->second, {-1.0f, -1.0f}};
}

int OverlayGl::draw(const QuadBatch& batch, int width, int height) {
    // Set even for an empty batch: the scene renderer counts on blending on, depth test off.
    glDisable(GL_DEPTH_TEST);
    // A world-space canvas seen from behind has its corners in the opposite winding, and culling
    // could drop it.
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 * 0.5
    // = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (!program_ || batch.empty()) return 0;
    glViewport(0, 0, width, height);
    program_->use();
    // Scales pixels to the range 0 to 2, from which the shader subtracts 1: at width 1280, x = 640
    // becomes 0. Both sizes must be above zero.
    glUniform2f(program_->uniform("u_pixels_to_ndc"), 2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height));
    glUniform1i(program_->uniform("u_texture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vertex_array_);
    // The vertex array does not record this binding, and glBufferData needs it.
    glBindBuffer(GL_ARRAY_BUFFER, vertex_buffer_);
    const auto& vertices = batch.vertices();
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    int calls = 0;
    // One draw call per run, in batch order; with the depth test off, that order alone decides
    // what lies on top.
    for (const QuadBatch::Run& run : batch.runs()) {
        glBindTexture(GL_TEXTURE_2D, run.texture.name);
        glDrawArrays(GL_TRIANGLES, run.first_vertex, run.vertex_count);
        ++calls;
    }
    glBindVertexArray(0);
    glUseProgram(0);
    return calls;
}

}  // namespace rg
