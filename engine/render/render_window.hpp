#pragma once
/// RenderWindow: an SDL2 window with a current GL context (3.3 core, or ES 3.0 when asked),
/// GL entry points through libepoxy. The game's window, and the off-screen surface of tests,
/// benchmarks and screenshots (with SDL_VIDEODRIVER=offscreen it needs no display).
///
/// The window is high-DPI aware: `drawable_size` is in pixels and may exceed `window_size`
/// (SDL's window units, what mouse events use). Closing it frees the context and the window
/// (SDL's video subsystem stays initialised for the rest of the process); destroy every GL
/// user (RenderSystem::detach_gl) first.

#include <memory>
#include <string>

#include <glm/vec2.hpp>

struct SDL_Window;

namespace rg {

struct RenderWindowOptions {
    std::string title = "Rearguard";
    int width = 1280;   ///< window units [Limit: >= 1]
    int height = 720;   ///< window units [Limit: >= 1]
    bool gles = false;  ///< an OpenGL ES 3.0 context instead of GL 3.3 core
    bool vsync = true;  ///< wait for the display's refresh on swap (where the driver can)
    bool resizable = true;
    /// Not shown (tests, screenshots). A shown window needs a display: with none, open fails
    /// saying how to run without one, unless SDL_VIDEODRIVER names the off-screen driver.
    bool hidden = false;
};

class RenderWindow {
public:
    /// Opens the window and makes its context current. Empty with `error` saying why (with
    /// no display: how to run without one).
    static std::unique_ptr<RenderWindow> open(const RenderWindowOptions& options, std::string& error);
    ~RenderWindow();
    RenderWindow(const RenderWindow&) = delete;
    RenderWindow& operator=(const RenderWindow&) = delete;

    void swap();
    glm::ivec2 drawable_size() const;
    glm::ivec2 window_size() const;
    /// Switches between a window and desktop full screen.
    void toggle_fullscreen();
    bool fullscreen() const { return fullscreen_; }
    bool gles() const { return gles_; }
    /// "GL version / renderer" of the context, for the log.
    std::string description() const;
    SDL_Window* sdl_window() const { return window_; }

private:
    RenderWindow() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool gles_ = false;
    bool fullscreen_ = false;
};

}  // namespace rg
