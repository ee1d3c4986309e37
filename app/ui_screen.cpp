/*
 * Passes the shared Screen's pixel size to the interface at each call; without a UiSystem it does
 * nothing.
 */
#include "app/ui_screen.hpp"

#include "engine/core/engine.hpp"
#include "engine/ui/ui_system.hpp"
#include "engine/view/screen.hpp"

namespace rg::app {

void match_ui_to_screen(Engine& engine) {
    UiSystem* ui = engine.system<UiSystem>();
    if (!ui) return;
    const Screen& screen = engine.shared<Screen>();
    ui->set_screen_size(screen.pixel_width(), screen.pixel_height());
}

}  // namespace rg::app
