/*
 * Waking hands the engine to a static registration step, which gives the shared FloatProperties a
 * getter and setter that work directly on the image's colour alpha, unclamped.
 */
#include "game/core/animatable_image_alpha.hpp"

#include "engine/anim/float_properties.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/image.hpp"

namespace game {

void AnimatableImageAlpha::awake() { register_property(engine()); }

void AnimatableImageAlpha::register_property(rg::Engine& engine) {
    engine.shared<rg::FloatProperties>().add<rg::Image>(
        "Image", "alpha", [](const rg::Image& image) { return image.color.a; },
        [](rg::Image& image, float alpha) { image.color.a = alpha; });
}

}  // namespace game
