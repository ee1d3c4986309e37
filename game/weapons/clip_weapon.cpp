/*
 * Runs the trigger, ammunition and sound logic shared by the clip-fed weapons. Pulling the trigger
 * arms a flag; the weapon's next trigger_cycle tick decides whether to fire, click or do nothing,
 * and calls the subclass's Fire and ReloadClip for the weapon-specific parts. A weapon has to call
 * start_rounds before its first tick, since that finds the game manager and fills the clip. Sounds
 * run beside this, each with a routine that removes its source.
 */
#include "game/weapons/clip_weapon.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/game_manager.hpp"
#include "game/weapons/flame_thrower.hpp"
#include "game/weapons/gun.hpp"
#include "game/weapons/launcher.hpp"
#include "game/weapons/message_names.hpp"
#include "game/weapons/thrower.hpp"

namespace game {

void ClipWeapon::UpdateRoundCount() {
    // The total includes the clip: 50 rounds with a clip of 30 give 30 and 20, while 12 rounds
    // give 12 and 0.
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
    // With fireRate 0.133 and ticks of 0.02 s, the sixth tick after a shot sees 0.12 and holds,
    // and the seventh sees 0.14 and fires.
    if (activteTrigger && lastFire > fireRate && !reloading) {
        if (roundsInClip <= 0) {
            EmptyPull();
        } else {
            Fire();
            --roundsInClip;
            // Fire has already lowered totalRounds, so the very last round starts no refill and
            // the next pull clicks instead.
            if (roundsInClip <= 0 && totalRounds > 0) ReloadClip();
        }
        // Reset after a click too, so empty clicks keep the same spacing as shots.
        lastFire = 0.0f;
    }
    // A pull that comes too early is dropped, not saved; continuous fire needs the trigger armed
    // again before each tick.
    activteTrigger = false;
    lastFire += elapsed;
}

void ClipWeapon::EmptyPull() {
    if (GameManager* manager = gm.get()) PlayTemporarySound(manager->emptyClipFX, SoundGroup());
}

void ClipWeapon::PlayTemporarySound(rg::AudioClipRef& clip, const rg::MixerGroupRef* group) {
    if (!clip.set()) return;
    ClipLength(clip);  // loads the clip once, here, so the source and the wait share it
    auto& source = game_object().add<rg::AudioSource>();
    source.play_on_awake = false;
    if (group) source.output = *group;
    source.clip = clip;
    source.play();
    start_routine(routine::DestoryAudioAfterPlay, DestoryAudioAfterPlay(&source));
}

rg::Routine ClipWeapon::DestoryAudioAfterPlay(rg::AudioSource* source) {
    // The source may be destroyed during the wait, so it is held through a Ref and looked up again
    // before removal.
    rg::Ref<rg::AudioSource> kept(source);
    const float seconds = kept ? ClipLength(kept->clip) : 0.0f;
    co_await wait(seconds);
    if (rg::AudioSource* s = kept.get()) engine().world().destroy(*s);
}

float ClipWeapon::ClipLength(rg::AudioClipRef& clip) {
    // A clip that is already loaded or marked failed is not resolved again.
    if (!clip.clip && !clip.asset.empty() && !clip.failed)
        if (rg::AudioSystem* audio = engine().system<rg::AudioSystem>())
            audio->resolve_clip(clip, game_object().name());
    return clip.clip ? static_cast<float>(clip.clip->length()) : 0.0f;
}

// The explicit instantiations below make this body available to the weapons' own source files.
template <class T>
void ClipWeapon::describe_rounds(rg::TypeBuilder<T>& t) {
    t.field("totalRounds", &ClipWeapon::totalRounds).min(0);
    t.field("roundsPerClip", &ClipWeapon::roundsPerClip).min(0);
    t.field("roundsInClip", &ClipWeapon::roundsInClip).min(0);
    t.field("roundsInExcess", &ClipWeapon::roundsInExcess).min(0);
    t.field("fireRate", &ClipWeapon::fireRate).units("seconds").min(0);
    t.field("lastFire", &ClipWeapon::lastFire).units("seconds");
    t.field("activteTrigger", &ClipWeapon::activteTrigger);
    t.field("reloading", &ClipWeapon::reloading);
    t.method("PullTrigger", &ClipWeapon::PullTrigger);
    t.method("Reload", &ClipWeapon::Reload);
    t.method("ReleaseTrigger", &ClipWeapon::ReleaseTrigger);
    t.method("UpdateRoundCount", &ClipWeapon::UpdateRoundCount);
    t.method("ReloadClip", &ClipWeapon::ReloadClip);
}

// The four weapons describe their rounds through this one definition.
template void ClipWeapon::describe_rounds<Gun>(rg::TypeBuilder<Gun>&);
template void ClipWeapon::describe_rounds<Launcher>(rg::TypeBuilder<Launcher>&);
template void ClipWeapon::describe_rounds<Thrower>(rg::TypeBuilder<Thrower>&);
template void ClipWeapon::describe_rounds<FlameThrower>(rg::TypeBuilder<FlameThrower>&);

}  // namespace game
