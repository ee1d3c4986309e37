/*
 * Copies this behaviour's fields into the shader parameters of the camera's effect entry. The base
 * class calls set_parameters from its late_update while the effect is supported, so a changed
 * field reaches the shader without further calls.
 */
#include "game/view/night_vision.hpp"

#include "engine/core/engine.hpp"
#include "engine/random/random.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/view/image_effect.hpp"

namespace game {

void NightVision::set_parameters(rg::ImageEffect& effect) {
    // With no ramp named, the entry keeps whatever texture it already had.
    if (!RampTex.empty()) effect.textures["_RampTex"] = RampTex;
    effect.floats["_Intensity"] = Exposure;
    effect.colours["_MainTint"] = MainColor;
    effect.floats["_NoiseIntensity"] = NoiseIntensity;
    effect.floats["_VignetteRadius"] = VignetteRadius;
    effect.floats["_VignetteSoftness"] = VignetteSoftness;
    effect.floats["_DistortionCoeff"] = DistortionCoeff;
    effect.floats["_CubicDistortionCoeff"] = CubicDistortionCoeff;
    // The rate divides the screen size, so 0 and negative values are sent as 1.
    effect.floats["_DownsampleRate"] = static_cast<float>(DownsampleRate < 1 ? 1 : DownsampleRate);
    // Drawn again on each call, which keeps the noise from standing still.
    effect.floats["_NoiseRandomOffset"] = engine().random().range(0.1f, 0.4f);
}

void NightVision::describe(rg::TypeBuilder<NightVision>& t) {
    t.field("ImageShader", &NightVision::ImageShader).doc("the renderer's night-vision shader, \"NightVision\"");
    t.field("RampTex", &NightVision::RampTex).doc("image asset: colour by brightness");
    t.field("Exposure", &NightVision::Exposure);
    t.field("MainColor", &NightVision::MainColor);
    t.field("NoiseIntensity", &NightVision::NoiseIntensity).min(0);
    t.field("DistortionCoeff", &NightVision::DistortionCoeff);
    t.field("CubicDistortionCoeff", &NightVision::CubicDistortionCoeff);
}

}  // namespace game
