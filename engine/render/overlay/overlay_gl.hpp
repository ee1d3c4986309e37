#pragma once
/// OverlayGl: the overlay's GL objects (one program, one vertex buffer, one vertex array, the
/// white texture) and the textures of atlases and sprites. Made with a current context and
/// freed in the destructor, which needs the same context current. GL types stay in the .cpp.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/overlay/overlay_painter.hpp"
#include "engine/render/overlay/quad_batch.hpp"

namespace rg {

class Log;
namespace gl {
class Program;
}

class OverlayGl : public OverlayTextures {
public:
    /// `find_sprite` turns a sprite asset name into its .png file (nullopt with a reason set
    /// when it has none).
    using SpriteFinder = std::function<std::optional<std::filesystem::path>(const std::string& asset, std::string& error)>;

    OverlayGl(Log& log, SpriteFinder find_sprite);
    ~OverlayGl() override;
    OverlayGl(const OverlayGl&) = delete;
    OverlayGl& operator=(const OverlayGl&) = delete;

    /// False when the program failed to build (logged once); draw then does nothing.
    bool ready() const { return program_ != nullptr; }
    BatchTexture white() const { return {white_, {0.5f, 0.5f}}; }

    /// Draws the batch over a framebuffer of width × height pixels: blending on, depth test and
    /// face culling off. Returns the number of draw calls.
    int draw(const QuadBatch& batch, int width, int height);

    BatchTexture font_texture(const FontAtlas& atlas, std::uint64_t id) override;
    /// A camera's render texture of that name comes first (RenderTextureFinder), then the
    /// sprite asset.
    std::optional<BatchTexture> sprite_texture(const std::string& asset) override;
    /// The GL texture of the render texture named so, or 0; asked on every look-up, as render
    /// textures are made and remade by the scene renderer.
    using RenderTextureFinder = std::function<std::uint32_t(const std::string& name)>;
    void set_render_textures(RenderTextureFinder find) { find_render_texture_ = std::move(find); }
    /// Frees the textures of atlases the font library dropped.
    void forget_fonts(const std::vector<std::uint64_t>& ids);

private:
    std::uint32_t upload(int width, int height, const std::uint8_t* rgba);

    Log& log_;
    SpriteFinder find_sprite_;
    RenderTextureFinder find_render_texture_;
    std::unique_ptr<gl::Program> program_;  // null when it failed to build
    std::uint32_t vertex_array_ = 0;
    std::uint32_t vertex_buffer_ = 0;
    std::uint32_t white_ = 0;
    std::unordered_map<std::uint64_t, std::uint32_t> font_textures_;
    /// 0 for a sprite that could not be loaded, so it is tried (and logged) once.
    std::unordered_map<std::string, std::uint32_t> sprites_;
};

}  // namespace rg
