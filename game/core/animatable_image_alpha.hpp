#pragma once
// AnimatableImageAlpha: lets clips animate the colour alpha of an interface Image, as the
// curve property "Image.alpha" (0 transparent, 1 opaque). Put it on any object of a scene whose
// clips fade an image (the "Fade Sequence" does); when it wakes it registers the property with
// the engine's animatable floats, once per engine.

#include "engine/object/behaviour.hpp"

namespace rg {
class Engine;
}

namespace game {

class AnimatableImageAlpha : public rg::Behaviour {
public:
    void awake() override;
    /// Registers "Image.alpha" (safe to call again: it replaces the same accessors).
    static void register_property(rg::Engine& engine);
};

}  // namespace game
