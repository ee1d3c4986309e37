#pragma once
/// Crosshair: four arms around the screen centre, drawn each frame through the immediate-mode
/// Gui (engine/ui/gui.hpp). The gap between centre and arms opens while the left mouse button
/// or W is held (150 pixels a second with the defaults) and closes otherwise (125 a second),
/// between `minSpread` and `maxSpread`. The arms' sizes are given for a 1600 × 1200 reference
/// screen and scaled by integer division, so on narrow screens thin arms vanish (thickness 3
/// draws 0 below 533 pixels of width).
///
/// The whole crosshair hides while the class-wide `hideMe` is set (the pause menu, the weapon
/// unlock banner). Its object starts switched off at wake; the weapon controller shows it.

#include <vector>

#include "engine/math/color.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/ui/gui.hpp"
#include "game/view/crosshair_visibility.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}

namespace game {

class Crosshair : public rg::Behaviour {
public:
    using Shared = CrosshairVisibility;

    /// The gap between the centre and the arms, in reference pixels.
    struct spreading {
        float spread = 20.0f;            ///< current gap
        float maxSpread = 60.0f;
        float minSpread = 20.0f;
        float spreadPerSecond = 30.0f;   ///< opening rate, before the factor 5
        float decreasePerSecond = 25.0f; ///< closing rate, before the factor 5
    };
    /// A colour texture the arms are filled with (1 × 1 here).
    struct Texture {
        int width = 1;
        int height = 1;
        std::vector<rg::Color> pixels = std::vector<rg::Color>(1, rg::Color::clear());
    };

    static constexpr float spreadFactor = 5.0f;
    static constexpr int referenceWidth = 1600;
    static constexpr int referenceHeight = 1200;

    bool drawCrosshair = true;
    rg::Color crosshairColor = rg::Color::white();  ///< set to white at wake
    int width = 3;    ///< arm thickness on the reference screen [Limit: 1 to 1600]
    int height = 20;  ///< arm length on the reference screen [Limit: 1 to 1200]
    spreading spread;

    /// Fills every pixel of `texture` with `color`.
    static void SetColor(Texture& texture, rg::Color color);

    const Texture& texture() const { return texture_; }
    /// The box style the arms are drawn with: the texture as background.
    const rg::GuiStyle& style() const { return style_; }

    /// Makes the texture and the style in white and switches the object off.
    void awake() override;
    /// Opens or closes the gap by this frame's time.
    void update() override;
    /// Draws the four arms, unless hidden.
    void on_gui() override;

    static void describe(rg::TypeBuilder<Crosshair>& t);

private:
    Texture texture_;
    rg::GuiStyle style_;
};

}  // namespace game
