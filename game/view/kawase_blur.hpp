#pragma once
/// KawaseBlur: the scope camera's blur, whose strength follows the zoom. Each rendered image is
/// drawn at (width / Downsample, height / Downsample) with "_BlurSpread", then drawn again
/// `Iterations` times with "_Iteration" = 0, 1, ... (the renderer runs the passes; see
/// engine/render/gl/gl_image_effects.cpp). The three values are class-wide and SniperScope
/// moves BlurSpread and Iterations with each zoom step. ProcessOffline blurs a given picture
/// the same way, outside the camera's images.

#include <string>

#include "game/view/scope_image_effect.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}

namespace game {

class KawaseBlur : public ScopeImageEffect {
public:
    /// Class-wide values (`engine.shared<KawaseBlur>()`), kept across level loads.
    struct Shared {
        float BlurSpread = 0.0f;  ///< texels added to the sample offset per pass
        int Iterations = 0;       ///< passes after the first
        int Downsample = 1;       ///< divisor of the working size [Limit: 1 or more]
    };

    /// Blurs `source` (an image asset, or "rendertarget:<name>" for a camera's picture) into the
    /// render texture `destination` (shown by "rendertarget:<destination>") as each rendered
    /// image is blurred: at screen size, with the class-wide values as they are now, at the
    /// next drawn frame. Does nothing when `ImageShader` names no shader the renderer has, or
    /// when nothing is drawn (headless). Any caller on the main thread.
    void ProcessOffline(const std::string& source, const std::string& destination);

    static void describe(rg::TypeBuilder<KawaseBlur>& t);

protected:
    void set_parameters(rg::ImageEffect& effect) override;
};

}  // namespace game
