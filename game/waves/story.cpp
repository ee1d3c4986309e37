/*
 * Times two pieces of level storytelling with routines: a spoken briefing and an on-screen radio
 * message. Each component's start launches a routine that waits and then acts, so nothing here
 * runs per frame. The briefing depends on a flag shared through the engine, while the message uses
 * only its own fields.
 */
#include "game/waves/story.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/waves/enemy_wave_manager.hpp"
#include "game/waves/message_names.hpp"

namespace game {

void StoryTeller::start() {
    // A wave index of 2 or more skips the briefing and leaves firstRun as it was.
    if (engine().shared<StoryTeller>().firstRun && engine().shared<EnemyWaveManager>().waveIndex() <= 1)
        start_routine(routine::Briefing, Briefing());
}

rg::Routine StoryTeller::Briefing() {
    co_await wait(startDelay);
    if (audioSource) audioSource->play();
    // Cleared only after the delay, and even when no audioSource is set, so a missing source still
    // uses up the briefing.
    engine().shared<StoryTeller>().firstRun = false;
}

void StoryTeller::describe(rg::TypeBuilder<StoryTeller>& t) {
    t.field("audioSource", &StoryTeller::audioSource);
    t.field("startDelay", &StoryTeller::startDelay).units("seconds").min(0);
}

void StoryTextController::set_visible(bool visible) {
    if (text) text->set_enabled(visible);
    if (radioImg) radioImg->set_enabled(visible);
}

void StoryTextController::start() {
    text = game_object().get<rg::Text>();
    // The text has to be looked up first, or this call could not hide it. With the default times
    // the message is then visible from 2 s to 5 s after start.
    set_visible(false);
    start_routine(routine::ShowMessage, ShowMessage());
}

rg::Routine StoryTextController::ShowMessage() {
    co_await wait(delaySeconds);
    set_visible(true);
    co_await wait(showTime);
    set_visible(false);
}

void StoryTextController::describe(rg::TypeBuilder<StoryTextController>& t) {
    t.field("radioImg", &StoryTextController::radioImg);
    t.field("delaySeconds", &StoryTextController::delaySeconds).units("seconds").min(0);
    t.field("showTime", &StoryTextController::showTime).units("seconds").min(0);
}

}  // namespace game
