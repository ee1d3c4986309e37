/*
 * Hides its children on waking and shows them again from a timed routine.
 */
#include "game/waves/delayed_wave_start.hpp"

#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/waves/child_activation.hpp"
#include "game/waves/message_names.hpp"

namespace game {

void DelayedWaveStart::awake() {
    // Done in awake() rather than start(), so that EnemyWave::start() finds these agents already
    // inactive when it takes its count.
    set_children_active(game_object(), false);
    start_routine(routine::ReleaseChildren, ReleaseChildren());
}

rg::Routine DelayedWaveStart::ReleaseChildren() {
    co_await wait(delaySeconds);
    set_children_active(game_object(), true);
}

void DelayedWaveStart::describe(rg::TypeBuilder<DelayedWaveStart>& t) {
    t.field("delaySeconds", &DelayedWaveStart::delaySeconds).units("seconds").min(0);
}

}  // namespace game
