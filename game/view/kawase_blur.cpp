/*
 * Passes the class-wide blur values to the renderer as named floats. ProcessOffline fills its
 * request through the same set_parameters that overrides the scope effect's, so both get the same
 * limits.
 */
#include "game/view/kawase_blur.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/engine.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render/render_system.hpp"
#include "engine/view/screen.hpp"
#include "engine/view/image_effect.hpp"

namespace game {

void KawaseBlur::set_parameters(rg::ImageEffect& effect) {
    const Shared& values = engine().shared<KawaseBlur>();
    effect.floats["_BlurSpread"] = values.BlurSpread;
    // A negative count becomes 0 further passes, and a Downsample of 0 becomes 1, as it divides
    // the picture's size.
    effect.floats["_Iterations"] = static_cast<float>(std::max(values.Iterations, 0));
    effect.floats["_Downsample"] = static_cast<float>(std::max(values.Downsample, 1));
}

void KawaseBlur::ProcessOffline(const std::string& source, const std::string& destination) {
    rg::RenderSystem* render = engine().system<rg::RenderSystem>();
    if (!render || !rg::image_effect_shader_known(ImageShader)) return;
    rg::OfflineEffect request;
    request.effect.name = ImageShader;
    // The values are copied into the request now, so a later zoom step does not alter it.
    set_parameters(request.effect);
    request.source = source;
    request.destination = destination;
    const rg::Screen& screen = engine().shared<rg::Screen>();
    request.width = static_cast<int>(screen.pixel_width());
    request.height = static_cast<int>(screen.pixel_height());
    // The request is moved from here, so it must not be used afterwards.
    render->process_offline(std::move(request));
}

void KawaseBlur::describe(rg::TypeBuilder<KawaseBlur>& t) {
    t.field("ImageShader", &KawaseBlur::ImageShader).doc("the renderer's blur shader, \"KawaseBlur\"");
}

}  // namespace game
