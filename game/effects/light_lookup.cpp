/*
 * Finds the Light beside an effect and warns when there is none, so callers need only test the
 * returned reference.
 */
#include "game/effects/light_lookup.hpp"

#include <string>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/behaviour.hpp"
#include "engine/object/game_object.hpp"
#include "engine/render_data/light.hpp"

namespace game {

rg::Ref<rg::Light> own_light(rg::Behaviour& effect, std::string_view type_name) {
    rg::Light* light = effect.game_object().get<rg::Light>();
    if (!light)
        effect.engine().log().warning(std::string(type_name) + " on \"" + effect.game_object().name() +
                                      "\" has no Light on its object; it does nothing");
    // With no Light this wraps a null pointer, which LightFlickering::start() tests before it
    // starts its routine.
    return rg::Ref<rg::Light>(light);
}

}  // namespace game
