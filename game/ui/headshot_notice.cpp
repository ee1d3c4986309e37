/*
 * Shows an object when a headshot kill arrives and counts a timer down in each update until the
 * object is hidden again.
 */
#include "game/ui/headshot_notice.hpp"

#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "game/core/level_event_types.hpp"
#include "game/core/level_events.hpp"

namespace game {

void HeadshotNotice::awake() {
    if (notice) notice->set_active(false);
    engine().shared<LevelEvents>().subscribe<EnemyKilled>(*this, [this](const EnemyKilled& kill) {
        if (!kill.wasHeadshot || !notice) return;
        notice->set_active(true);
        left_ = showSeconds;
    });
}

void HeadshotNotice::update() {
    // A timer at or below 0 means no countdown is running, so the hide below happens once, in the
    // frame that crosses zero.
    if (left_ <= 0.0f) return;
    left_ -= engine().time().delta_time();
    if (left_ <= 0.0f && notice) notice->set_active(false);
}

void HeadshotNotice::describe(rg::TypeBuilder<HeadshotNotice>& t) {
    t.field("notice", &HeadshotNotice::notice);
    t.field("showSeconds", &HeadshotNotice::showSeconds).units("seconds");
}

}  // namespace game
