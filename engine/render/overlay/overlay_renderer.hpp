#pragma once
/// OverlayRenderer: draws everything that lies over the 3-D scene, in this order: world-space
/// labels, debug lines and labels (only while the debug overlay is on), canvases in their sort
/// order (panels, images with fill, text, buttons, sliders, canvas-group alpha, on-screen touch
/// buttons), the off-screen indicator's arrows, immediate-mode boxes and labels recorded by
/// on_gui this frame, and last the debug overlay's figures.
///
/// Contract with the scene renderer: `draw` is called once per rendered frame, after the 3-D
/// scene and its image effects, with a current GL 3.3 core or GLES 3.0 context (entry points
/// through libepoxy), the default framebuffer bound, depth test off and a viewport of
/// `frame.width` × `frame.height` pixels. It leaves blending on and depth test off. GL objects
/// are made on the first `draw` and freed in the destructor, which runs with the context still
/// current. Nothing here runs in headless runs. A renderer serves one engine: drawing for
/// another engine starts it afresh. From its first draw it follows that engine's world (the
/// canvases and off-screen indicators it draws, kept in sets as they are enabled and disabled,
/// so no frame searches the scene); it must therefore go, or draw for another engine, while
/// that engine still exists.
///
/// Screen canvases and Gui rectangles are laid out in the UI system's screen size and the
/// off-screen arrows in `engine.shared<Screen>()`; each is scaled to the framebuffer when those
/// sizes differ from it. Fonts: see font_library.hpp; text measuring: `measure_text` below,
/// or text_layout.hpp with a FontLibrary.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace rg {

class Engine;

/// Figures the debug overlay shows, gathered by the scene renderer for the frame being drawn.
struct RenderStats {
    double frame_ms = 0.0;      ///< wall-clock time of the previous frame
    int draw_calls = 0;         ///< of the 3-D scene and effects, this frame
    std::int64_t triangles = 0; ///< of the 3-D scene, this frame
    int objects = 0;            ///< active objects in the world
    int overlay_draw_calls = 0; ///< of the overlay drawn over the scene (canvases, HUD, Gui), this frame
};

struct OverlayFrame {
    int width = 1;   ///< framebuffer pixels
    int height = 1;  ///< framebuffer pixels
    /// The main camera's projection × view, for world-space labels and debug lines; identity
    /// when there is no main camera (those are then skipped).
    glm::mat4 view_projection{1.0f};
    bool has_camera = false;
    bool debug_overlay = false;  ///< draw debug lines, labels and figures
    /// Cameras' render textures by name (0 = none), which Image widgets naming them as their
    /// sprite show; empty when the scene renderer has none.
    std::function<std::uint32_t(const std::string& name)> render_texture;
    RenderStats stats;
};

class OverlayRenderer {
public:
    OverlayRenderer();
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    /// Draws this frame's overlay (see above). Returns the number of draw calls it made.
    int draw(Engine& engine, const OverlayFrame& frame);

    /// The size in pixels of `text` set at `font_size` pixels in the font asset `font_asset`
    /// (empty: the default font), as Text widgets set it: the widest line by the height of all
    /// lines, breaking at spaces to fit `wrap_width` when that is > 0. {0, 0} for empty text or
    /// when no font can be read. Needs no GL context, so game code may size boxes before the
    /// first frame is drawn.
    glm::vec2 measure_text(Engine& engine, std::string_view text, int font_size, std::string_view font_asset = {},
                           float wrap_width = 0.0f);

private:
    struct State;
    State& state_for(Engine& engine);
    std::unique_ptr<State> state_;
};

}  // namespace rg
