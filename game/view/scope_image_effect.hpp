#pragma once
/// ScopeImageEffect: what the scope's two image effects share. The effect's "material" is an
/// entry in the camera's image-effect list under the name `ImageShader`; it is made on first
/// use, never saved with the scene, and removed whenever the behaviour is disabled. When the
/// level starts the behaviour disables itself if the device cannot run image effects, if
/// `ImageShader` is empty, or if the renderer has no shader of that name.

#include <string>

#include "engine/object/behaviour.hpp"

namespace rg {
class Camera;
struct ImageEffect;
}  // namespace rg

namespace game {

class ScopeImageEffect : public rg::Behaviour {
public:
    std::string ImageShader;  ///< the renderer's shader for this effect, e.g. "KawaseBlur"

    void start() override;
    void on_disable() override;
    /// Puts this frame's parameters on the camera's effect (made on first use).
    void late_update() override;

protected:
    /// Sets this frame's parameters on the effect.
    virtual void set_parameters(rg::ImageEffect& effect) = 0;
    /// The camera's effect entry, made on first use; nullptr without a camera on the object.
    rg::ImageEffect* material();

private:
    bool supported() const;
};

}  // namespace game
