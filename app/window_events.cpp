/*
 * Drains SDL's event queue and shares it out: size changes update the shared Screen, focus and
 * minimise changes go to the background pause, and two shortcuts act on the window and the debug
 * overlay. What is left is translated and applied to the game's input, if the caller gave one.
 */
#include "app/window_events.hpp"

#include <SDL.h>

#include "app/background_pause.hpp"
#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render_system.hpp"
#include "engine/render/render_window.hpp"
#include "engine/view/screen.hpp"

namespace rg::app {

// Fills in the Screen at once, so its size is known before any event arrives. With a null `pause`,
// focus and minimise events change nothing.
WindowEvents::WindowEvents(Engine& engine, RenderWindow& window, BackgroundPause* pause)
    : engine_(engine), window_(window), pause_(pause) {
    update_screen();
}

void WindowEvents::update_screen() {
    glm::ivec2 pixels = window_.drawable_size();
    Screen& screen = engine_.shared<Screen>();
    screen.width = pixels.x;
    screen.height = pixels.y;
    float ddpi = 0.0f;
    int display = SDL_GetWindowDisplayIndex(window_.sdl_window());
    // The dpi is 0 when SDL cannot tell the display or its density.
    screen.dpi = display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 ? ddpi : 0.0f;
}

void WindowEvents::pump(Input* input) {
    SdlScreen sizes{glm::vec2(window_.window_size()), glm::vec2(window_.drawable_size())};
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            switch (event.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                update_screen();
                // Taken again here so that later events in the same batch are translated with the
                // new sizes.
                sizes = {glm::vec2(window_.window_size()), glm::vec2(window_.drawable_size())};
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (pause_) pause_->set_focused(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (pause_) pause_->set_focused(true);
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                if (pause_) pause_->set_minimised(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                if (pause_) pause_->set_minimised(false);
                break;
            default: break;
            }
        }
        // Key repeats skip the shortcuts, so holding F11 toggles full screen once.
        if (event.type == SDL_KEYDOWN && !event.key.repeat) {
            SDL_Keycode key = event.key.keysym.sym;
            bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) {
                window_.toggle_fullscreen();
                // Keeps the key press from the game's input; its release is still translated.
                continue;
            }
            if (key == SDLK_F3) {
                if (auto* render = engine_.system<RenderSystem>()) render->set_debug_overlay(!render->debug_overlay());
                continue;
            }
        }
        // Without an input only a quit event goes further; the window events and shortcuts above
        // have already been handled.
        if (!input && event.type != SDL_QUIT) continue;
        if (auto translated = translate_sdl_event(event, sizes, fingers_)) {
            if (input)
                input->apply(*translated);
            else
                engine_.request_quit();  // a scripted run still closes with its window
        }
    }
}

}  // namespace rg::app
