#pragma once
/// RenderSystem: the engine system that draws each frame once a GL context is attached, and
/// keeps headless runs honest when none is.
///
/// Set-up: install_engine_services adds it (headless, with no GL at all). The platform layer
/// makes a window and context, then calls `attach_gl`; it calls `detach_gl` (or destroys the
/// engine) while the context is still current.
///
/// Hooks, with a context attached:
///   render     (after late_update) the main camera's view, effects included (SceneRenderer)
///   end_frame  (after on_gui and deferred destruction) the overlay (HUD, canvases, on_gui boxes,
///              debug figures while the debug overlay is on), then the ScreenFade on top;
///              the frame is then ready for the platform layer to swap
/// Without one, render does nothing. Either way end_frame clears `engine.shared<DebugLines>()`.
///
/// The drawing size is `engine.shared<Screen>()`, which the platform layer keeps equal to the
/// drawable size. While the debug overlay is on, navigation agents' lines to their destinations
/// are added to DebugLines each frame before the overlay draws them.
///
/// No frame searches the scene: while a context is attached the system keeps the sets of what
/// it draws (a DrawListGatherer, the navigation agents; the overlay keeps its widgets), which
/// follow the world as components are enabled and disabled. Attaching takes in what the world
/// holds then; headless runs keep no sets at all.

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine_system.hpp"
#include "engine/render/offline_effect.hpp"
#include "engine/render/overlay/overlay_renderer.hpp"

namespace rg {

class Engine;
class SceneRenderer;

class RenderSystem : public EngineSystem {
public:
    /// `content_root`: where image assets named by materials are found.
    RenderSystem(Engine& engine, std::filesystem::path content_root);
    ~RenderSystem() override;

    /// Makes the renderers for the current context (`gles`: an ES 3 context). False with
    /// `error` set if a shader does not build; the system then stays detached.
    bool attach_gl(bool gles, std::string& error);
    /// Frees every GL object; the context must still be current.
    void detach_gl();
    bool attached() const { return scene_ != nullptr; }

    /// The debug overlay (F3 in the game): off by default. Also sets `DebugLines::shown`.
    void set_debug_overlay(bool on);
    bool debug_overlay() const { return debug_overlay_; }

    /// Figures of the last rendered frame (zeros when nothing was drawn).
    const RenderStats& stats() const { return stats_; }

    /// Queues `request` for the next rendered frame (see offline_effect.hpp); its destination
    /// then holds the result until a later request or camera draws it again. Any code on the
    /// main thread may call it. Headless (no context attached) the queue is dropped each frame.
    void process_offline(OfflineEffect request) { offline_.push_back(std::move(request)); }
    /// The requests waiting for the next rendered frame.
    const std::vector<OfflineEffect>& pending_offline() const { return offline_; }
    void render() override;
    void end_frame() override;

private:
    struct Sets;
    void push_navigation_lines();

    Engine& engine_;
    std::filesystem::path content_root_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<OverlayRenderer> overlay_;
    std::unique_ptr<Sets> sets_;  // with a context only
    bool debug_overlay_ = false;
    RenderStats stats_;
    RenderStats building_;
    double last_frame_end_ = -1.0;
    std::vector<OfflineEffect> offline_;
};

}  // namespace rg
