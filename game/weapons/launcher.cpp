/*
 * Supplies the rocket-specific parts of the clip weapon: the launch point, the shot and the timed
 * reload. The update hands the frame time to trigger_cycle, while a reload runs from ReloadClip
 * into the ReloadAction routine, with the reloading flag held between them.
 */
#include "game/weapons/launcher.hpp"

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_asset_fields_codec.hpp"
#include "engine/content/instantiate.hpp"
#include "engine/core/engine.hpp"
#include "engine/log/log.hpp"
#include "engine/object/game_object.hpp"
#include "engine/object/world.hpp"
#include "engine/time/time.hpp"
#include "game/core/tags.hpp"
#include "engine/reflect/type_registry.hpp"
#include "game/core/game_manager.hpp"
#include "game/weapons/message_names.hpp"

namespace game {

void Launcher::start() {
    anim = game_object().get<rg::Animator>();
    // When no tagged object is found, realSpawn keeps the value it already had.
    if (rg::GameObject* spawn = engine().world().find_with_tag(tags::BulletSpawn)) realSpawn = spawn;
    else engine().log().error("Launcher on '" + game_object().name() + "': no object tagged \"Bullet Spawn\"");
    start_rounds();
}

void Launcher::update() { trigger_cycle(engine().time().delta_time()); }

void Launcher::Fire() {
    // The round is counted first, so a shot without a template or launch point still costs one and
    // still sounds.
    --totalRounds;
    if (const rg::GameObject* rocket = rocketPrefab.get())
        if (const rg::GameObject* spawn = realSpawn.get())
            rg::instantiate(*rocket, spawn->transform().position(), spawn->transform().rotation());
    PlayTemporarySound(rocketAudioFX);
}

void Launcher::ReloadClip() {
    engine().log().info("Reload Gun");
    // A repeated call during the wait stops here, so the sound and the routine are not started
    // twice.
    if (reloading) return;
    reloading = true;
    PlayTemporarySound(rocketReloadFX);
    start_routine(routine::ReloadAction, ReloadAction());
}

rg::Routine Launcher::ReloadAction() {
    co_await wait(ClipLength(rocketReloadFX));
    UpdateRoundCount();
    // Cleared only after the refill, which keeps ReloadClip closed for the whole wait.
    reloading = false;
}

void Launcher::describe(rg::TypeBuilder<Launcher>& t) {
    describe_rounds(t);
    t.field("rocketPrefab", &Launcher::rocketPrefab);
    t.field("realSpawn", &Launcher::realSpawn);
    t.field("rocketAudioFX", &Launcher::rocketAudioFX);
    t.field("rocketReloadFX", &Launcher::rocketReloadFX);
    t.routine(routine::ReloadAction, &Launcher::ReloadAction);
}

}  // namespace game
