#pragma once
/// ScreenFade: a colour laid over the whole picture, as a class-wide value
/// (`engine.shared<ScreenFade>()`). The game's fade objects animate `alpha` (0 → 1 to fade out,
/// 1 → 0 to fade in); the renderer reads it once per rendered frame and draws it last, over the
/// 3-D scene, its image effects and the HUD, so alpha 1 shows nothing but `colour`. Headless
/// runs keep the value (game logic may read it back) and draw nothing. It survives scene loads:
/// a fade out in one scene can be faded in by the next.

#include "engine/math/color.hpp"

namespace rg {

struct ScreenFade {
    /// The fade's colour; its own alpha is ignored (only `alpha` below counts).
    Color colour = Color::black();
    /// Coverage [Limit: 0 to 1; values outside are clamped when drawn]: 0 invisible, 1 opaque.
    float alpha = 0.0f;

    /// `alpha` clamped into [0, 1] (NaN reads as 0).
    float clamped_alpha() const { return alpha > 0.0f ? (alpha < 1.0f ? alpha : 1.0f) : 0.0f; }
};

}  // namespace rg
