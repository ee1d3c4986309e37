/*
 * Ties an entry in the camera's effect list to the life of a behaviour. start switches off an
 * unsupported effect, late_update fetches the entry and lets the derived class fill it, and
 * on_disable takes it out again.
 */
#include "game/view/scope_image_effect.hpp"

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/view/camera.hpp"
#include "engine/view/device.hpp"
#include "engine/view/image_effect.hpp"

namespace game {

bool ScopeImageEffect::supported() const {
    return engine().shared<rg::Device>().supports_image_effects && !ImageShader.empty() &&
           rg::image_effect_shader_known(ImageShader);
}

void ScopeImageEffect::start() {
    if (!supported()) set_enabled(false);
}

void ScopeImageEffect::on_disable() {
    // material never makes an entry for an empty name, so there is none to remove.
    if (ImageShader.empty()) return;
    if (rg::Camera* camera = game_object().get<rg::Camera>()) camera->remove_effect(ImageShader);
}

rg::ImageEffect* ScopeImageEffect::material() {
    rg::Camera* camera = game_object().get<rg::Camera>();
    if (!camera || ImageShader.empty()) return nullptr;
    return &camera->add_effect(ImageShader);
}

void ScopeImageEffect::late_update() {
    // Support is tested again here, so enabling the behaviour after start adds no entry for an
    // unknown shader.
    if (!started() || !supported()) return;
    if (rg::ImageEffect* effect = material()) set_parameters(*effect);
}

}  // namespace game
