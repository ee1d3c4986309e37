/*
 * One routine, begun in `start`, chains pauses and two fades with co_await, so each step begins
 * after the one before has finished. The fades write the alpha of a canvas group looked up once;
 * without a group only the timing remains.
 */
#include "game/ui/show_temp_message_ui.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/canvas_group.hpp"

namespace game {

void ShowTempMessageUI::start() {
    group_ = game_object().get<rg::CanvasGroup>();
    start_routine(Sequence());
}

rg::Routine ShowTempMessageUI::Sequence() {
    engine().log().info("StartSequence");
    co_await wait(0.5);
    engine().log().info("StartSequence FadeIn");
    co_await Fade(0.0f, 1.0f);
    co_await wait(1.0);
    co_await Fade(1.0f, 0.0f);
    co_await wait(0.5);
    game_object().set_active(false);
}

rg::Routine ShowTempMessageUI::Fade(float from, float to) {
    // The end value is never written: the alpha keeps the last step taken below fadeOutTime.
    for (float t = 0.1f; t < fadeOutTime; t += 2.0f * engine().time().delta_time()) {
        if (group_) group_->alpha = from + (to - from) * std::min(1.0f, t / fadeOutTime);
        co_await next_frame();
    }
}

void ShowTempMessageUI::describe(rg::TypeBuilder<ShowTempMessageUI>& t) {
    t.field("fadeOutTime", &ShowTempMessageUI::fadeOutTime).units("seconds");
}

}  // namespace game
