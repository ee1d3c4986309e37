/*
 * Three independent scene switches that share no state. SendMessageOnActive and HideNotiOS do
 * their work once in start(). effectPlayVolume runs on: its trigger callbacks set a flag, and
 * update() reads that flag before it looks at the space key.
 */
#include "game/effects/level_start_triggers.hpp"

#include "engine/core/engine.hpp"
#include "engine/core/messages.hpp"
#include "engine/input/input.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/render_data/particle_system.hpp"
#include "engine/view/device.hpp"

namespace game {

// --- SendMessageOnActive ---

void SendMessageOnActive::start() {
    // The target is looked up once, when start() runs, and is not kept; an object that gets the
    // tag later receives no message.
    if (rg::GameObject* target = engine().world().find_with_tag(triggeredObjectTag))
        rg::send_message(*target, triggerFunction);
}

void SendMessageOnActive::describe(rg::TypeBuilder<SendMessageOnActive>& t) {
    t.field("triggeredObjectTag", &SendMessageOnActive::triggeredObjectTag);
    t.field("triggerFunction", &SendMessageOnActive::triggerFunction).doc("by-name message sent at level start");
}

// --- effectPlayVolume ---

void effectPlayVolume::update() {
    // The cheap flag comes first, so the input is not even queried while the volume is unarmed.
    if (!armed || !engine().input().key_down(rg::Key::space) || !effectToPlay) return;
    // play() carries on a system already emitting; stopping and clearing it first makes every
    // press start the effect over from its first particle.
    if (effectToPlay->is_playing()) effectToPlay->stop_and_clear();
    effectToPlay->play();
}

void effectPlayVolume::on_trigger_enter(rg::Collider&) { armed = true; }

void effectPlayVolume::on_trigger_exit(rg::Collider&) { armed = false; }

void effectPlayVolume::describe(rg::TypeBuilder<effectPlayVolume>& t) {
    t.field("effectToPlay", &effectPlayVolume::effectToPlay);
    // armed is registered next to the effect although the trigger callbacks are what write it
    // during play.
    t.field("armed", &effectPlayVolume::armed);
}

// --- HideNotiOS ---

void HideNotiOS::start() {
    if (engine().shared<rg::Device>().platform != keptOn) game_object().set_active(false);
}

void HideNotiOS::describe(rg::TypeBuilder<HideNotiOS>&) {}

}  // namespace game
