#include "engine/render/overlay/overlay_renderer.hpp"

#include "engine/content/assets.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/render/overlay/canvas_drawing.hpp"
#include "engine/render/overlay/font_library.hpp"
#include "engine/render/overlay/hud_drawing.hpp"
#include "engine/render/overlay/overlay_gl.hpp"
#include "engine/render/overlay/overlay_painter.hpp"
#include "engine/render/overlay/quad_batch.hpp"
#include "engine/render_data/debug_lines.hpp"
#include "engine/scene/scene_manager.hpp"

namespace rg {

namespace {

const Assets* content_assets(Engine& engine) {
    SceneManager* scenes = engine.system<SceneManager>();
    return scenes ? &scenes->content().assets() : nullptr;
}

}  // namespace

struct OverlayRenderer::State {
    Engine& engine;
    FontLibrary fonts;
    OverlayGl gl;
    QuadBatch batch;

    explicit State(Engine& e)
        : engine(e),
          fonts(e.log(), content_assets(e)),
          gl(e.log(), [&e](const std::string& asset, std::string& error) -> std::optional<std::filesystem::path> {
              const Assets* assets = content_assets(e);
              if (!assets) {
                  error = "no content folder";
                  return std::nullopt;
              }
              AssetPath file = assets->resolve(asset, ".png");
              if (!file.ok()) {
                  error = file.error;
                  return std::nullopt;
              }
              return file.path;
          }) {}
};

OverlayRenderer::OverlayRenderer() = default;
OverlayRenderer::~OverlayRenderer() = default;

int OverlayRenderer::draw(Engine& engine, const OverlayFrame& frame) {
    if (!state_ || &state_->engine != &engine) {
        state_.reset();
        state_ = std::make_unique<State>(engine);
    }
    State& s = *state_;
    if (!s.gl.ready()) return 0;
    const int width = frame.width > 0 ? frame.width : 1;
    const int height = frame.height > 0 ? frame.height : 1;

    // The scene manager may come after the first frame; atlases dropped last frame are done with.
    s.fonts.set_assets(content_assets(engine));
    s.gl.forget_fonts(s.fonts.take_evicted());
    s.batch.clear();
    s.batch.set_white_texture(s.gl.white());
    OverlayPainter painter(s.batch, s.fonts, s.gl);

    const CanvasDrawTarget target{width, height, frame.has_camera ? &frame.view_projection : nullptr};
    draw_world_canvases(engine, painter, target);
    if (frame.debug_overlay && frame.has_camera)
        draw_debug_lines(engine.shared<DebugLines>(), frame.view_projection, painter, width, height);
    draw_screen_canvases(engine, painter, target);
    draw_indicator_arrows(engine, painter, width, height);
    draw_gui(engine, painter, width, height);
    if (frame.debug_overlay) draw_debug_figures(engine, frame.stats, painter, width, height);
    return s.gl.draw(s.batch, width, height);
}

}  // namespace rg
