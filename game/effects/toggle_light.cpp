/*
 * Flips a stored on/off state on a key press and applies it to a game object's active flag.
 */
#include "game/effects/toggle_light.hpp"

#include "engine/core/engine.hpp"
#include "engine/input/input.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"

namespace game {

void toggleLight::update() {
    if (!engine().input().key_down(rg::Key::return_key)) return;
    // The state is kept here, not read back from the object, and flips even when playerLight is
    // unset.
    lightOn = !lightOn;
    if (playerLight) playerLight->set_active(lightOn);
}

void toggleLight::describe(rg::TypeBuilder<toggleLight>& t) {
    t.field("playerLight", &toggleLight::playerLight);
    t.field("lightOn", &toggleLight::lightOn);
}

}  // namespace game
