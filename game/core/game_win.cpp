/*
 * Plays the farewell scene as two routines that start() launches together and that never wait for
 * each other. One steps through the text lines; the other waits on the music's length, sets off
 * the waves and loads scene 0, which decides when the scene ends.
 */
#include "game/core/game_win.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/random/random.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/ui/text.hpp"
#include "game/core/anim_params.hpp"
#include "game/core/message_names.hpp"

namespace game {

void GameWin::start() {
    if (guiText) guiText->text.clear();
    if (music && music->is_active_and_enabled()) music->play();
    start_routine(routine::LineRoutine, LineRoutine());
    start_routine(routine::FarewellRoutine, FarewellRoutine());
}

// Lines change at fixed steps: three lines at 7 s appear at 0, 7 and 14 s. Nothing clears the text
// afterwards, so the last line stays. Without guiText the waits still run.
rg::Routine GameWin::LineRoutine() {
    for (const std::string& line : byeScript) {
        if (guiText) guiText->text = line;
        co_await wait(textTime);
    }
}

// Prefers the clip already held by the source and otherwise looks its asset up in the audio
// library. Each missing piece or failed load gives 0, which FarewellRoutine turns into waving at
// once.
double GameWin::music_length() const {
    rg::AudioSource* source = music.get();
    if (!source) return 0.0;
    if (source->clip.clip) return source->clip.clip->length();
    if (source->clip.asset.empty()) return 0.0;
    auto* audio = engine().system<rg::AudioSystem>();
    if (!audio) return 0.0;
    rg::AudioClipResult loaded = audio->library().clip(source->clip.asset);
    return loaded.ok() ? loaded.clip->length() : 0.0;
}

rg::Routine GameWin::FarewellRoutine() {
    // A 60 s clip gives 54.2 s; no music gives -5.8, and the wait is skipped.
    byeTime = music_length() - musicTailBeforeWave;
    if (byeTime > 0.0) co_await wait(byeTime);
    for (const auto& animator : animators) {
        if (animator && animator->is_active_and_enabled()) animator->set_trigger(anim_params::Wave);
        // The gap also follows empty or inactive entries and the last one, so ten entries take 1.0
        // to 1.4 s before waveTime begins.
        co_await wait(engine().random().range(minWaveGap, maxWaveGap));
    }
    co_await wait(waveTime);
    if (auto* scenes = engine().system<rg::SceneManager>()) scenes->load(0);
}

void GameWin::describe(rg::TypeBuilder<GameWin>& t) {
    t.field("guiText", &GameWin::guiText);
    t.field("byeScript", &GameWin::byeScript);
    t.field("textTime", &GameWin::textTime).units("seconds").min(0);
    t.field("music", &GameWin::music);
    t.field("animators", &GameWin::animators);
    t.field("waveTime", &GameWin::waveTime).units("seconds").min(0);
    t.routine(routine::LineRoutine, &GameWin::LineRoutine);
    t.routine(routine::FarewellRoutine, &GameWin::FarewellRoutine);
}

}  // namespace game
