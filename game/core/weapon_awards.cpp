/*
 * Unlocks weapons on the player's carousel, then brings the notice into line with the result and
 * announces the award. Both routes follow the same order: unlock, select, show, publish. The
 * notice reads the icon and name of the selected weapon, so the selection has to come before it.
 */
#include "game/core/weapon_awards.hpp"

#include "engine/core/engine.hpp"
#include "engine/object/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "game/core/game_manager.hpp"
#include "game/core/level_event_types.hpp"
#include "game/core/level_events.hpp"
#include "game/core/wave_progress.hpp"

namespace game {

void WeaponAwards::AwardNext() {
    WeaponCarousel* weapons = manager_.carousel();
    if (!weapons) return;
    weapons->UnlockNextGun();
    weapons->SelectBestGun();
    if (manager_.GunUnlockedSprite) manager_.GunUnlockedSprite->sprite = weapons->CurrentGunSprite();
    if (manager_.gunUnlocked) manager_.gunUnlocked->game_object().set_active(true);
    // This route names no particular weapon, so the event carries -1 as its index.
    manager_.engine().shared<LevelEvents>().publish(WeaponAwarded{-1, true});
}

void WeaponAwards::AwardUntil(int gunIndex, bool showUI) {
    WeaponCarousel* weapons = manager_.carousel();
    if (!weapons) return;
    rg::Engine& engine = manager_.engine();
    weapons->UnlockGunsUntilGun(gunIndex);
    weapons->SelectBestGun();
    if (showUI) {
        if (manager_.GunUnlockedSprite) manager_.GunUnlockedSprite->sprite = weapons->CurrentGunSprite();
        // With the wave index still 0 the notice stays hidden, though its icon and label are
        // written anyway.
        if (manager_.gunUnlocked && engine.shared<WaveProgress>().waveIndex() > 0)
            manager_.gunUnlocked->game_object().set_active(true);
        // The label sits on the notice, which may still be hidden: look there first (inactive
        // objects included), then anywhere active in the scene.
        rg::GameObject* label = nullptr;
        if (manager_.gunUnlocked)
            if (rg::Transform* found = manager_.gunUnlocked->transform().find(GameManager::gunNameLabelName))
                label = &found->game_object();
        if (!label) label = engine.world().find(GameManager::gunNameLabelName);
        if (label)
            if (auto* text = label->get<rg::Text>()) text->text = weapons->GunName();
    }
    // Published even when showUI is false; the flag travels with the event so receivers can tell
    // the two cases apart.
    engine.shared<LevelEvents>().publish(WeaponAwarded{gunIndex, showUI});
}

}  // namespace game
