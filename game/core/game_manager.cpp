#include "game/core/game_manager.hpp"

#include <string>

#include "engine/anim/animator.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/prefs/prefs.hpp"
#include "engine/scene/scene_manager.hpp"
#include "engine/services/path_follower.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/view/device.hpp"
#include "engine/view/offscreen_indicator.hpp"
#include "game/core/pref_keys.hpp"
#include "game/core/weapon_carousel.hpp"
#include "game/waves/enemy_wave_manager.hpp"

namespace game {

namespace {

/// The first component on `object` whose registered type name is `type_name`.
rg::Component* component_named(const rg::GameObject& object, std::string_view type_name) {
    for (std::size_t i = 0; i < object.component_count(); ++i) {
        rg::Component& c = object.component(i);
        if (!c.destroy_pending() && c.type_name() == type_name) return &c;
    }
    return nullptr;
}

/// Every object of the subtree with `tag`, inactive ones included, in hierarchy order.
void collect_tagged(rg::GameObject& object, std::string_view tag, std::vector<rg::GameObject*>& out) {
    if (object.destroy_pending()) return;
    if (object.compare_tag(tag)) out.push_back(&object);
    for (std::size_t i = 0; i < object.child_count(); ++i) collect_tagged(object.child(i), tag, out);
}

}  // namespace

GameManager* GameManager::GetStaticGameManager(rg::Engine& engine) {
    return engine.shared<GameManager>().instance.get();
}

void GameManager::LoadWin(rg::Engine& engine) {
    if (auto* scenes = engine.system<rg::SceneManager>()) scenes->load("Game Win");
}

// --- creation and level start ---

void GameManager::awake() {
    auto& shared = engine().shared<GameManager>();
    shared.instance = this;

    poolHolder = &engine().world().create("#Pooled Objects");
    build_blood_pools();

    if (auto* touch = rg::TouchControls::find(engine().world())) GunUIElements = &touch->game_object();
    scoreUI = engine().world().find("Score Text");

    if (loadingUI) loadingUI->set_active(false);
    shared.reloading = false;

    rg::Prefs& prefs = engine().prefs();
    if (!prefs.has_key(pref_keys::ShownHelp)) {
        if (helpScreen) start_routine("HelpRoutine", HelpRoutine());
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

    GUI = engine().world().find("#GUI");
    if (GUI) {
        // The HUD behaviour comes with the interface folder; it is known here by its type name.
        GUIManager = dynamic_cast<rg::Behaviour*>(component_named(*GUI, "GUIManager"));
        shared.offscreenIndicatorManager = GUI->get<rg::OffscreenIndicator>();
    }
    lastPoint = -1;

    weaponSelector = nullptr;
    if (rg::GameObject* player = engine().world().find_with_tag("Player"))
        if (auto* found = player->get_in_children<WeaponCarousel>()) weaponSelector = dynamic_cast<rg::Component*>(found);

    LoadNextGunSprite();
    set_mobile_only_objects();
    // `svc`: shader warm-up has no counterpart in the renderer yet, so there is nothing to do.
}

void GameManager::set_mobile_only_objects() {
    const bool on_device = !engine().shared<rg::Device>().in_editor;
    std::vector<rg::GameObject*> tagged;
    rg::World& world = engine().world();
    for (std::size_t i = 0; i < world.root_count(); ++i) collect_tagged(world.root(i), "MobileOnly", tagged);
    for (rg::GameObject* object : tagged) object->set_active(on_device);
}

void GameManager::on_destroy() {
    auto& shared = engine().shared<GameManager>();
    if (shared.instance.get() == this) shared.instance = nullptr;
}

// --- each frame ---

void GameManager::update() {
    if (WeaponSystem* gun = activeGun.get(); gun && ammoStatusText)
        ammoStatusText->text = std::to_string(gun->GetRoundsInClip()) + "/" + std::to_string(gun->GetTotalRounds());

    if (rg::PathFollower* follower = sm.get()) {
        const int current = follower->current_waypoint();
        if (current != lastPoint) {
            // Handlers may subscribe more handlers; index so the list may grow meanwhile.
            for (std::size_t i = 0; i < changeEventHandler.size(); ++i) {
                ChangingHandler handler = changeEventHandler[i];
                if (handler) handler(nullptr, current);
            }
            lastPoint = current;
        }
    }
}

void GameManager::SubscribeToWayPointChange(ChangingHandler handler) { changeEventHandler.push_back(std::move(handler)); }

// --- notices and restart ---

void GameManager::ShowCheckpointUI() { start_routine("CheckpointRoutine", CheckpointRoutine()); }

rg::Routine GameManager::CheckpointRoutine() {
    co_await wait(checkpointDelay);
    if (checkpointGO) checkpointGO->set_active(true);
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
    shared.reloading = true;
    start_routine("ReloadRoutine", ReloadRoutine());
}

rg::Routine GameManager::ReloadRoutine() {
    if (scoreUI) scoreUI->set_active(false);
    if (GunUIElements) GunUIElements->set_active(false);

    if (rg::GameObject* fade = engine().world().find_with_tag("Fade Sequence")) {
        if (auto* animator = fade->get<rg::Animator>()) animator->set_enabled(true);
        if (auto* audio = fade->get<rg::AudioSource>(); audio && audio->is_active_and_enabled() && !audio->is_playing())
            audio->play();
    }

    co_await wait(reloadDelay);
    if (auto* scenes = engine().system<rg::SceneManager>()) scenes->load(scenes->active_name());
}

void GameManager::PlayHeadshotUIFX() {}

// --- weapons ---

WeaponCarousel* GameManager::carousel() const { return dynamic_cast<WeaponCarousel*>(weaponSelector.get()); }

void GameManager::PrepNextGunUI() { LoadNextGunSprite(); }

void GameManager::LoadNextGunSprite() {
    rg::Image* image = NextGunSprite.get();
    if (!image) return;
    WeaponCarousel* weapons = carousel();
    image->sprite = weapons ? weapons->GetNextGunSprite() : rg::SpriteRef{};
    image->set_enabled(image->sprite.set());
}

void GameManager::NextWeapon() {
    if (WeaponCarousel* weapons = carousel()) weapons->NextGun();
}

void GameManager::PreviousWeapon() {
    if (WeaponCarousel* weapons = carousel()) weapons->PreviousGun();
}

void GameManager::SetWeapon(WeaponSystem* weapon) { activeGun = weapon; }

void GameManager::AwardNextGun() {
    WeaponCarousel* weapons = carousel();
    if (!weapons) return;
    weapons->UnlockNextGun();
    weapons->SelectBestGun();
    if (GunUnlockedSprite) GunUnlockedSprite->sprite = weapons->CurrentGunSprite();
    if (gunUnlocked) gunUnlocked->game_object().set_active(true);
}

void GameManager::AwardNextGunAndPrevious(int gunIndex, bool showUI) {
    WeaponCarousel* weapons = carousel();
    if (!weapons) return;
    weapons->UnlockGunsUntilGun(gunIndex);
    weapons->SelectBestGun();
    if (!showUI) return;
    if (GunUnlockedSprite) GunUnlockedSprite->sprite = weapons->CurrentGunSprite();
    if (gunUnlocked && engine().shared<EnemyWaveManager>().waveIndex > 0) gunUnlocked->game_object().set_active(true);
    // The label sits on the notice, which may still be hidden: look there first (inactive
    // objects included), then anywhere active in the scene.
    rg::GameObject* label = nullptr;
    if (gunUnlocked)
        if (rg::Transform* found = gunUnlocked->transform().find(gunNameLabelName)) label = &found->game_object();
    if (!label) label = engine().world().find(gunNameLabelName);
    if (label)
        if (auto* text = label->get<rg::Text>()) text->text = weapons->GunName();
}

// --- type description ---

void GameManager::describe(rg::TypeBuilder<GameManager>& t) {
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

    t.method("ShowCheckpointUI", &GameManager::ShowCheckpointUI);
    t.method("ShowReloadingUI", &GameManager::ShowReloadingUI);
    t.method("ReloadLevel", &GameManager::ReloadLevel);
    t.method("PlayHeadshotUIFX", &GameManager::PlayHeadshotUIFX);
    t.method("PrepNextGunUI", &GameManager::PrepNextGunUI);
    t.method("LoadNextGunSprite", &GameManager::LoadNextGunSprite);
    t.method("NextWeapon", &GameManager::NextWeapon);
    t.method("PreviousWeapon", &GameManager::PreviousWeapon);
    t.method("SetWeapon", &GameManager::SetWeapon);
    t.method("AwardNextGun", &GameManager::AwardNextGun);
    t.method("LoadWin", &GameManager::LoadWinBinding);

    t.routine("HelpRoutine", &GameManager::HelpRoutine);
    t.routine("CheckpointRoutine", &GameManager::CheckpointRoutine);
    t.routine("ReloadRoutine", &GameManager::ReloadRoutine);
}

}  // namespace game
