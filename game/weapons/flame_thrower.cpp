/*
 * Drives a flame object alongside the shared trigger cycle. Pull and release switch the flame
 * directly, while update ticks the cycle that drains rounds, so the flame and the ammunition
 * change at separate points.
 */
#include "game/weapons/flame_thrower.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/time/time.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/game_manager.hpp"
#include "game/weapons/message_names.hpp"

namespace game {

void FlameThrower::start() {
    anim = game_object().get<rg::Animator>();
    // A missing flame is only logged: show_flame does nothing without it, and rounds still drain.
    if (!muzzleEffects) engine().log().error("FlameThrower on '" + game_object().name() + "': no muzzleEffects (flame) set");
    start_rounds();
}

void FlameThrower::update() { trigger_cycle(engine().time().delta_time()); }

void FlameThrower::PullTrigger() {
    activteTrigger = true;
    if (roundsInClip > 0) show_flame(true);
}

void FlameThrower::ReleaseTrigger() {
    activteTrigger = false;
    show_flame(false);
}

// The cycle lowers roundsInClip itself, so taking it here too would count the shot twice.
void FlameThrower::Fire() { --totalRounds; }

void FlameThrower::EmptyPull() {
    ClipWeapon::EmptyPull();
    show_flame(false);
}

void FlameThrower::ReloadClip() {
    engine().log().info("Reload Gun");
    if (reloading) return;
    reloading = true;
    // The refill ends within this call, so the next tick is not held up by reloading. With 25
    // rounds left and a clip of 10, it gives 10 and 15.
    UpdateRoundCount();
    reloading = false;
}

void FlameThrower::show_flame(bool shown) {
    if (rg::GameObject* flame = muzzleEffects.get()) flame->set_active(shown);
}

void FlameThrower::describe(rg::TypeBuilder<FlameThrower>& t) {
    describe_rounds(t);
    t.field("muzzleEffects", &FlameThrower::muzzleEffects);
    t.method("PullTrigger", &FlameThrower::PullTrigger);
    t.method("ReleaseTrigger", &FlameThrower::ReleaseTrigger);
}

}  // namespace game
