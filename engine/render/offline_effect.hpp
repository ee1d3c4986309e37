#pragma once
/// OfflineEffect: one image effect run on a texture outside any camera's view (a blur of a
/// picture ahead of showing it), queued with RenderSystem::process_offline and drawn at the
/// next rendered frame, after the cameras that draw into render textures and before the main
/// camera's view.

#include <string>

#include "engine/view/image_effect.hpp"

namespace rg {

struct OfflineEffect {
    /// The effect with its parameters, as a camera's effect list holds it ("KawaseBlur", ...).
    ImageEffect effect;
    /// What it reads: an image asset name, or "rendertarget:<name>" for a camera's picture.
    /// Nothing is drawn while a named render texture has no picture yet.
    std::string source;
    /// The render texture it writes, shown by materials and sprites naming
    /// "rendertarget:<destination>"; made (or resized) as needed. [Limit: not empty, and not
    /// a name a camera draws into, or that camera's picture is overwritten.]
    std::string destination;
    int width = 512;   ///< pixels of `destination` [Limit: 1 to 4096; clamped]
    int height = 512;  ///< pixels of `destination` [Limit: 1 to 4096; clamped]
};

}  // namespace rg
