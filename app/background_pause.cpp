/*
 * Turns two window states into one pause and acts only when the combined result changes.
 */
#include "app/background_pause.hpp"

#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/time/time.hpp"

namespace rg::app {

void BackgroundPause::set_focused(bool focused) {
    focused_ = focused;
    update();
}

void BackgroundPause::set_minimised(bool minimised) {
    minimised_ = minimised;
    update();
}

void BackgroundPause::update() {
    bool background = !focused_ || minimised_;
    // Losing focus and then being minimised is one pause: a second save would store the stopped
    // time scale 0 and the silenced sound, and coming back would restore those.
    if (background == paused_) return;
    paused_ = background;
    AudioSystem* audio = engine_.system<AudioSystem>();
    if (background) {
        saved_time_scale_ = engine_.time().time_scale();
        engine_.time().set_time_scale(0.0f);
        if (audio) {
            saved_sound_paused_ = audio->paused();
            audio->set_paused(true);
        }
    } else {
        engine_.time().set_time_scale(saved_time_scale_);
        if (audio) audio->set_paused(saved_sound_paused_);
    }
}

}  // namespace rg::app
