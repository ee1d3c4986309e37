/*
 * Carries a pooled clone from hand-out to return. Each hand-out opens a timed stay, which ends in
 * the same parking step whether the time runs out or the holder of the object gives it up early.
 */
#include "game/core/pooled_object.hpp"

#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/message_names.hpp"

namespace game {

void PooledObject::awake() { killed = false; }

void PooledObject::ActivatedPooledObj() {
    killed = false;
    // A recycled object still in use keeps its earlier timer: the pools hand it out again
    // without parking it first.
    if (game_object().active_in_hierarchy()) start_routine(routine::ReturnAfterLifeSpan, ReturnAfterLifeSpan());
}

rg::Routine PooledObject::ReturnAfterLifeSpan() {
    co_await wait(lifeSpan);
    // Checked after the wait, because the object may have been returned early in the meantime and
    // must not be parked twice.
    if (!killed) park();
}

void PooledObject::EarlyDestory() {
    park();
    killed = true;
}

void PooledObject::park() {
    rg::GameObject& object = game_object();
    // Without a holder the object stays under its current parent but is still switched off.
    if (poolHolder) object.transform().set_parent(&poolHolder->transform());
    object.set_active(false);
}

void PooledObject::describe(rg::TypeBuilder<PooledObject>& t) {
    t.field("lifeSpan", &PooledObject::lifeSpan).units("seconds").min(0);
    t.field("killed", &PooledObject::killed);
    t.field("poolHolder", &PooledObject::poolHolder);
    t.method("ActivatedPooledObj", &PooledObject::ActivatedPooledObj);
    t.method("EarlyDestory", &PooledObject::EarlyDestory);
    t.routine(routine::ReturnAfterLifeSpan, &PooledObject::ReturnAfterLifeSpan);
}

}  // namespace game
