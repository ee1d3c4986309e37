#pragma once
/// NightVision: the scope camera's night-vision picture, switched by SniperScope. Each
/// rendered image gets the fields below as the shader parameters named beside them and a new
/// "_NoiseRandomOffset" from 0.1 to 0.4; the renderer runs pass 0 (ramp, tint, noise), pass 1
/// (vignette), a plain copy, pass 3 (lens distortion), then a copy through a texture of the
/// screen size / DownsampleRate.

#include <string>

#include "engine/math/color.hpp"
#include "game/view/scope_image_effect.hpp"

namespace rg {
template <class T>
class TypeBuilder;
}

namespace game {

class NightVision : public ScopeImageEffect {
public:
    std::string RampTex;                 ///< "_RampTex": colour by brightness, left to right
    float Exposure = 3.0f;               ///< "_Intensity"
    rg::Color MainColor = rg::Color::white();  ///< "_MainTint"
    float NoiseIntensity = 0.7f;         ///< "_NoiseIntensity"
    float VignetteRadius = 0.41f;        ///< "_VignetteRadius"
    float VignetteSoftness = 0.03f;      ///< "_VignetteSoftness"
    float DistortionCoeff = -0.15f;      ///< "_DistortionCoeff"
    float CubicDistortionCoeff = 0.5f;   ///< "_CubicDistortionCoeff"
    int DownsampleRate = 1;              ///< size divisor of the last copy ("_DownsampleRate")

    static void describe(rg::TypeBuilder<NightVision>& t);

protected:
    void set_parameters(rg::ImageEffect& effect) override;
};

}  // namespace game
