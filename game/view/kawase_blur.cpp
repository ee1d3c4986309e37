#include "game/view/kawase_blur.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/view/image_effect.hpp"

namespace game {

void KawaseBlur::set_parameters(rg::ImageEffect& effect) {
    const Shared& values = engine().shared<KawaseBlur>();
    effect.floats["_BlurSpread"] = values.BlurSpread;
    effect.floats["_Iterations"] = static_cast<float>(std::max(values.Iterations, 0));
    effect.floats["_Downsample"] = static_cast<float>(std::max(values.Downsample, 1));
}

void KawaseBlur::describe(rg::TypeBuilder<KawaseBlur>& t) {
    t.field("ImageShader", &KawaseBlur::ImageShader).doc("the renderer's blur shader, \"KawaseBlur\"");
}

}  // namespace game
