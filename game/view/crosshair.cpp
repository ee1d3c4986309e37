/*
 * Waking builds a one-colour box style, each update moves the gap held in `spread`, and on_gui
 * turns that gap and the scaled arm sizes into four boxes. The hide flag and `drawCrosshair` stop
 * only the drawing, so the gap goes on opening and closing behind them.
 */
#include "game/view/crosshair.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/ui_system.hpp"

namespace game {

void Crosshair::SetColor(Texture& texture, rg::Color color) {
    // Both sides are cast before multiplying, so the product is not computed in int; `assign` also
    // resizes the pixels to fit.
    texture.pixels.assign(static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height), color);
}

void Crosshair::awake() {
    crosshairColor = rg::Color::white();
    game_object().set_active(false);
    texture_ = Texture{};
    // Must follow the colour's reset to white and precede the style, which copies the first pixel
    // and so needs at least one.
    SetColor(texture_, crosshairColor);
    style_ = rg::GuiStyle{};
    style_.background = texture_.pixels.front();
}

void Crosshair::update() {
    const rg::Input& input = engine().input();
    const float dt = engine().time().delta_time();
    // With the defaults a 0.02 second frame opens the gap by 3 or closes it by 2.5, so the full
    // way from 20 to 60 takes about 0.27 seconds.
    if (input.mouse_button(rg::MouseButton::left) || input.key(rg::Key::w))
        spread.spread += spread.spreadPerSecond * dt * spreadFactor;
    else
        spread.spread += spread.decreasePerSecond * dt * -spreadFactor;
    // std::clamp requires minSpread not to exceed maxSpread.
    spread.spread = std::clamp(spread.spread, spread.minSpread, spread.maxSpread);
}

void Crosshair::on_gui() {
    if (engine().shared<Crosshair>().hideMe || !drawCrosshair) return;
    rg::UiSystem* ui = engine().system<rg::UiSystem>();
    if (!ui) return;
    rg::Gui& gui = ui->gui();
    // Sizes set from code skip the content limits; a zero divisor would be undefined.
    if (width < 1 || width > referenceWidth || height < 1 || height > referenceHeight) return;

    const int screen_w = static_cast<int>(gui.screen_width());
    const int screen_h = static_cast<int>(gui.screen_height());
    const int cx = screen_w / 2;
    const int cy = screen_h / 2;
    // Two integer divisions, each rounding down: on a 1920 × 1080 screen, 1600 / 3 = 533 and 1920
    // / 533 = 3, while 1200 / 20 = 60 and 1080 / 60 = 18.
    const int w = screen_w / (referenceWidth / width);
    const int h = screen_h / (referenceHeight / height);
    const float s = spread.spread;

    // The arms are laid out from the top-left corner, y down; the Gui's y runs up.
    auto arm = [&](float left, float top, float box_w, float box_h) {
        // A box is placed by its lower edge here: top 502 and height 18 on a 1080 high screen give
        // y = 560.
        gui.box({left, static_cast<float>(screen_h) - top - box_h, box_w, box_h}, style_);
    };
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    arm(static_cast<float>(cx - w / 2), static_cast<float>(cy) - (s + fh), fw, fh);  // top
    arm(static_cast<float>(cx - w / 2), static_cast<float>(cy) + s, fw, fh);         // bottom
    // The side arms swap thickness and length. With the sizes above and a gap of 20, this one
    // starts at x = 980 and the left one at 960 - 38 = 922, both 18 wide and 3 high.
    arm(static_cast<float>(cx) + s, static_cast<float>(cy - w / 2), fh, fw);         // right
    arm(static_cast<float>(cx) - (s + fh), static_cast<float>(cy - w / 2), fh, fw);  // left
}

void Crosshair::describe(rg::TypeBuilder<Crosshair>& t) {
    t.field("drawCrosshair", &Crosshair::drawCrosshair);
    t.field("crosshairColor", &Crosshair::crosshairColor).doc("replaced by white at wake");
    t.field("width", &Crosshair::width).range(1, referenceWidth).units("reference pixels");
    t.field("height", &Crosshair::height).range(1, referenceHeight).units("reference pixels");
    // Two member pointers reach into the nested struct, so its values are registered as plain
    // fields of the crosshair.
    t.field("spread", &Crosshair::spread, &spreading::spread).units("reference pixels");
    t.field("maxSpread", &Crosshair::spread, &spreading::maxSpread).units("reference pixels");
    t.field("minSpread", &Crosshair::spread, &spreading::minSpread).units("reference pixels");
    t.field("spreadPerSecond", &Crosshair::spread, &spreading::spreadPerSecond);
    t.field("decreasePerSecond", &Crosshair::spread, &spreading::decreasePerSecond);
}

}  // namespace game
