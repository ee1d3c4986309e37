#pragma once
// The interface's screen is the engine's Screen: the window's drawable pixels (or a headless
// run's --size, or a replay's recorded sizes). Pointer and touch positions arrive in those
// pixels, from SDL and from input scripts alike, so the interface lays out and hit-tests in them
// too; left at its own default of 1280 x 720 it would be drawn stretched and miss every click on
// any other size.

namespace rg {
class Engine;
}

namespace rg::app {

/// Copies the engine's Screen size into the UiSystem. Called by the run loop at the start of
/// every frame, after the frame's screen size is known and before the interface routes input.
void match_ui_to_screen(Engine& engine);

}  // namespace rg::app
