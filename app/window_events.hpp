#pragma once
// The window's SDL events, once per frame: resizes update the engine's Screen, focus and
// minimising drive the background pause, F11 / Alt+Enter toggle full screen, F3 the debug
// overlay, and everything else goes to the engine's Input through the SDL translation.

#include "engine/input/sdl_input.hpp"

namespace rg {
class Engine;
class Input;
class RenderSystem;
class RenderWindow;
}  // namespace rg

namespace rg::app {

class BackgroundPause;

class WindowEvents {
public:
    /// `pause` may be null (screenshot runs never pause).
    WindowEvents(Engine& engine, RenderWindow& window, BackgroundPause* pause);

    /// Drains SDL's queue; `input` receives the translated events (null: they are dropped,
    /// as when a script drives the input).
    void pump(Input* input);
    /// Writes the drawable size and the display's DPI to the engine's Screen.
    void update_screen();

private:
    Engine& engine_;
    RenderWindow& window_;
    BackgroundPause* pause_;
    SdlFingerIds fingers_;
};

}  // namespace rg::app
