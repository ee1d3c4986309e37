/*
 * The preference is read once and pushed into the slider, then a subscription carries slider
 * changes back to the same key. The order inside `start` matters: read, set, subscribe.
 */
#include "game/view/change_sensitivity.hpp"

#include "engine/core/engine.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/slider.hpp"
#include "game/core/pref_keys.hpp"
#include "game/view/default_sensitivity.hpp"

namespace game {

void ChangeSensitivity::start() {
    const float fallback = engine().shared<DefaultSensitivity>().defaultSensitivity();
    sensitivity = engine().prefs().get_float(pref_keys::Sensitivity, fallback);
    rg::Slider* bound = slider.get();
    // Without a slider the stored value is still read into `sensitivity`, but nothing is listened
    // to.
    if (!bound) return;
    bound->set_value(sensitivity);
    // Subscribed only now, so setting the slider above does not store the value again.
    bound->on_value_changed.subscribe(*this, [this](float) { ChangedSensitivity(); });
}

// Reads the slider itself, not the callback's argument, so it can also be called by its registered
// name. `sensitivity` keeps the value from level start.
void ChangeSensitivity::ChangedSensitivity() {
    if (rg::Slider* bound = slider.get()) engine().prefs().set_float(pref_keys::Sensitivity, bound->value());
}

void ChangeSensitivity::describe(rg::TypeBuilder<ChangeSensitivity>& t) {
    t.field("slider", &ChangeSensitivity::slider).doc("settings slider bound to the stored \"Sensitivity\"");
    t.method("ChangedSensitivity", &ChangeSensitivity::ChangedSensitivity);
}

}  // namespace game
