/*
 * Opens an SDL window with a GL context and hands both out as one owning object. The factory works
 * in a fixed order: video subsystem, driver check, context attributes, window, context, swap
 * interval. The owning object is made before the window, so a return on failure lets its
 * destructor release whatever exists by then. The other methods work on that same window handle.
 */
#include "engine/render/render_window.hpp"

#include <algorithm>

#include <SDL.h>
#include <epoxy/gl.h>

namespace rg {

namespace {

// SDL keeps these attributes globally and reads them when a window and its context are made. They
// are reset first so that nothing set for an earlier window carries over, and this has to run
// before SDL_CreateWindow.
void set_context_attributes(bool gles) {
    SDL_GL_ResetAttributes();
    if (gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
}

const char* no_display_help =
    "there is no display to open a window on. Run without one with SDL_VIDEODRIVER=offscreen "
    "(renders off-screen, e.g. for --screenshot) or with --headless (no rendering at all)";

}  // namespace

std::unique_ptr<RenderWindow> RenderWindow::open(const RenderWindowOptions& options, std::string& error) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video (") + SDL_GetError() + "): " + no_display_help;
        return nullptr;
    }
    // SDL falls back to its off-screen driver when there is no display. That suits hidden
    // windows (screenshots, tests); a game window nobody can see is refused, unless the
    // off-screen driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    // A variable that is set but empty counts as not asked.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool invisible_driver = driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (invisible_driver && !options.hidden && !(asked && *asked)) {
        error = no_display_help;
        return nullptr;
    }
    set_context_attributes(options.gles);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<RenderWindow> window(new RenderWindow());
    window->gles_ = options.gles;
    // Sizes below 1 are raised to 1, so a width of 0 asks for a window one unit wide.
    window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(options.width, 1), std::max(options.height, 1), flags);
    if (!window->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = std::string("cannot make an OpenGL ") + (options.gles ? "ES 3.0" : "3.3 core") +
                " context: " + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->window_, window->context_);
    // The interval applies to the current context, so this follows the make-current. Its result is
    // not checked: a driver that refuses vsync does not make open fail.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return window;
}

RenderWindow::~RenderWindow() {
    // The context goes before the window it was made for. Either may be null when open gave up
    // half way.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    // SDL's video stays up until the process ends: shutting it down unloads the GL driver
    // (which leak checkers then report as Mesa's lost memory), and the next window would only
    // load it again.
}

void RenderWindow::swap() { SDL_GL_SwapWindow(window_); }

glm::ivec2 RenderWindow::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 RenderWindow::window_size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

// Desktop full screen keeps the display's mode and resizes the window instead, so sizes read
// before the switch are out of date after it.
void RenderWindow::toggle_fullscreen() {
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

std::string RenderWindow::description() const {
    auto text = [](GLenum name) {
        // glGetString gives null on an error, and a std::string must not be built from null.
        const GLubyte* s = glGetString(name);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return text(GL_VERSION) + " / " + text(GL_RENDERER);
}

}  // namespace rg
