/*
 * Runs a level from one component: awake registers it in the engine's shared values, builds the
 * blood pools and subscribes the kill points, and start then looks up the HUD and the weapon
 * carousel. Each update refreshes the ammunition read-out and turns a change of waypoint into a
 * level event. Notices and the restart are routines that wait between their steps, with a shared
 * flag keeping a second restart out. Weapon, award and pool calls are passed on to the carousel or
 * the owned parts, so switching weapons before start has no effect.
 */
#include "game/core/game_manager.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_asset_fields_codec.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/reflect/type_registry.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/path_follower.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/ammo_source.hpp"
#include "game/core/asset_names.hpp"
#include "game/core/level_event_types.hpp"
#include "game/core/level_events.hpp"
#include "game/core/message_names.hpp"
#include "game/core/object_names.hpp"
#include "game/core/pref_keys.hpp"
#include "game/core/score_controller.hpp"
#include "game/core/tags.hpp"

namespace game {

GameManager* GameManager::GetStaticGameManager(rg::Engine& engine) {
    return engine.shared<GameManager>().instance.get();
}

void GameManager::LoadWin(rg::Engine& engine) {
    if (auto* scenes = engine.system<rg::SceneManager>()) scenes->load(asset_names::GameWinScene);
}

// --- creation and level start ---

void GameManager::awake() {
    auto& shared = engine().shared<GameManager>();
    // Set first, so that code run by the rest of awake can already find this manager through
    // GetStaticGameManager.
    shared.instance = this;

    poolHolder = &engine().world().create(std::string(object_names::PooledObjects));
    pools_.BuildBlood();

    hud_.FindAtCreation();

    if (loadingUI) loadingUI->set_active(false);
    // The flag lives with the engine, not the scene, and ReloadLevel leaves it true. Without a
    // reset here or in start, the reloaded level would ignore every restart request.
    shared.reloading = false;

    // Every kill of this level pays its points; the manager is made first in a level scene,
    // so the points come before the wave hears of the kill.
    engine().shared<LevelEvents>().subscribe<EnemyKilled>(
        *this, [this](const EnemyKilled& kill) { PayKillPoints(engine(), kill.wasHeadshot); });

    rg::Prefs& prefs = engine().prefs();
    // The key is written even when the level has no helpScreen, so the first level start with a
    // fresh store uses up the help either way.
    if (!prefs.has_key(pref_keys::ShownHelp)) {
        if (helpScreen) start_routine(routine::HelpRoutine, HelpRoutine());
        prefs.set_int(pref_keys::ShownHelp, pref_keys::ShownHelpValue);
    }
}

rg::Routine GameManager::HelpRoutine() {
    co_await wait(helpDelay);
    if (helpScreen) helpScreen->set_active(true);
}

void GameManager::start() {
    auto& shared = engine().shared<GameManager>();
    shared.reloading = false;

    hud_.FindAtLevelStart();
    // No waypoint index of 0 or more equals -1, so the first update reports the starting point: at
    // waypoint 0 it publishes 0, and the next frame finds 0 equal to 0 and stays silent.
    lastPoint = -1;

    // Emptied first, so a level without a player object ends up with no carousel. The search skips
    // inactive objects, so a carousel on one is not found.
    weaponSelector = nullptr;
    if (rg::GameObject* player = engine().world().find_with_tag(tags::Player))
        weaponSelector = ContractRef<WeaponCarousel>::in_children(*player);

    // Must follow the carousel look-up, since the icon shown is the carousel's next one.
    LoadNextGunSprite();
    hud_.SetMobileOnlyObjects();
    // `svc`: shader warm-up has no counterpart in the renderer yet, so there is nothing to do.
}

void GameManager::on_destroy() {
    auto& shared = engine().shared<GameManager>();
    // Another manager may have registered itself before this one is destroyed; clearing the
    // instance unconditionally would then hide the new one.
    if (shared.instance.get() == this) shared.instance = nullptr;
}

// --- each frame ---

void GameManager::update() {
    hud_.ShowAmmo();

    // Without a path follower the level publishes no waypoint events. The index is sampled once a
    // frame, so a jump from 2 to 5 between frames reports 5 alone.
    if (rg::PathFollower* follower = sm.get()) {
        const int current = follower->current_waypoint();
        if (current != lastPoint) {
            engine().shared<LevelEvents>().publish(WaypointReached{current});
            // Stored after publishing, so a handler that reads lastPoint during the event still
            // sees the previous waypoint.
            lastPoint = current;
        }
    }
}

void GameManager::SubscribeToWayPointChange(ChangingHandler handler) {
    const std::size_t index = changeEventHandler.size();
    changeEventHandler.push_back(std::move(handler));
    // The lambda captures an index because a later push_back can move the vector's storage and
    // leave a reference dangling. Entries must therefore not be removed or reordered. An empty
    // handler keeps its slot and is skipped when the event arrives.
    engine().shared<LevelEvents>().subscribe<WaypointReached>(*this, [this, index](const WaypointReached& reached) {
        if (const ChangingHandler& h = changeEventHandler[index]) h(nullptr, reached.index);
    });
}

// --- notices and restart ---

void GameManager::ShowCheckpointUI() { start_routine(routine::CheckpointRoutine, CheckpointRoutine()); }

// The notice appears 0.5 s after the call and is hidden at about 2.5 s (0.5 + 2.0). The references
// are tested again after each wait because their objects may have been destroyed meanwhile.
rg::Routine GameManager::CheckpointRoutine() {
    co_await wait(checkpointDelay);
    if (checkpointGO) checkpointGO->set_active(true);
    // Played after checkpointGO is shown, since a source on or beneath that object would not be
    // active any earlier.
    if (checkpointFX && checkpointFX->is_active_and_enabled()) checkpointFX->play();
    co_await wait(checkpointShowTime);
    if (checkpointGO) checkpointGO->set_active(false);
}

void GameManager::ShowReloadingUI() {
    if (loadingUI) loadingUI->set_active(true);
    engine().shared<GameManager>().reloading = true;
}

void GameManager::ReloadLevel() {
    auto& shared = engine().shared<GameManager>();
    if (shared.reloading) return;
    // Raised before the event goes out, so a subscriber that answers it by calling ReloadLevel
    // returns at the guard.
    shared.reloading = true;
    start_routine(routine::ReloadRoutine, ReloadRoutine());
    engine().shared<LevelEvents>().publish(LevelReloadStarting{});
}

rg::Routine GameManager::ReloadRoutine() {
    hud_.HideForRestart();

    // The fade is optional: without the tagged object the scene still reloads after the same
    // delay. Its sound is left alone if already playing, so it does not start over.
    if (rg::GameObject* fade = engine().world().find_with_tag(tags::FadeSequence)) {
        if (auto* animator = fade->get<rg::Animator>()) animator->set_enabled(true);
        if (auto* audio = fade->get<rg::AudioSource>(); audio && audio->is_active_and_enabled() && !audio->is_playing())
            audio->play();
    }

    co_await wait(reloadDelay);
    // The name is read after the wait, so the scene reloaded is the one active at that moment.
    if (auto* scenes = engine().system<rg::SceneManager>()) scenes->load(scenes->active_name());
}

void GameManager::PlayHeadshotUIFX() {}

// --- weapons ---

WeaponCarousel* GameManager::carousel() const { return weaponSelector.get(); }

void GameManager::PrepNextGunUI() { LoadNextGunSprite(); }

void GameManager::LoadNextGunSprite() { hud_.ShowNextGunSprite(); }

void GameManager::NextWeapon() {
    if (WeaponCarousel* weapons = carousel()) weapons->NextGun();
}

void GameManager::PreviousWeapon() {
    if (WeaponCarousel* weapons = carousel()) weapons->PreviousGun();
}

void GameManager::SetWeapon(AmmoSource* weapon) { activeGun = weapon; }

void GameManager::AwardNextGun() { awards_.AwardNext(); }

void GameManager::AwardNextGunAndPrevious(int gunIndex, bool showUI) { awards_.AwardUntil(gunIndex, showUI); }

// --- pools ---

rg::GameObject* GameManager::GetFreePoolObject(PoolObjectType type) { return pools_.TakeFree(type); }

void GameManager::BuildPoolBullets(const rg::GameObject& bulletTemplate) { pools_.BuildBullets(bulletTemplate); }

std::vector<rg::Ref<rg::GameObject>>* GameManager::pool_of(PoolObjectType type) { return pools_.Of(type); }

// --- type description ---

void GameManager::describe(rg::TypeBuilder<GameManager>& t) {
    // The fields listed are the ones set in the level editor; state the code fills in, such as the
    // pools and the carousel, is left out.
    t.field("level", &GameManager::level).doc("mission number; suffix of the checkpoint key; equals the build index");
    t.field("GameMode", &GameManager::GameMode);
    t.field("helpScreen", &GameManager::helpScreen);
    t.field("checkpointGO", &GameManager::checkpointGO);
    t.field("checkpointFX", &GameManager::checkpointFX);
    t.field("impactFX", &GameManager::impactFX);
    t.field("emptyClipFX", &GameManager::emptyClipFX);
    t.field("NextGunSprite", &GameManager::NextGunSprite);
    t.field("loadingUI", &GameManager::loadingUI);
    t.field("bloodGorePrefabHigh", &GameManager::bloodGorePrefabHigh);
    t.field("bloodGorePrefabAterial", &GameManager::bloodGorePrefabAterial);
    t.field("dirtParticleEffectPrefab", &GameManager::dirtParticleEffectPrefab);
    t.field("bulletProofGlassParticleEffectPrefab", &GameManager::bulletProofGlassParticleEffectPrefab);
    t.field("flameDamageEffectPrefab", &GameManager::flameDamageEffectPrefab);
    t.field("gunUnlocked", &GameManager::gunUnlocked);
    t.field("GunUnlockedSprite", &GameManager::GunUnlockedSprite);
    t.field("svc", &GameManager::svc).doc("shader variant set; kept for the renderer's warm-up, unused until then");
    t.field("ammoStatusText", &GameManager::ammoStatusText);
    t.field("sm", &GameManager::sm);
    t.field("playerMoves", &GameManager::playerMoves);
    t.field("AttacksPlayerMission", &GameManager::AttacksPlayerMission);

    // Bindings find these methods by their strings, so renaming a C++ method must leave its string
    // unchanged.
    t.method("ShowCheckpointUI", &GameManager::ShowCheckpointUI);
    t.method("ShowReloadingUI", &GameManager::ShowReloadingUI);
    t.method(msg::ReloadLevel, &GameManager::ReloadLevel);
    t.method("PlayHeadshotUIFX", &GameManager::PlayHeadshotUIFX);
    t.method("PrepNextGunUI", &GameManager::PrepNextGunUI);
    t.method("LoadNextGunSprite", &GameManager::LoadNextGunSprite);
    t.method("NextWeapon", &GameManager::NextWeapon);
    t.method("PreviousWeapon", &GameManager::PreviousWeapon);
    t.method("SetWeapon", &GameManager::SetWeapon);
    t.method("AwardNextGun", &GameManager::AwardNextGun);
    // LoadWin itself is static and takes the engine, so the member wrapper without arguments is
    // bound under its name.
    t.method("LoadWin", &GameManager::LoadWinBinding);

    // These use the same name constants as the start_routine calls above, and the two must stay
    // matched.
    t.routine(routine::HelpRoutine, &GameManager::HelpRoutine);
    t.routine(routine::CheckpointRoutine, &GameManager::CheckpointRoutine);
    t.routine(routine::ReloadRoutine, &GameManager::ReloadRoutine);
}

}  // namespace game
