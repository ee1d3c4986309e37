/*
 * Keeps its children inactive until the watched objects are gone. update tests the list once per
 * kCheckInterval, and when it passes activates the children and sets waveEnabled, which ends the
 * polling.
 */
#include "game/waves/show_when_killed.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "game/waves/child_activation.hpp"

namespace game {

void ShowWhenKilled::start() { set_children_active(game_object(), false); }

void ShowWhenKilled::update() {
    if (waveEnabled) return;
    timer += engine().time().delta_time();
    if (timer < kCheckInterval) return;
    timer = 0.0f;
    bool all_gone = std::all_of(watchedObjects.begin(), watchedObjects.end(), [](const rg::Ref<rg::GameObject>& o) {
        // An empty reference counts as gone, and so does an object inactive through a parent. An
        // empty list passes at the first check.
        return !o || !o->active_in_hierarchy();
    });
    if (!all_gone) return;
    waveEnabled = true;
    set_children_active(game_object(), true);
}

void ShowWhenKilled::describe(rg::TypeBuilder<ShowWhenKilled>& t) {
    t.field("watchedObjects", &ShowWhenKilled::watchedObjects);
}

}  // namespace game
