#include "game/weapons/clip_weapon.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "game/core/game_manager.hpp"
#include "game/weapons/message_names.hpp"

namespace game {

void ClipWeapon::UpdateRoundCount() {
    roundsInClip = std::min(totalRounds, roundsPerClip);
    roundsInExcess = totalRounds - roundsInClip;
}

void ClipWeapon::start_rounds() {
    gm = GameManager::GetStaticGameManager(engine());
    UpdateRoundCount();
    lastFire = 0.0f;
    activteTrigger = false;
    reloading = false;
}

void ClipWeapon::trigger_cycle(float elapsed) {
    if (activteTrigger && lastFire > fireRate && !reloading) {
        if (roundsInClip <= 0) {
            EmptyPull();
        } else {
            Fire();
            --roundsInClip;
            if (roundsInClip <= 0 && totalRounds > 0) ReloadClip();
        }
        lastFire = 0.0f;
    }
    activteTrigger = false;
    lastFire += elapsed;
}

void ClipWeapon::EmptyPull() {
    if (GameManager* manager = gm.get()) PlayTemporarySound(manager->emptyClipFX, SoundGroup());
}

void ClipWeapon::PlayTemporarySound(rg::AudioClipRef& clip, const rg::MixerGroupRef* group) {
    if (!clip.set()) return;
    const float length = ClipLength(clip);
    auto& source = game_object().add<rg::AudioSource>();
    source.play_on_awake = false;
    if (group) source.output = *group;
    source.clip = clip;
    source.play();
    (void)length;
    start_routine(routine::DestoryAudioAfterPlay, DestoryAudioAfterPlay(&source));
}

rg::Routine ClipWeapon::DestoryAudioAfterPlay(rg::AudioSource* source) {
    rg::Ref<rg::AudioSource> kept(source);
    const float seconds = kept ? ClipLength(kept->clip) : 0.0f;
    co_await wait(seconds);
    if (rg::AudioSource* s = kept.get()) engine().world().destroy(*s);
}

float ClipWeapon::ClipLength(rg::AudioClipRef& clip) {
    if (!clip.clip && !clip.asset.empty() && !clip.failed)
        if (rg::AudioSystem* audio = engine().system<rg::AudioSystem>())
            audio->resolve_clip(clip, game_object().name());
    return clip.clip ? static_cast<float>(clip.clip->length()) : 0.0f;
}

}  // namespace game
