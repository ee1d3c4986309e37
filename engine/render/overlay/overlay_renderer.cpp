/*
 * Runs one overlay frame: it prepares the state for the engine, lets the canvas and HUD functions
 * paint into a single QuadBatch, and hands that batch to OverlayGl. State keeps fonts, GL objects,
 * component sets and the batch between frames, and is rebuilt when a different engine is passed.
 * Fonts exist as soon as State does, while GL objects and sets wait for the first draw, which is
 * why text can be measured earlier.
 */
#include "engine/render/overlay/overlay_renderer.hpp"

#include "engine/content/assets.hpp"
#include "engine/content/content_library.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/component_set.hpp"
#include "engine/object/world.hpp"
#include "engine/render/overlay/canvas_drawing.hpp"
#include "engine/render/overlay/font_library.hpp"
#include "engine/render/overlay/hud_drawing.hpp"
#include "engine/render/overlay/overlay_gl.hpp"
#include "engine/render/overlay/overlay_painter.hpp"
#include "engine/render/overlay/quad_batch.hpp"
#include "engine/render/overlay/text_layout.hpp"
#include "engine/render_data/debug_lines.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/view/offscreen_indicator.hpp"

namespace rg {

namespace {

// Null while the engine has no scene manager; callers must cope with that.
const Assets* content_assets(Engine& engine) {
    SceneManager* scenes = engine.system<SceneManager>();
    return scenes ? &scenes->content().assets() : nullptr;
}

}  // namespace

/// What the overlay draws from, following the world (made at the first draw).
struct OverlaySets {
    explicit OverlaySets(World& world) : canvases(world), indicators(world) {}
    CanvasSets canvases;
    ComponentSet<OffscreenIndicator> indicators;
};

struct OverlayRenderer::State {
    Engine& engine;
    FontLibrary fonts;
    std::unique_ptr<OverlayGl> gl;  // made at the first draw, with a context current
    std::unique_ptr<OverlaySets> sets;  // made at the first draw
    QuadBatch batch;

    // The asset look-up uses the parameter e, and may yield null here; state_for passes the assets
    // in again on each call.
    explicit State(Engine& e) : engine(e), fonts(e.log(), content_assets(e)) {}

    OverlayGl& graphics() {
        if (!gl)
            gl = std::make_unique<OverlayGl>(engine.log(), [this](const std::string& asset, std::string& error) {
                return sprite_file(asset, error);
            });
        return *gl;
    }

    std::optional<std::filesystem::path> sprite_file(const std::string& asset, std::string& error) const {
        const Assets* assets = content_assets(engine);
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
    }
};

OverlayRenderer::OverlayRenderer() = default;
OverlayRenderer::~OverlayRenderer() = default;

OverlayRenderer::State& OverlayRenderer::state_for(Engine& engine) {
    if (!state_ || &state_->engine != &engine) {
        // The old state goes first, so its GL objects and world sets are released before new ones
        // are made.
        state_.reset();
        state_ = std::make_unique<State>(engine);
    }
    // The scene manager may come after the first frame.
    state_->fonts.set_assets(content_assets(engine));
    return *state_;
}

int OverlayRenderer::draw(Engine& engine, const OverlayFrame& frame) {
    State& s = state_for(engine);
    OverlayGl& gl = s.graphics();
    // Replaced on each draw, so sprite look-ups use this frame's finder and not the one of an
    // earlier frame.
    gl.set_render_textures(frame.render_texture);
    // At least 1, because OverlayGl::draw and the projection to pixels work with these sizes and
    // the former divides by them.
    const int width = frame.width > 0 ? frame.width : 1;
    const int height = frame.height > 0 ? frame.height : 1;

    // Atlases dropped last frame are done with now.
    gl.forget_fonts(s.fonts.take_evicted());
    // The old runs may still name font textures just deleted, so they must be gone before anything
    // is drawn.
    s.batch.clear();
    if (!s.sets) s.sets = std::make_unique<OverlaySets>(engine.world());
    if (gl.ready()) {
        // Has to come before the first fill, which takes this texture when no run with a white
        // texel is open.
        s.batch.set_white_texture(gl.white());
        OverlayPainter painter(s.batch, s.fonts, gl);
        // Without a camera the target carries a null projection instead of the frame's identity
        // matrix.
        const CanvasDrawTarget target{width, height, frame.has_camera ? &frame.view_projection : nullptr};
        draw_world_canvases(s.sets->canvases, painter, target);
        if (frame.debug_overlay && frame.has_camera)
            draw_debug_lines(engine.shared<DebugLines>(), frame.view_projection, painter, width, height);
        draw_screen_canvases(engine, s.sets->canvases, painter, target);
        draw_indicator_arrows(engine, s.sets->indicators, painter, width, height);
        draw_gui(engine, painter, width, height);
        if (frame.debug_overlay) draw_debug_figures(engine, frame.stats, painter, height);
    }
    // Called even when the program failed to build: the batch is then empty, but the blend and
    // depth state promised to the scene renderer still gets set.
    return gl.draw(s.batch, width, height);
}

// Goes through state_for but not graphics(), so no GL object is made.
glm::vec2 OverlayRenderer::measure_text(Engine& engine, std::string_view text, int font_size, std::string_view font_asset,
                                        float wrap_width) {
    const FontLibrary::Entry font = state_for(engine).fonts.atlas(FontRef::named(std::string(font_asset)), font_size);
    // The rg:: prefix selects the free function; the bare name would find this member.
    return font.atlas ? rg::measure_text(*font.atlas, text, wrap_width) : glm::vec2{0.0f, 0.0f};
}

}  // namespace rg
